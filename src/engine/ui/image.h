#pragma once
// A sprite drawn in the element's rectangle, optionally filled in part (bars,
// radial timers). The sprite is a resource path ("Other/Cash"); empty draws a
// flat rectangle of the colour.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;           // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
                                  // Radial360: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;    // Radial360 only
    bool preserveAspect = false;  // fit the sprite's aspect inside the rectangle

    // The drawn part, 0..1 (Filled only).
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number is refused with an error.
    void SetFillAmount(float amount);

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
