#pragma once
// A sprite drawn in the element's rectangle, optionally filled in part (bars,
// radial timers) or nine-sliced (buttons and panels whose corners keep their
// size however the rectangle is stretched). The sprite is a resource path
// ("Other/Cash"); empty draws a flat rectangle of the colour.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
  public:
    // Sliced: the sprite's border (Sprite::border, or the front end's own for a
    // generated shape) keeps its size at the corners; the middle stretches.
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    std::string sprite;
    // A camera's picture by name (Camera::targetTexture): while a camera draws
    // it, the image shows it in place of the sprite. A run without a front end
    // draws no picture and keeps the sprite.
    std::string renderTexture;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;           // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
                                  // Radial360: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;    // Radial360 only
    bool preserveAspect = false;  // fit the sprite's aspect inside the rectangle
    // Sliced only: canvas units per sprite pixel of the border; corners that
    // would not fit the rectangle shrink together, so a pill stays round.
    float sliceScale = 1.0f;

    // The drawn part, 0..1 (Filled only).
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number is refused with an error.
    void SetFillAmount(float amount);

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
