#pragma once
// Alpha and input switches for a whole subtree. Effects multiply (alpha) or
// combine with "and" (interactable, blocksRaycasts) up the chain of groups,
// stopping after a group that ignores its parents. A disabled group counts
// for nothing.
//
// Unlike a plain see-through graphic, an element whose groups multiply to
// alpha 0 counts as hidden: it is neither hit nor tappable.
#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Behaviour {
  public:
    float alpha = 1.0f;          // 0..1, multiplied into every graphic below
    bool interactable = true;    // false: the controls below refuse input
    bool blocksRaycasts = true;  // false: pointers pass through the subtree to what lies beneath
    bool ignoreParentGroups = false;

    // The combined effect of the groups on `object` and above it.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
        const CanvasGroup* transparentBy = nullptr;      // the nearest group at alpha 0
        const CanvasGroup* notInteractableBy = nullptr;  // the nearest group refusing interaction
        const CanvasGroup* notBlockingBy = nullptr;  // the nearest group letting pointers through
    };
    static Effect Resolve(const GameObject* object);
    // Adds this group below an effect already gathered for its parents (the walk's way).
    Effect Apply(const Effect& parents) const;
};

}  // namespace engine
