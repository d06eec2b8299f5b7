/*
 * Passes the pointer callbacks on to the button's public events, dropping the event data, and
 * lists those events under their field names for callers that collect bindings.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::CollectBindings(std::vector<EventBinding>& out) const {
    AddBindings("onClick", onClick, out);
    AddBindings("onPointerDown", onPointerDown, out);
    AddBindings("onPointerUp", onPointerUp, out);
}

void Button::OnPointerDown(const PointerEventData&) {
    onPointerDown.Invoke();
}
void Button::OnPointerUp(const PointerEventData&) {
    onPointerUp.Invoke();
}
void Button::OnPointerClick(const PointerEventData&) {
    onClick.Invoke();
}

}  // namespace engine
