#include "engine/ui/ui_query.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

namespace {

bool CanvasesEnabled(const GameObject* go) {
    bool any = false;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const Canvas* c = t->gameObject()->GetComponent<Canvas>();
        if (c && !c->enabled()) return false;
        any = any || c;
    }
    return any;
}

nlohmann::json ColorJson(Color c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

nlohmann::json UiQuery::Describe(const GameObject* go) {
    if (!go) return nullptr;
    nlohmann::json j;
    float alpha = CanvasGroup::Resolve(go).alpha;
    j["path"] = go->path();
    j["active"] = go->activeInHierarchy();
    j["activeSelf"] = go->activeSelf();
    j["visible"] = go->activeInHierarchy() && CanvasesEnabled(go) && alpha > 0.0f;
    j["alpha"] = alpha;

    const Selectable* control = go->GetComponent<Selectable>();
    if (control) j["interactable"] = control->IsInteractable();
    if (const Text* t = go->GetComponent<Text>())
        j["text"] = t->text;
    else if (const auto* field = go->GetComponent<InputField>())
        j["text"] = field->text();
    else if (control)
        if (const Text* label = go->GetComponentInChildren<Text>(true)) j["text"] = label->text;
    if (const Image* image = go->GetComponent<Image>()) {
        j["sprite"] = image->sprite;
        if (image->type == Image::Type::Filled) j["fill"] = image->fillAmount();
    }
    if (const Graphic* g = go->GetComponent<Graphic>()) j["color"] = ColorJson(g->color);
    if (const Slider* s = go->GetComponent<Slider>())
        j["value"] = s->value();
    else if (const Toggle* t = go->GetComponent<Toggle>())
        j["value"] = t->isOn();
    return j;
}

nlohmann::json UiQuery::Tree(const GameObject* go) {
    if (!go) return nullptr;
    nlohmann::json children = nlohmann::json::array();
    for (const Transform* c : go->transform()->children())
        if (!c->gameObject()->destroyRequested()) children.push_back(Tree(c->gameObject()));
    return {{"name", go->name},
            {"active", go->activeInHierarchy()},
            {"activeSelf", go->activeSelf()},
            {"children", children}};
}

}  // namespace engine
