/*
 * Works out a control's interactability, visual state and tint on demand; nothing computed here is
 * cached. The state comes from the control's own flags, the canvas groups above it and the private
 * pointer and selection flags, and the tint follows from the state.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && enabled() && CanvasGroup::Resolve(gameObject()).interactable;
}

std::string Selectable::WhyNotInteractable() const {
    // The control's own causes are tested before the groups, so when several apply the nearest one
    // is reported.
    if (!enabled()) return TypeName() + " is disabled";
    if (!interactable) return TypeName() + ".interactable is false";
    CanvasGroup::Effect e = CanvasGroup::Resolve(gameObject());
    // Relies on Resolve setting notInteractableBy whenever it reports interactable as false.
    if (!e.interactable)
        return "canvas group on '" + e.notInteractableBy->gameObject()->path() +
               "' is not interactable";
    return {};
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    return SelectionStateWithGroups(CanvasGroup::Resolve(gameObject()).interactable);
}

// The order of the tests is the priority: a selected control under the pointer is Selected, not
// Highlighted, and a press dragged off the control stops showing as Pressed.
Selectable::SelectionState Selectable::SelectionStateWithGroups(bool groupsInteractable) const {
    if (!interactable || !enabled() || !groupsInteractable) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::currentTintColor() const {
    return TintColorWithGroups(CanvasGroup::Resolve(gameObject()).interactable);
}

Color Selectable::TintColorWithGroups(bool groupsInteractable) const {
    // White leaves the graphic's colour unchanged when multiplied in.
    if (transition != Transition::ColorTint) return Color::white();
    Color c = colors.normalColor;
    switch (SelectionStateWithGroups(groupsInteractable)) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    return c * colors.colorMultiplier;
}

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    if (selected_) {
        if (EventSystem* es = EventSystem::Find()) es->ClearSelection(this);
        // Cleared here as well, so the flag drops even when no EventSystem is found.
        selected_ = false;
    }
}

}  // namespace engine
