#pragma once
// Internal to engine/ui. The one walk over a root canvas that the layout
// pass, hit testing and the draw list share, so what is hit is what is drawn.
// Draw order is pre-order: a parent before its children, siblings in order;
// later means on top.
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class Graphic;
class GameObject;

struct UiNode {
    const GameObject* object = nullptr;
    Graphic* graphic = nullptr;      // the enabled Graphic of the object
    const Canvas* canvas = nullptr;  // the root canvas walked
    RectFrame frame;
    CanvasGroup::Effect groups;
    Color tint = Color::white();  // of the control this graphic is the target of
};

class CanvasWalker {
  public:
    enum Flags {
        kRunLayouts = 1,      // arrange layout groups before their children are placed
        kSyncTransforms = 2,  // write the mirrored Transform positions
        kCollect = 4,         // gather the visible graphics (group alpha above 0)
    };
    // Active objects under an active, enabled root canvas; disabled nested
    // canvases hide their subtrees.
    static void Walk(const Canvas& root, Vector2 screenPx, int flags, std::vector<UiNode>* out);
};

}  // namespace engine
