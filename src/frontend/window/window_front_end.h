#pragma once
// The window front end: the PC screen in a window of its own (SDL2), drawn by
// the pure renderer and scaled sharp to the PC monitor's 4:3 shape, keys from
// the window's events. Closing the window is a hang-up: no key will come.
//
// It draws through the GPU (SDL's renderer) where there is one; otherwise,
// and where the only OpenGL is a software one, it scales the frame itself
// into the window's surface (window_canvas.h). A key or a blink draws and
// pushes only the cells that changed; the whole picture is drawn only after
// a resize, an expose or a change of video mode.

#include <cstdint>
#include <memory>
#include <string>

#include "frontend/front_end.h"
#include "frontend/window/frame_changes.h"
#include "frontend/window/frame_renderer.h"
#include "frontend/window/picture_scaler.h"
#include "frontend/window/window_canvas.h"

struct SDL_Window;

class WindowFrontEnd : public FrontEnd {
public:
    explicit WindowFrontEnd(ScaleMode scale) : scale_(scale) {}
    ~WindowFrontEnd() override;
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // Loads the fonts; false with the reason when none is installed.
    bool loadFonts(std::string& error);
    // Opens the window with this title; false with the reason, in one line
    // (no display, the display refused, no video driver).
    bool start(const std::string& title, std::string& error);
    void stop();
    // A refusal that comes before the window can draw (no fonts): the
    // desktop's own message box, where there is a display. Nothing where
    // there is none.
    static void showMessageBox(const std::string& title, const std::string& message);

    bool awaitKey(PcModel& pc) override;

private:
    void present(const PcModel& pc);
    // The GPU's canvas, where there is a GPU and its OpenGL is not a
    // software one; null leaves the window to the software canvas.
    std::unique_ptr<WindowCanvas> startGpu();
    // The window's size changed: its picture is drawn whole next.
    void resized();
    void toggleFullScreen();
    void fitFrameOnScreen();
    bool cursorPhase() const;
    void writeFrameFiles(const PcModel& pc) const;

    ScaleMode scale_;
    VgaFont textFont_;
    VgaFont graphicsFont_;
    Frame frame_;
    ShownText shownText_; // what the frame holds of a text screen
    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowCanvas> canvas_;
    bool fullScreen_ = false;
    bool byHand_ = false;    // full screen without a window manager
    bool fitPending_ = true; // until a window manager's frame is known
    ViewRect usable_;        // the display's usable area
    int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;
    std::uint64_t shownRevision_ = ~std::uint64_t{0};
    bool shownPhase_ = false;
    std::uint32_t blinkStart_ = 0;
    bool closed_ = false;
    bool needsDraw_ = true;
    bool sdlStarted_ = false;
};
