#pragma once
// Where the window's picture is drawn: through the GPU (gpu_canvas.h) or
// scaled by pbond itself into the window's own surface (software_canvas.h).
// Either takes the frame whole, after a resize, an expose or a mode change,
// or only the rectangles of it that changed, and shows the picture of them.

#include <span>

#include "frontend/window/frame_changes.h"
#include "frontend/window/frame_renderer.h"

class WindowCanvas {
public:
    virtual ~WindowCanvas() = default;
    // The whole frame, and the black around it.
    virtual void showWhole(const Frame& frame) = 0;
    // Only these rectangles of the frame changed since it was last shown.
    virtual void showChanged(const Frame& frame, std::span<const FrameRect> changed) = 0;
    // The window's size changed (or its surface was lost): the next show is
    // whole whatever it is asked.
    virtual void resized() = 0;
};
