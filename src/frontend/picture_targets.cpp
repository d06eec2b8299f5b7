/*
 * Keeps one offscreen target for each texture name that cameras draw into. Draw sizes the target,
 * collects the camera's scene into the shared frame_, renders it and registers the colour texture
 * with the TextureLibrary, then drops targets that were not drawn in this pass. The targets own
 * the textures, so a name is forgotten in the library before its target is destroyed.
 */
#include "frontend/picture_targets.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "frontend/scene_collector.h"
#include "frontend/scene_renderer.h"
#include "frontend/texture_library.h"

namespace frontend {

namespace {
constexpr int kStep = 16;
constexpr int kLargest = 1024;
}  // namespace

PictureTargets::~PictureTargets() = default;

void PictureTargets::TargetSize(engine::Vector2 ui, float pixelsPerUiPixel, int& width,
                                int& height) {
    auto side = [](float wanted) {
        if (!(wanted > 0.0f)) return kStep;  // also a size that is not a number
        // Rounds up to a whole step: 200 wanted pixels are 12.5 steps, so 13, giving 208.
        const float steps = std::ceil(std::min(wanted, static_cast<float>(kLargest)) / kStep);
        return std::clamp(static_cast<int>(steps) * kStep, kStep, kLargest);
    };
    float scale = pixelsPerUiPixel * 2.0f;
    const float longer = std::max(ui.x, ui.y);
    // One scale for both sides keeps the shape: 800×400 at one pixel per UI pixel would be
    // 1600×800, so the scale drops to 1.28 and gives 1024×512.
    if (longer * scale > kLargest) scale = kLargest / longer;
    width = side(ui.x * scale);
    height = side(ui.y * scale);
}

void PictureTargets::Draw(SceneCollector& collector, SceneRenderer& renderer,
                          TextureLibrary& textures, float pixelsPerUiPixel) {
    std::set<std::string, std::less<>> drawn;
    for (engine::Camera* camera : SceneCollector::PictureCameras()) {
        const std::string& name = camera->targetTexture;
        // Two cameras naming one picture: the first enabled draws it.
        if (!drawn.insert(name).second) continue;
        std::unique_ptr<RenderTarget>& target = targets_[name];
        if (!target) target = std::make_unique<RenderTarget>();
        int w = 0, h = 0;
        TargetSize(camera->targetSize, pixelsPerUiPixel, w, h);
        std::string error;
        if (!target->Ensure(w, h, true, &error)) {
            engine::Log::Error("FRONTEND", "picture '{}' at {}x{}: {}", name, w, h, error);
            // Taking the name back lets a later camera with the same name try, and otherwise has
            // the sweep below free the target.
            drawn.erase(name);
            continue;
        }
        collector.CollectPicture(*camera, frame_);
        renderer.Draw(frame_, *target, textures);
        // Registered anew on each draw, because Ensure may have replaced the texture.
        textures.SetRendered(name, {target->colorTexture(), w, h, true});
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (drawn.count(it->first)) {
            ++it;
            continue;
        }
        textures.ForgetRendered(it->first);
        it = targets_.erase(it);
    }
    // Draw calls hold bare geometry pointers, so they are not kept beyond this pass.
    frame_.draws.clear();
}

void PictureTargets::Clear(TextureLibrary& textures) {
    for (auto& [name, target] : targets_) textures.ForgetRendered(name);
    targets_.clear();
}

const RenderTarget* PictureTargets::Find(std::string_view name) const {
    auto it = targets_.find(name);
    return it == targets_.end() ? nullptr : it->second.get();
}

}  // namespace frontend
