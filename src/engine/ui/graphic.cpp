/*
 * Finds a graphic's rectangle and root canvas afresh on each call, storing neither pointer in the
 * Graphic.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return Canvas::RootOf(gameObject());
}

}  // namespace engine
