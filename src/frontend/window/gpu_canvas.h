#pragma once
// The picture through the GPU (SDL's renderer): the frame in a texture,
// enlarged by nearest neighbour to a whole multiple and filtered down
// linearly (sharp), or scaled by nearest neighbour (integer). A change
// updates only its rectangles of the texture; the GPU then draws the picture
// again, which costs it next to nothing.

#include "frontend/window/picture_scaler.h"
#include "frontend/window/window_canvas.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class GpuCanvas final : public WindowCanvas {
public:
    // Takes over the renderer (made on the window).
    GpuCanvas(SDL_Renderer* renderer, ScaleMode scale) : renderer_(renderer), scale_(scale) {}
    ~GpuCanvas() override;
    GpuCanvas(const GpuCanvas&) = delete;
    GpuCanvas& operator=(const GpuCanvas&) = delete;

    void showWhole(const Frame& frame) override;
    void showChanged(const Frame& frame, std::span<const FrameRect> changed) override;
    void resized() override {}

private:
    // The texture for frames of this size; true where it is new (and so
    // needs the whole frame).
    bool prepareTexture(const Frame& frame);
    void draw(const Frame& frame);

    SDL_Renderer* renderer_;
    ScaleMode scale_;
    SDL_Texture* texture_ = nullptr;  // the frame
    SDL_Texture* enlarged_ = nullptr; // the frame at a whole multiple
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    int enlargedWidth_ = 0;
    int enlargedHeight_ = 0;
};
