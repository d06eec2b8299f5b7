#pragma once
// A control that reports clicks and its press and release (pedals use those).
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable {
  public:
    UiEvent<> onClick;  // pointer went down and up on this button
    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;  // also when the pointer was dragged off first

    void CollectBindings(std::vector<EventBinding>& out) const override;

  protected:
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
