#pragma once
// The pictures cameras draw for the interface (engine::Camera::targetTexture):
// one offscreen target per picture, drawn before the screen every frame and
// freed on the first frame no camera draws it, so a closed panel holds no GPU
// memory.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/vector2.h"
#include "frontend/render_frame.h"
#include "frontend/render_target.h"

namespace frontend {

class SceneCollector;
class SceneRenderer;
class TextureLibrary;

class PictureTargets {
  public:
    PictureTargets() = default;
    ~PictureTargets();
    PictureTargets(const PictureTargets&) = delete;
    PictureTargets& operator=(const PictureTargets&) = delete;

    // Draws every picture camera's stage into its target and names the result in
    // `textures`; `pixelsPerUiPixel` is the frame's size over the UI's screen size.
    // Targets no camera drew this frame are freed.
    void Draw(SceneCollector& collector, SceneRenderer& renderer, TextureLibrary& textures,
              float pixelsPerUiPixel);
    // Forgets and frees every target.
    void Clear(TextureLibrary& textures);

    int count() const { return static_cast<int>(targets_.size()); }
    // The target drawn under that name, or null.
    const RenderTarget* Find(std::string_view name) const;

    // The target's pixels for a picture of `uiPixels` on screen: drawn at twice
    // the size (the UI's linear filter smooths the model's edges), the longer side
    // at most 1024 with the shape kept, each side in steps of 16 (at least 16) so a
    // growing panel does not remake it every frame. The frame keeps the picture's
    // own proportions, so the rounding never stretches the model.
    static void TargetSize(engine::Vector2 uiPixels, float pixelsPerUiPixel, int& width,
                           int& height);

  private:
    std::map<std::string, std::unique_ptr<RenderTarget>, std::less<>> targets_;
    RenderFrame frame_;
};

}  // namespace frontend
