#pragma once
// The picture scaled by pbond itself (picture_scaler.h) into the window's own
// surface (X11's or Wayland's shared memory), where there is no GPU or its
// OpenGL is a software one: a change scales and pushes only the picture's
// pixels that the changed frame pixels reach.

#include "frontend/window/picture_scaler.h"
#include "frontend/window/window_canvas.h"

struct SDL_Window;
struct SDL_Surface;

class SoftwareCanvas final : public WindowCanvas {
public:
    SoftwareCanvas(SDL_Window* window, ScaleMode scale) : window_(window), scale_(scale) {}
    ~SoftwareCanvas() override;
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    void showWhole(const Frame& frame) override;
    void showChanged(const Frame& frame, std::span<const FrameRect> changed) override;
    void resized() override { surface_ = nullptr; }

private:
    // False where the window has no surface to draw on (yet).
    bool prepare(const Frame& frame, bool& whole);

    SDL_Window* window_;
    ScaleMode scale_;
    SDL_Surface* surface_ = nullptr;        // the window's
    SDL_Surface* pictureSurface_ = nullptr; // over picture_.pixels
    Picture picture_;
    ViewRect view_; // where the picture stands in the window
};
