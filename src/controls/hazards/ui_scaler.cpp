#include "controls/hazards/ui_scaler.h"

#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/ui/canvas_scaler.h"

UIScaler* UIScaler::instance = nullptr;

namespace {
const bool registered = engine::AppStatics::Register([] { UIScaler::instance = nullptr; });
}  // namespace

engine::Vector2 UIScaler::ReferenceResolutionFor(int widthPixels, int heightPixels,
                                                 engine::Vector2 sceneValue) {
    if (widthPixels <= 0 || heightPixels <= 0) return sceneValue;
    const float a = static_cast<float>(heightPixels) / static_cast<float>(widthPixels);
    // The bands are portrait screens'; a landscape window keeps the scene's
    // layout, which the canvas scaler then fits to its height.
    if (a < 1.0f) return sceneValue;
    if (a < 1.35f) return {2048.0f, 2732.0f};
    if (a < 1.62f) return {1920.0f, 3072.0f};
    if (a < 1.8f) return {1404.0f, 2496.0f};
    if (a < 2.2f) return {1242.0f, 2688.0f};
    return sceneValue;
}

void UIScaler::Awake() {
    instance = this;
    if (!canvasScaler) canvasScaler = GetComponent<engine::CanvasScaler>();
    if (!canvasScaler) {
        engine::Log::Error("HAZARDS", "UIScaler on '{}': the canvas has no CanvasScaler to set",
                           name());
        return;
    }
    const int w = engine::Device::screenWidth();
    const int h = engine::Device::screenHeight();
    canvasScaler->SetReferenceResolution(
        ReferenceResolutionFor(w, h, canvasScaler->referenceResolution()));
}

void UIScaler::OnDestroy() {
    if (instance == this) instance = nullptr;
}
