/*
 * Combines canvas groups into one Effect in two directions. Resolve climbs from an object to the
 * top of the tree, while Apply adds a single group to an effect already gathered for its parents,
 * which suits a walk downwards.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_parts.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::Resolve(const GameObject* object) {
    Effect e;
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        const CanvasGroup* g = UiParts::Of(t->gameObject()).group;
        if (!g || !g->enabled()) continue;
        e.alpha *= Mathf::Clamp01(g->alpha);
        // Climbing meets the nearest group first, so the first one found is kept.
        if (g->alpha <= 0.0f && !e.transparentBy) e.transparentBy = g;
        if (!g->interactable && e.interactable) {
            e.interactable = false;
            e.notInteractableBy = g;
        }
        if (!g->blocksRaycasts && e.blocksRaycasts) {
            e.blocksRaycasts = false;
            e.notBlockingBy = g;
        }
        if (g->ignoreParentGroups) break;
    }
    return e;
}

// Does not look at enabled(); the caller must skip a disabled group. Overwriting the names keeps
// the nearest group here, since the walk goes downwards.
CanvasGroup::Effect CanvasGroup::Apply(const Effect& parents) const {
    Effect e = ignoreParentGroups ? Effect{} : parents;
    float a = Mathf::Clamp01(alpha);
    e.alpha *= a;
    if (a <= 0.0f) e.transparentBy = this;
    if (!interactable) {
        e.interactable = false;
        e.notInteractableBy = this;
    }
    if (!blocksRaycasts) {
        e.blocksRaycasts = false;
        e.notBlockingBy = this;
    }
    return e;
}

}  // namespace engine
