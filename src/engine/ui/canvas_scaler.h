#pragma once
// How a root canvas grows with the screen: the scale factor is the number of
// screen pixels per canvas unit.
#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace engine {

class CanvasScaler : public Behaviour {
  public:
    enum class ScaleMode {
        ConstantPixelSize,    // one fixed factor whatever the screen
        ScaleWithScreenSize,  // the reference resolution fills the screen
    };

    // ScaleWithScreenSize: how the factor follows a screen of another shape.
    enum class ScreenMatchMode {
        MatchWidthOrHeight,  // a blend of the two by matchWidthOrHeight
        Expand,              // the smaller factor: the whole reference rectangle stays on screen
    };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m) { mode_ = m; }
    // Canvas units of the screen the layout was made for; both above 0.
    Vector2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vector2 r);
    // 0 follows the width, 1 the height; between them a logarithmic blend, so
    // a screen twice as wide and half as tall keeps the factor at 0.5.
    float matchWidthOrHeight() const { return match_; }
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode m) { matchMode_ = m; }
    void SetMatchWidthOrHeight(float m);
    // ConstantPixelSize's factor; above 0.
    float scaleFactor() const { return constantFactor_; }
    void SetScaleFactor(float f);

    // Pixels per canvas unit for a screen of `screenPx` pixels (1 for an empty screen).
    float ScaleFactorFor(Vector2 screenPx) const;

  private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 reference_{1080.0f, 1920.0f};
    float match_ = 0.0f;
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float constantFactor_ = 1.0f;
};

}  // namespace engine
