/*
 * Sorts an object's components into typed slots in one pass over its list. Of asks the
 * RectTransform for its parts when the object has one, and otherwise gathers them anew on each
 * call.
 */
#include "engine/ui/ui_parts.h"

#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

UiParts UiParts::Gather(const GameObject* go) {
    UiParts p;
    const Transform* transform = go->transform();
    for (const auto& owned : go->components()) {
        Component* c = owned.get();
        if (c == transform || c->destroyRequested()) continue;
        // A slot keeps the first match in list order. A failed cast leaves it null and the
        // component falls through to the next test.
        if (!p.rect && (p.rect = dynamic_cast<RectTransform*>(c))) continue;
        if (!p.graphic && (p.graphic = dynamic_cast<Graphic*>(c))) continue;
        if (!p.selectable && (p.selectable = dynamic_cast<Selectable*>(c))) continue;
        if (!p.group && (p.group = dynamic_cast<CanvasGroup*>(c))) continue;
        if (!p.layout && (p.layout = dynamic_cast<LayoutGroup*>(c))) continue;
        if (!p.canvas && (p.canvas = dynamic_cast<Canvas*>(c))) continue;
        if (!p.scaler) p.scaler = dynamic_cast<CanvasScaler*>(c);
    }
    return p;
}

RectTransform* UiParts::RectOf(const GameObject* go) {
    const auto& list = go->components();
    // Builders add the RectTransform right after the Transform; an exact type
    // match there is a pointer comparison, far cheaper than a cast.
    if (list.size() > 1) {
        Component* c = list[1].get();
        // The typeid match makes the static_cast valid. A derived type or one being destroyed
        // fails it and is left to the general lookup below.
        if (typeid(*c) == typeid(RectTransform) && !c->destroyRequested())
            return static_cast<RectTransform*>(c);
    }
    return go->GetComponent<RectTransform>();
}

UiParts UiParts::Of(const GameObject* go) {
    if (const RectTransform* rt = RectOf(go)) return rt->parts();
    return Gather(go);
}

}  // namespace engine
