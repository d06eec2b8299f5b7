#pragma once
// Something the front end draws in an element's rectangle, and what pointers
// hit: an element receives pointers only through an enabled Graphic with
// raycastTarget on (its own or a child's), whatever its colour's alpha, so a
// clear image makes an invisible hit area.
#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The root canvas this graphic is drawn on, or null.
    Canvas* canvas() const;
};

}  // namespace engine
