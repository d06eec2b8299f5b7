#pragma once
// The base of every control that takes pointer input (Button, Toggle, Slider,
// InputField). The EventSystem delivers a pointer event to the nearest
// enabled Selectable at or above the graphic it hit. A game component that
// needs raw pointer events derives from this class too.
//
// A control is interactable when its own flag is set, it is enabled, and the
// canvas groups above allow interaction. A press on a control that is not
// interactable does nothing, but the control still covers what lies beneath.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Graphic;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;                 // screen pixels, origin top-left, y down
    Vector2 pressPosition;            // where this pointer went down
    GameObject* hitObject = nullptr;  // the object of the graphic under the pointer, or null
};

class Selectable : public Behaviour {
  public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
    // Multipliers of the target graphic's colour per state.
    struct ColorBlock {
        Color normalColor = Color::white();
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;      // 1..5
        float fadeDurationSeconds = 0.1f;  // for the front end's cross-fade
    };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // tinted by the transition; null means the Graphic on this object

    bool IsInteractable() const;
    // Why IsInteractable() is false ("Button.interactable is false", "canvas
    // group on 'Canvas/Shop' is not interactable"); empty when it is true.
    std::string WhyNotInteractable() const;

    Graphic* graphic() const;
    SelectionState currentSelectionState() const;
    SelectionState SelectionStateWithGroups(bool groupsInteractable) const;
    // The multiplier the front end applies to the target graphic's colour now.
    Color currentTintColor() const;
    // The same, given whether the canvas groups above allow interaction.
    Color TintColorWithGroups(bool groupsInteractable) const;
    bool isPointerDown() const { return pointerDown_; }
    bool isPointerInside() const { return pointerInside_; }
    bool isSelected() const { return selected_; }

    // The handler names bound to this control's events, for handler lookups.
    struct EventBinding {
        const char* event;  // "onClick", "onPointerDown", ...
        const HandlerBinding* binding;
    };
    virtual void CollectBindings(std::vector<EventBinding>& out) const {}

  protected:
    friend class EventSystem;
    // Delivered by the EventSystem; down, drag and click only while
    // interactable, up always to the control that took the down.
    virtual void OnPointerDown(const PointerEventData& e) {}
    virtual void OnPointerUp(const PointerEventData& e) {}
    virtual void OnPointerClick(const PointerEventData& e) {}
    virtual void OnDrag(const PointerEventData& e) {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // Clears the pointer state; a subclass overriding it calls this one.
    void OnDisable() override;

    template <class... A>
    static void AddBindings(const char* event, const UiEvent<A...>& e,
                            std::vector<EventBinding>& out) {
        for (const auto& l : e.listeners())
            if (!l.binding.handler.empty()) out.push_back({event, &l.binding});
    }

  private:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    bool selected_ = false;
};

}  // namespace engine
