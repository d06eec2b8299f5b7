/*
 * Measures the children a layout group places, using a stand-alone frame of the given size so that
 * no canvas lookup is needed.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_parts.h"

namespace engine {

void LayoutGroup::LayoutNow() {
    if (const RectTransform* rt = GetComponent<RectTransform>()) Arrange(rt->size());
}

std::vector<LayoutGroup::Child> LayoutGroup::LayoutChildren(Vector2 size) const {
    // Sizes depend only on this rectangle's size, not on where it is.
    RectFrame self;
    self.size = size;
    const RectTransform* own = UiParts::RectOf(gameObject());
    self.pivot = own ? own->pivot() : Vector2{0.5f, 0.5f};
    std::vector<Child> out;
    for (Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        // Tests the child's own flag, so children are still laid out while an ancestor is
        // inactive.
        if (!go->activeSelf() || go->destroyRequested()) continue;
        if (RectTransform* rt = UiParts::RectOf(go)) out.push_back({rt, rt->ChildFrame(self).size});
    }
    return out;
}

}  // namespace engine
