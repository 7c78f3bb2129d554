/*
 * Puts a finished RGB frame on the window through an SDL renderer. showWhole() uploads all its
 * pixels and showChanged() only the given rectangles, both into a streaming texture that keeps its
 * contents between calls; both then end in draw(), which scales and presents it. In the sharp
 * bilinear mode a second texture holds an enlarged copy in between. Textures are made on demand,
 * and again when the size they need changes.
 */
#include "frontend/window/gpu_canvas.h"

#include <SDL.h>

#include <algorithm>

GpuCanvas::~GpuCanvas()
{
    // Textures go before the renderer, since SDL_DestroyRenderer frees those still belonging to it
    // and would leave these pointers dangling.
    for (SDL_Texture* texture : {texture_, enlarged_}) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
    SDL_DestroyRenderer(renderer_);
}

bool GpuCanvas::prepareTexture(const Frame& frame)
{
    if (texture_ != nullptr && textureWidth_ == frame.width && textureHeight_ == frame.height) {
        return false;
    }
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                 frame.height);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    textureWidth_ = frame.width;
    textureHeight_ = frame.height;
    return true;
}

void GpuCanvas::showWhole(const Frame& frame)
{
    prepareTexture(frame);
    SDL_UpdateTexture(texture_, nullptr, frame.rgb.data(), frame.width * 3);
    draw(frame);
}

void GpuCanvas::showChanged(const Frame& frame, std::span<const FrameRect> changed)
{
    // A new texture holds no earlier picture, so the rectangles alone would not fill it.
    if (prepareTexture(frame)) {
        showWhole(frame);
        return;
    }
    for (const FrameRect& rect : changed) {
        const SDL_Rect area{rect.x, rect.y, rect.width, rect.height};
        // The rectangle's first byte in the frame: x 27, y 32 at width 720 gives (32 * 720 + 27) *
        // 3 = 69201. The pitch below stays that of the whole frame, whose rows the rectangle is
        // cut from.
        const std::size_t at = (static_cast<std::size_t>(rect.y) * static_cast<std::size_t>(frame.width) +
                                static_cast<std::size_t>(rect.x)) *
                               3;
        SDL_UpdateTexture(texture_, &area, frame.rgb.data() + at, frame.width * 3);
    }
    draw(frame);
}

void GpuCanvas::draw(const Frame& frame)
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const ViewRect view = pictureRect(width, height, frame.height, scale_);
    const SDL_Rect target{view.x, view.y, view.width, view.height};
    SDL_Texture* source = texture_;
    if (scale_ == ScaleMode::sharpBilinear) {
        // Enlarged by nearest neighbour to the whole multiple at or above
        // the picture's size, then filtered down linearly: an edge blends
        // over at most one pixel.
        const int kx = std::max(1, (view.width + frame.width - 1) / frame.width);
        // Division rounded up: a view 900 high for a frame of 400 gives 1299 / 400 = 3, so 1200
        // rows are filtered down to 900.
        const int ky = std::max(1, (view.height + frame.height - 1) / frame.height);
        if (enlarged_ == nullptr || enlargedWidth_ != kx * frame.width || enlargedHeight_ != ky * frame.height) {
            if (enlarged_ != nullptr) {
                SDL_DestroyTexture(enlarged_);
            }
            enlargedWidth_ = kx * frame.width;
            enlargedHeight_ = ky * frame.height;
            enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, enlargedWidth_,
                                          enlargedHeight_);
            SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
        }
        // If the enlarged texture cannot be made or drawn to, source stays texture_ and the
        // picture is scaled by nearest neighbour.
        if (enlarged_ != nullptr && SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            // Back to the window, or the clear and copy below would go into the texture.
            SDL_SetRenderTarget(renderer_, nullptr);
            source = enlarged_;
        }
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, source, nullptr, &target);
    SDL_RenderPresent(renderer_);
}
