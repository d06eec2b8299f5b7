#pragma once
// An on/off control: a click flips it. The checkmark graphic is enabled while on.
#include "engine/ui/selectable.h"

namespace engine {

class Graphic;

class Toggle : public Selectable {
  public:
    UiEvent<bool> onValueChanged;
    Ref<Graphic> checkmark;

    bool isOn() const { return isOn_; }
    // Fires onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void CollectBindings(std::vector<EventBinding>& out) const override;

  protected:
    void OnPointerClick(const PointerEventData& e) override;

  private:
    void UpdateCheckmark();
    bool isOn_ = false;
};

}  // namespace engine
