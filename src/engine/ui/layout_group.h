#pragma once
// The base of the layout groups: they place their active children (those
// with a RectTransform) inside their own rectangle less the padding.
//
// When. The UiSystem lays every active, enabled group out once a frame after
// LateUpdate (and tweens), parents before children, and again before an
// automation action hit-tests; LayoutNow() does it at once for code that
// reads positions straight after building. A group overrides its children's
// anchors, anchored position and (where it controls them) size, so code that
// moves a child inside a group is undone by the next pass. Child scale is not
// taken into account.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/ui/ui_types.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Behaviour {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children for this group's current size.
    void LayoutNow();
    // Places the children inside a rectangle of `size` canvas units.
    virtual void Arrange(Vector2 size) = 0;

  protected:
    struct Child {
        RectTransform* rect;
        Vector2 size;  // its size now, inside this group's rectangle
    };
    // Active children with a RectTransform, in sibling order, for a group rectangle of `size`.
    std::vector<Child> LayoutChildren(Vector2 size) const;
};

}  // namespace engine
