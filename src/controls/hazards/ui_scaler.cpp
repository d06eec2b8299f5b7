/*
 * Adjusts the canvas scaler once, in Awake(), and keeps a static pointer to the latest scaler to
 * wake.
 */
#include "controls/hazards/ui_scaler.h"

#include "core/canvas_reference.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/ui/canvas_scaler.h"

UIScaler* UIScaler::instance = nullptr;

namespace {
// Registers a reset of the static pointer with the engine's application statics, so it need not
// rely on OnDestroy() alone.
const bool registered = engine::AppStatics::Register([] { UIScaler::instance = nullptr; });
}  // namespace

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
    // The scaler's present resolution is passed in as well, so it must be read before it is
    // overwritten.
    canvasScaler->SetReferenceResolution(
        canvas_reference::ForScreen(w, h, canvasScaler->referenceResolution()));
}

void UIScaler::OnDestroy() {
    // If a newer scaler has already taken `instance`, destroying this one must not clear it.
    if (instance == this) instance = nullptr;
}
