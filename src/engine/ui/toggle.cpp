/*
 * Holds an on/off flag that clicks flip, mirrored in the checkmark and reported to listeners.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // The flag and checkmark change first, so listeners see the new state.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateCheckmark();
}

void Toggle::UpdateCheckmark() {
    if (Graphic* g = checkmark.get()) g->SetEnabled(isOn_);
}

void Toggle::CollectBindings(std::vector<EventBinding>& out) const {
    AddBindings("onValueChanged", onValueChanged, out);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    SetIsOn(!isOn_);
}

}  // namespace engine
