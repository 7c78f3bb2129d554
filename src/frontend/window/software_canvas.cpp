/*
 * Scales the frame on the CPU into picture_.pixels, then blits that through an SDL surface laid
 * over the same memory into the window's surface and pushes it. Both show methods first go through
 * prepare, which refetches or rebuilds what is stale and reports when a partial update would not
 * do; showChanged then falls back to showWhole.
 */
#include "frontend/window/software_canvas.h"

#include <SDL.h>

#include <iterator>

SoftwareCanvas::~SoftwareCanvas()
{
    // Only the wrapper is freed: the pixels belong to picture_, which outlives this body, and
    // surface_ belongs to the window.
    if (pictureSurface_ != nullptr) {
        SDL_FreeSurface(pictureSurface_);
    }
}

// Sets `whole` to true where needed but never clears it, so the caller chooses the starting value.
bool SoftwareCanvas::prepare(const Frame& frame, bool& whole)
{
    if (surface_ == nullptr) {
        surface_ = SDL_GetWindowSurface(window_);
        if (surface_ == nullptr) {
            return false;
        }
        whole = true;
    }
    view_ = pictureRect(surface_->w, surface_->h, frame.height, scale_);
    const int oldWidth = picture_.width;
    const int oldHeight = picture_.height;
    const int oldFrameWidth = picture_.frameWidth;
    const int oldFrameHeight = picture_.frameHeight;
    preparePicture(picture_, frame.width, frame.height, view_.width, view_.height, scale_);
    // The wrapper holds a raw pointer and fixed dimensions, so a picture of another size needs a
    // new one.
    if (pictureSurface_ == nullptr || oldWidth != picture_.width || oldHeight != picture_.height) {
        if (pictureSurface_ != nullptr) {
            SDL_FreeSurface(pictureSurface_);
        }
        pictureSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(picture_.pixels.data(), picture_.width, picture_.height,
                                                             32, picture_.width * 4, SDL_PIXELFORMAT_RGB888);
        whole = true;
    }
    // A mode change can keep the picture's size (720x400 and 640x350 both fill 800x600) yet every
    // pixel's source moves.
    if (oldFrameWidth != picture_.frameWidth || oldFrameHeight != picture_.frameHeight) {
        whole = true;
    }
    return pictureSurface_ != nullptr;
}

void SoftwareCanvas::showWhole(const Frame& frame)
{
    bool whole = true;
    if (!prepare(frame, whole)) {
        return;
    }
    scaleRegion(frame, picture_, 0, 0, picture_.width, picture_.height);
    // Black goes down before the blit, or it would cover the picture.
    SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
    SDL_Rect to{view_.x, view_.y, picture_.width, picture_.height};
    SDL_BlitSurface(pictureSurface_, nullptr, surface_, &to);
    SDL_UpdateWindowSurface(window_);
}

void SoftwareCanvas::showChanged(const Frame& frame, std::span<const FrameRect> changed)
{
    bool whole = false;
    if (!prepare(frame, whole)) {
        return;
    }
    if (whole) {
        showWhole(frame);
        return;
    }
    // Each changed rectangle: the picture's pixels it reaches scaled again,
    // copied into the window's surface and pushed.
    SDL_Rect pushed[PcModel::rows];
    int count = 0;
    for (const FrameRect& rect : changed) {
        if (count == static_cast<int>(std::size(pushed))) {
            break;
        }
        const ViewRect region = reachedRegion(picture_, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
        if (region.width <= 0 || region.height <= 0) {
            continue;
        }
        scaleRegion(frame, picture_, region.x, region.y, region.x + region.width, region.y + region.height);
        SDL_Rect from{region.x, region.y, region.width, region.height};
        SDL_Rect to{view_.x + region.x, view_.y + region.y, region.width, region.height};
        SDL_BlitSurface(pictureSurface_, &from, surface_, &to);
        // Built afresh, since SDL_BlitSurface may clip `to`. With view_.x 100, region.x 30 lands
        // at window column 130.
        pushed[count++] = SDL_Rect{view_.x + region.x, view_.y + region.y, region.width, region.height};
    }
    if (count > 0) {
        SDL_UpdateWindowSurfaceRects(window_, pushed, count);
    }
}
