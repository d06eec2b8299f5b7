/*
 * Works out pixels per canvas unit from the screen size and the scaler's settings. The setters log
 * a bad value and then keep the old one or clamp it, so ScaleFactorFor divides by a reference
 * above 0.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void CanvasScaler::SetReferenceResolution(Vector2 r) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(r.x > 0.0f && r.y > 0.0f)) {
        Log::Error("UI",
                   "CanvasScaler on '{}': reference resolution {}x{} must be above 0; kept {}x{}",
                   gameObject()->name, r.x, r.y, reference_.x, reference_.y);
        return;
    }
    reference_ = r;
}

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    if (!(m >= 0.0f && m <= 1.0f)) {
        Log::Error("UI", "CanvasScaler on '{}': matchWidthOrHeight {} is outside 0..1; clamped",
                   gameObject()->name, m);
    }
    match_ = std::isnan(m) ? 0.0f : Mathf::Clamp01(m);
}

void CanvasScaler::SetScaleFactor(float f) {
    if (!(f > 0.0f)) {
        Log::Error("UI", "CanvasScaler on '{}': scale factor {} must be above 0; kept {}",
                   gameObject()->name, f, constantFactor_);
        return;
    }
    constantFactor_ = f;
}

float CanvasScaler::ScaleFactorFor(Vector2 screenPx) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constantFactor_;
    if (!(screenPx.x > 0.0f && screenPx.y > 0.0f)) return 1.0f;
    // With the reference at 1080x1920, a 2160x960 screen gives logs 1 and -1. Expand takes -1, a
    // factor of 0.5; a match of 0.5 blends them to 0, a factor of 1.
    float logWidth = std::log2(screenPx.x / reference_.x);
    float logHeight = std::log2(screenPx.y / reference_.y);
    if (matchMode_ == ScreenMatchMode::Expand) return std::exp2(std::min(logWidth, logHeight));
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match_));
}

}  // namespace engine
