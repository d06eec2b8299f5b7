#pragma once
// Pointer input for the UI. The front end feeds it mouse and touch events in
// screen pixels; automation and tests act on elements through Tap, Press,
// Release and Type, which take the same path after checking that a player
// could do the same.
//
// Hit testing looks at enabled graphics with raycastTarget on, under active,
// enabled canvases, whose canvas groups block raycasts and multiply to an
// alpha above 0. The topmost wins: the root canvas of higher sortingOrder,
// then the later sibling and the deeper child. The hit goes to the nearest
// enabled Selectable at or above the graphic (the "control").
//
// Sequencing per pointer: down on a control that is interactable presses it;
// up always releases the pressed control (OnPointerUp) and clicks it only when
// the pointer is still over that same control and it is still interactable,
// so dragging off cancels the click. A press elsewhere ends text editing.
// Raw pointer events use the layout of the last UI pass; the automation
// actions run the layout pass first, so they also work straight after a build.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/vector2.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Canvas;
class Graphic;
class InputField;
class Selectable;

struct RaycastHit {
    GameObject* gameObject = nullptr;  // the object of the graphic hit
    Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    Vector2 canvasPosition;  // the pointer in that canvas's space
};

class EventSystem final : public System {
  public:
    static constexpr int kMousePointer = 0;           // touches: finger index + 1
    static constexpr int kAutomationTapPointer = -1;  // automation presses use -2 and below

    // The current world's EventSystem, created on first use.
    static EventSystem& Get();
    static EventSystem* Find();

    // ---- pointer input, screen pixels (origin top-left, y down) ----
    void PointerDown(Vector2 screenPx, int pointerId = kMousePointer);
    void PointerMove(Vector2 screenPx, int pointerId = kMousePointer);
    void PointerUp(Vector2 screenPx, int pointerId = kMousePointer);
    // A touch taken away by the system: released without a click.
    void PointerCancel(int pointerId);

    // ---- hit testing ----
    std::optional<RaycastHit> Raycast(Vector2 screenPx) const;
    // Every hit under the point, topmost first.
    std::vector<RaycastHit> RaycastAll(Vector2 screenPx) const;
    // Where a hit on `object` goes: the nearest enabled Selectable at or above it, or null.
    static Selectable* ControlOf(const GameObject* object);

    // The control pointer `pointerId` holds down, or null.
    Selectable* pressed(int pointerId) const;
    // The selected control (a focused input field), or null.
    Selectable* selected() const { return selected_.get(); }
    void SetSelected(Selectable* control);
    InputField* focusedInputField() const;

    // ---- automation: the element's centre, after checking a player could reach it ----
    // Down and up: fails when the element is missing, inactive, hidden (canvas
    // disabled, group alpha 0, zero size, off screen), has no control, is
    // blocked by another element on top (named) or is not interactable.
    UiResult Tap(GameObject* element);
    // Down only, held by a pointer of its own until Release (pedals).
    UiResult Press(GameObject* element);
    // Up for an element Press holds; fails when it holds none. The release is
    // delivered even if the element has since been hidden, so nothing stays held.
    UiResult Release(GameObject* element);
    // Press holds the element (or a control above it) down now.
    bool Holds(const GameObject* element) const;
    // Sets an input field's text and ends the edit (same checks as Tap).
    UiResult Type(GameObject* element, std::string text);
    // Tap's checks without acting.
    UiResult CheckTappable(GameObject* element);

    void OnSceneUnloaded() override;
    // Forgets the selection without ending an edit; used by Selectable::OnDisable.
    void ClearSelection(const Selectable* control);

  private:
    struct Pointer {
        Ref<Selectable> pressed;
        Ref<Selectable> hovered;
        Vector2 position;
        Vector2 pressPosition;
        bool down = false;
    };
    struct Reach {
        Selectable* control = nullptr;
        Vector2 screenPoint;
    };
    UiResult Check(GameObject* element, Reach& reach, bool needInputField);
    void Hover(Pointer& p, Selectable* now);
    std::vector<RaycastHit> Hits(Vector2 screenPx, bool firstOnly) const;

    std::map<int, Pointer> pointers_;
    std::vector<std::pair<Ref<Selectable>, int>> held_;  // automation presses and their pointers
    int nextHeldPointer_ = -2;
    Ref<Selectable> selected_;
};

}  // namespace engine
