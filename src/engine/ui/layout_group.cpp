#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void LayoutGroup::LayoutNow() {
    if (const RectTransform* rt = GetComponent<RectTransform>()) Arrange(rt->size());
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        if (!go->activeSelf() || go->destroyRequested()) continue;
        if (RectTransform* rt = go->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

}  // namespace engine
