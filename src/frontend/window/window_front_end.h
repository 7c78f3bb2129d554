#pragma once
// The window front end: the PC screen in a window of its own (SDL2), drawn by
// the pure renderer at the 4:3 shape of a PC monitor, keys from the window's
// events. Closing the window is a hang-up: no key will come.

#include <cstdint>
#include <string>

#include "frontend/front_end.h"
#include "frontend/window/frame_renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class WindowFrontEnd : public FrontEnd {
public:
    WindowFrontEnd() = default;
    ~WindowFrontEnd() override;
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // Loads the fonts; false with the reason when none is installed.
    bool loadFonts(std::string& error);
    // Opens the window; false with SDL's reason.
    bool start(std::string& error);
    void stop();

    bool awaitKey(PcModel& pc) override;

private:
    void present(const PcModel& pc);
    bool cursorPhase() const;
    void writeFrameFiles(const PcModel& pc) const;

    VgaFont textFont_;
    VgaFont graphicsFont_;
    Frame frame_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    std::uint64_t shownRevision_ = ~std::uint64_t{0};
    bool shownPhase_ = false;
    std::uint32_t blinkStart_ = 0;
    bool closed_ = false;
    bool needsDraw_ = true;
};
