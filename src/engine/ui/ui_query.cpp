/*
 * Reads the state of one element, or the shape of a subtree, into plain values that hold no
 * pointers back to the scene. Describe probes the object for each kind of component and fills in
 * the fields that apply, with visibility worked out from the object's ancestors as well. Tree
 * copies names and active flags recursively.
 */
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

// Climbs from the object to its root. One disabled canvas on the way hides the element, and so
// does having no canvas at all.
bool CanvasesEnabled(const GameObject* go) {
    bool any = false;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const Canvas* c = t->gameObject()->GetComponent<Canvas>();
        if (c && !c->enabled()) return false;
        any = any || c;
    }
    return any;
}

// Objects being destroyed are dropped together with their subtrees, but the starting object itself
// is not checked.
UiTreeNode TreeOf(const GameObject* go) {
    UiTreeNode node{go->name, go->activeInHierarchy(), go->activeSelf(), {}};
    for (const Transform* c : go->transform()->children())
        if (!c->gameObject()->destroyRequested()) node.children.push_back(TreeOf(c->gameObject()));
    return node;
}

}  // namespace

std::optional<UiDescription> UiQuery::Describe(const GameObject* go) {
    if (!go) return std::nullopt;
    UiDescription d;
    d.path = go->path();
    d.active = go->activeInHierarchy();
    d.activeSelf = go->activeSelf();
    d.alpha = CanvasGroup::Resolve(go).alpha;
    d.visible = d.active && CanvasesEnabled(go) && d.alpha > 0.0f;

    const Selectable* control = go->GetComponent<Selectable>();
    if (control) d.interactable = control->IsInteractable();
    // The order decides which text wins: the object's own label, then an input field's content,
    // and only for a control a label found among its children.
    if (const Text* t = go->GetComponent<Text>())
        d.text = t->text;
    else if (const auto* field = go->GetComponent<InputField>())
        d.text = field->text();
    else if (control)
        if (const Text* label = go->GetComponentInChildren<Text>(true)) d.text = label->text;
    if (const Image* image = go->GetComponent<Image>()) {
        d.sprite = image->sprite;
        // The fill amount is reported only for the filled type, so its absence tells a caller that
        // the image is drawn whole.
        if (image->type == Image::Type::Filled) d.fill = image->fillAmount();
    }
    if (const Graphic* g = go->GetComponent<Graphic>()) d.color = g->color;
    if (const Slider* s = go->GetComponent<Slider>())
        d.value = s->value();
    else if (const Toggle* t = go->GetComponent<Toggle>())
        d.value = t->isOn();
    return d;
}

std::optional<UiTreeNode> UiQuery::Tree(const GameObject* go) {
    if (!go) return std::nullopt;
    return TreeOf(go);
}

}  // namespace engine
