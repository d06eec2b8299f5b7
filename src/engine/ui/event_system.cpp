/*
 * Turns pointer events in screen pixels into callbacks on controls, and lets automation drive the
 * same path. A raycast finds the topmost graphic, ControlOf turns it into a control, and a Pointer
 * entry per id remembers what is pressed and hovered until the matching up or cancel. Tap and
 * Press run the layout pass and Check, then send ordinary pointer events with negative ids; Type
 * writes to the field directly instead. held_ ties each Press to its pointer until Release.
 * Callbacks may change the UI, so pointer state is updated before they run.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_walker.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_parts.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

std::string Quoted(const GameObject* go) {
    return "'" + go->path() + "'";
}

// The point is taken back into the element's own space, so rotated or scaled elements are tested
// against their plain rectangle. A frame that cannot be inverted counts as a miss.
bool HitsNode(const UiNode& n, Vector2 canvasPoint) {
    if (!n.graphic->raycastTarget || !n.groups.blocksRaycasts) return false;
    Vector2 local;
    return n.frame.toCanvas.TryInverseApply(canvasPoint, local) && n.frame.rect().Contains(local);
}

// Logs the refusal and returns the same reason to the caller. CheckTappable does not go through
// here, so asking alone logs nothing.
UiResult Refuse(const char* action, std::string why) {
    Log::Error("UI", "{} refused: {}", action, why);
    return UiResult::Fail(std::move(why));
}

}  // namespace

EventSystem& EventSystem::Get() {
    return World::instance().GetOrCreateSystem<EventSystem>();
}

EventSystem* EventSystem::Find() {
    World* w = World::current();
    return w ? w->FindSystem<EventSystem>() : nullptr;
}

// ---- hit testing -------------------------------------------------------------------

std::vector<RaycastHit> EventSystem::Hits(Vector2 screenPx, bool firstOnly) const {
    std::vector<RaycastHit> hits;
    const UiSystem& ui = UiSystem::Get();
    Vector2 screen = ui.screenSize();
    std::vector<Canvas*> canvases = ui.CanvasesInOrder();
    std::vector<UiNode> nodes;
    nodes.reserve(256);
    // Both loops run backwards through draw order, so hits come out topmost first and `firstOnly`
    // can stop at the first one.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        nodes.clear();
        CanvasWalker::Walk(**c, screen, CanvasWalker::kCollect, &nodes);
        // Converted anew for each canvas, since each may have its own scale factor.
        Vector2 p = (*c)->ScreenToCanvas(screenPx, screen);
        for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
            if (!HitsNode(*n, p)) continue;
            hits.push_back({const_cast<GameObject*>(n->object), n->graphic, *c, p});
            if (firstOnly) return hits;
        }
    }
    return hits;
}

std::optional<RaycastHit> EventSystem::Raycast(Vector2 screenPx) const {
    std::vector<RaycastHit> hits = Hits(screenPx, true);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> EventSystem::RaycastAll(Vector2 screenPx) const {
    return Hits(screenPx, false);
}

// Climbs past disabled controls to an enabled one above. Being interactable plays no part: an
// enabled control that refuses input is still returned, so it takes the hit rather than passing it
// to a control above it.
Selectable* EventSystem::ControlOf(const GameObject* object) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        Selectable* s = UiParts::Of(t->gameObject()).selectable;
        if (s && s->enabled()) return s;
    }
    return nullptr;
}

// ---- pointer input -------------------------------------------------------------------

void EventSystem::Hover(Pointer& p, Selectable* now) {
    // Moves the pointerInside_ flag from the old control to the new one. Either may be null, for a
    // pointer that comes from or goes to empty space.
    Selectable* before = p.hovered.get();
    if (before == now) return;
    if (before) before->pointerInside_ = false;
    if (now) now->pointerInside_ = true;
    p.hovered = now;
}

void EventSystem::PointerDown(Vector2 screenPx, int pointerId) {
    Pointer& p = pointers_[pointerId];
    if (p.down) PointerUp(p.position, pointerId);  // the up of the last press was lost
    // Looked up again because PointerUp erases the entry of any pointer but the mouse, which would
    // leave `p` dangling.
    Pointer& q = pointers_[pointerId];
    std::optional<RaycastHit> hit = Raycast(screenPx);
    Selectable* control = hit ? ControlOf(hit->gameObject) : nullptr;
    q.down = true;
    q.position = q.pressPosition = screenPx;
    Hover(q, control);
    // Comes before the interactable test, so a press on empty space or on a control that refuses
    // input also ends the selection. Pressing the selected control itself keeps it.
    if (selected_.get() && selected_.get() != control) SetSelected(nullptr);
    if (!control || !control->IsInteractable()) return;
    q.pressed = control;
    control->pointerDown_ = true;
    // A press starts where it lands, so position and press position are the same here; later
    // events carry the current point and this stored one.
    PointerEventData e{pointerId, screenPx, screenPx, hit->gameObject};
    control->OnPointerDown(e);
}

void EventSystem::PointerMove(Vector2 screenPx, int pointerId) {
    Pointer& p = pointers_[pointerId];
    p.position = screenPx;
    std::optional<RaycastHit> hit = Raycast(screenPx);
    Selectable* control = hit ? ControlOf(hit->gameObject) : nullptr;
    Hover(p, control);
    Selectable* pressed = p.pressed.get();
    // A move with nothing pressed only updates the hover.
    if (!p.down || !pressed) return;
    // Hover returns early when the hovered control has not changed, so the pressed control's flag
    // is set here from the current hit in every case.
    pressed->pointerInside_ = pressed == control;
    if (!pressed->IsInteractable()) return;
    // The drag goes to the pressed control even when the pointer has left it; the object in the
    // event is whatever lies under the pointer now, or null.
    PointerEventData e{pointerId, screenPx, p.pressPosition, hit ? hit->gameObject : nullptr};
    pressed->OnDrag(e);
}

void EventSystem::PointerUp(Vector2 screenPx, int pointerId) {
    auto it = pointers_.find(pointerId);
    // An up without a down is ignored, for instance after PointerCancel has removed the entry.
    if (it == pointers_.end() || !it->second.down) return;
    Pointer& p = it->second;
    std::optional<RaycastHit> hit = Raycast(screenPx);
    Selectable* control = hit ? ControlOf(hit->gameObject) : nullptr;
    // Held as a Ref and copied out of the entry, so it can be read again after OnPointerUp has run
    // and the entry has been reset.
    Ref<Selectable> pressed = p.pressed;
    PointerEventData e{pointerId, screenPx, p.pressPosition, hit ? hit->gameObject : nullptr};
    // The entry is reset before any callback, so a handler that asks for pressed() already sees
    // the pointer released.
    p.down = false;
    p.pressed = {};
    p.position = screenPx;
    if (pointerId == kMousePointer)
        Hover(p, control);
    else
        Hover(p, nullptr);  // a finger that lifts hovers over nothing
    if (Selectable* s = pressed.get()) {
        // The release is delivered even if the control has stopped being interactable during the
        // press; only the click below depends on that.
        s->pointerDown_ = false;
        s->OnPointerUp(e);
        // The up handler may have hidden or disabled it: check again.
        s = pressed.get();
        if (s && s == control && s->isActiveAndEnabled() && s->IsInteractable())
            s->OnPointerClick(e);
    }
    // Erased by id rather than through `it`, because the handlers above may have changed the map.
    // The mouse keeps its entry, as it goes on hovering between presses.
    if (pointerId != kMousePointer) pointers_.erase(pointerId);
}

void EventSystem::PointerCancel(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // Copied and erased first, so the handler below finds this pointer already gone. No hit test
    // is made and the event names no object.
    Pointer p = it->second;
    pointers_.erase(it);
    if (Selectable* h = p.hovered.get()) h->pointerInside_ = false;
    if (Selectable* s = p.pressed.get()) {
        s->pointerDown_ = false;
        s->OnPointerUp({pointerId, p.position, p.pressPosition, nullptr});
    }
}

Selectable* EventSystem::pressed(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.pressed.get();
}

// Selecting the current control again does nothing, so no callback repeats. The new selection is
// stored before OnDeselect runs, so a handler that calls selected() sees the new control, or null.
void EventSystem::SetSelected(Selectable* control) {
    Selectable* before = selected_.get();
    if (before == control) return;
    selected_ = control;
    if (before) {
        before->selected_ = false;
        before->OnDeselect();
    }
    if (control) {
        control->selected_ = true;
        control->OnSelect();
    }
}

void EventSystem::ClearSelection(const Selectable* control) {
    // Acts only if this control is still the selected one, so a control being disabled cannot drop
    // another's selection.
    if (selected_.get() == control) selected_ = {};
}

InputField* EventSystem::focusedInputField() const {
    return dynamic_cast<InputField*>(selected_.get());
}

// Drops all pointer state without sending callbacks. nextHeldPointer_ keeps counting, so later
// presses still get new ids.
void EventSystem::OnSceneUnloaded() {
    pointers_.clear();
    held_.clear();
    selected_ = {};
}

// ---- automation ----------------------------------------------------------------------

// Steps in the order a player would notice them: is it there, is it shown,
// is it a control, does it get the pointer, does it take it.
UiResult EventSystem::Check(GameObject* element, Reach& reach, bool needInputField) {
    if (!element || element->destroyRequested())
        return UiResult::Fail("the element is missing (null or destroyed)");
    const std::string name = Quoted(element);

    // 1. Active.
    if (!element->activeInHierarchy()) {
        // Finds the nearest inactive object, so the message can tell the element itself from an
        // ancestor that switches it off.
        for (const Transform* t = element->transform(); t; t = t->parent()) {
            const GameObject* g = t->gameObject();
            if (g->activeSelf()) continue;
            if (g == element) return UiResult::Fail(name + " is inactive");
            return UiResult::Fail(name + " is inactive: " + Quoted(g) + " above it is inactive");
        }
    }

    // 2. Shown: under an enabled canvas, groups above alpha 0, not collapsed, on screen.
    Canvas* root = Canvas::RootOf(element);
    if (!root) return UiResult::Fail(name + " is not under a Canvas");
    // Goes through nested canvases as well as the root, since a disabled one at any level hides
    // what is below it.
    for (const Transform* t = element->transform(); t; t = t->parent()) {
        const Canvas* c = t->gameObject()->GetComponent<Canvas>();
        if (c && !c->enabled())
            return UiResult::Fail(name + " is hidden: the canvas " + Quoted(c->gameObject()) +
                                  " is disabled");
    }
    CanvasGroup::Effect groups = CanvasGroup::Resolve(element);
    if (groups.transparentBy)
        return UiResult::Fail(name + " is hidden: the canvas group on " +
                              Quoted(groups.transparentBy->gameObject()) + " has alpha 0");
    const RectTransform* rt = element->GetComponent<RectTransform>();
    if (!rt) return UiResult::Fail(name + " has no RectTransform");
    RectFrame frame = rt->frame();
    Rect local = frame.rect();
    float det = frame.toCanvas.determinant();
    // A determinant near 0 means the frame is flattened to a line or a point: scales of 0.00001 on
    // both axes give 1e-10, which is refused. Mirrored elements have a negative determinant and
    // pass.
    if (local.width <= 0.0f || local.height <= 0.0f || (det > -1e-9f && det < 1e-9f))
        return UiResult::Fail(name + " is hidden: it has zero size or scale");
    Vector2 centre = frame.toCanvas.Apply(local.center());
    Vector2 canvasSize = root->size();
    // Only the centre counts, because that is where the pointer will go; an element partly off
    // screen still passes.
    if (!Rect(0.0f, 0.0f, canvasSize.x, canvasSize.y).Contains(centre))
        return UiResult::Fail(
            fmt::format("{} is off screen: its centre ({}, {}) is outside the canvas ({} x {})",
                        name, centre.x, centre.y, canvasSize.x, canvasSize.y));

    // 3. A control to take the pointer.
    Selectable* control = ControlOf(element);
    if (!control) {
        // ControlOf skips disabled controls, so one on the element itself is looked up directly to
        // report its own reason.
        if (Selectable* off = element->GetComponent<Selectable>())
            return UiResult::Fail(name + " is not interactable: " + off->WhyNotInteractable());
        return UiResult::Fail(name +
                              " has no control to act on (Button, Toggle, Slider or InputField)");
    }
    if (needInputField && !dynamic_cast<InputField*>(control))
        return UiResult::Fail(name + " is not an input field");

    // 4. The pointer at its centre reaches that control first.
    Vector2 screenPoint = root->CanvasToScreen(centre);
    // All hits are needed, not just the first, to tell an element that gets no pointer from one
    // that is covered. Hits are compared by control: with a label over its button, the label's hit
    // leads to the same button and passes, while a panel in front leads elsewhere and is named as
    // the blocker.
    std::vector<RaycastHit> hits = RaycastAll(screenPoint);
    auto mine = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& h) {
        return ControlOf(h.gameObject) == control;
    });
    if (mine == hits.end()) {
        // Resolve sets notBlockingBy whenever it clears blocksRaycasts, so the pointer is not null
        // here.
        if (!groups.blocksRaycasts)
            return UiResult::Fail(name + " does not receive pointers: the canvas group on " +
                                  Quoted(groups.notBlockingBy->gameObject()) +
                                  " lets them through");
        return UiResult::Fail(name +
                              " does not receive pointers at its centre (no raycast target there)");
    }
    if (mine != hits.begin())
        return UiResult::Fail(name + " is blocked by " + Quoted(hits.front().gameObject));

    // 5. It takes input.
    if (!control->IsInteractable())
        return UiResult::Fail(name + " is not interactable: " + control->WhyNotInteractable());

    // `reach` is filled only on success; callers must test the result before using it.
    reach.control = control;
    reach.screenPoint = screenPoint;
    return UiResult::Ok();
}

UiResult EventSystem::CheckTappable(GameObject* element) {
    // Check reads frames and casts rays, so positions must be brought up to date first.
    UiSystem::Get().UpdateLayout();
    Reach reach;
    return Check(element, reach, false);
}

UiResult EventSystem::Tap(GameObject* element) {
    UiSystem::Get().UpdateLayout();
    Reach reach;
    UiResult r = Check(element, reach, false);
    if (!r.ok) return Refuse("tap", r.error);
    // Down and up at the same point make the click, since the up finds the same control unless the
    // down handler changed something.
    PointerDown(reach.screenPoint, kAutomationTapPointer);
    PointerUp(reach.screenPoint, kAutomationTapPointer);
    return UiResult::Ok();
}

UiResult EventSystem::Press(GameObject* element) {
    UiSystem::Get().UpdateLayout();
    Reach reach;
    UiResult r = Check(element, reach, false);
    if (!r.ok) return Refuse("press", r.error);
    // Entries whose control no longer exists are dropped before looking for a press already held
    // on this one.
    std::erase_if(held_, [](const auto& h) { return !h.first.get(); });
    for (const auto& [control, pointer] : held_)
        if (control.get() == reach.control)
            return Refuse("press", Quoted(element) + " is already pressed; release it first");
    // Counts down from -2, so the first press gets -2 and the next -3. Each held control has its
    // own pointer, and taps on -1 can go on in between.
    int pointer = nextHeldPointer_--;
    PointerDown(reach.screenPoint, pointer);
    held_.emplace_back(reach.control, pointer);
    return UiResult::Ok();
}

UiResult EventSystem::Release(GameObject* element) {
    if (!element || element->destroyRequested())
        return Refuse("release", "the element is missing (null or destroyed)");
    // Accepts an object below the held control too, because Press may have been given a child,
    // such as a label, and stored the control above it.
    auto it = std::find_if(held_.begin(), held_.end(), [&](const auto& h) {
        const Selectable* s = h.first.get();
        return s && (s->gameObject() == element || element->transform()->IsChildOf(s->transform()));
    });
    if (it == held_.end()) return Refuse("release", Quoted(element) + " is not pressed");
    int pointer = it->second;
    held_.erase(it);
    // Starts from the pointer's last position; count() keeps operator[] from adding an entry for
    // an unknown id.
    Vector2 at = pointers_.count(pointer) ? pointers_[pointer].position : Vector2{};
    if (const RectTransform* rt = element->GetComponent<RectTransform>();
        rt && element->activeInHierarchy()) {
        // Aims at the element's present centre, so a control that moved while held can still be
        // under the pointer and get its click. A hidden element keeps the last position.
        if (const Canvas* c = rt->canvas()) at = c->CanvasToScreen(rt->canvasCenter());
    }
    PointerUp(at, pointer);
    return UiResult::Ok();
}

bool EventSystem::Holds(const GameObject* element) const {
    if (!element) return false;
    // Matches in the same way as Release, so an element reported as held here is one that Release
    // will find.
    return std::any_of(held_.begin(), held_.end(), [&](const auto& h) {
        const Selectable* s = h.first.get();
        return s && (s->gameObject() == element || element->transform()->IsChildOf(s->transform()));
    });
}

UiResult EventSystem::Type(GameObject* element, std::string text) {
    UiSystem::Get().UpdateLayout();
    Reach reach;
    UiResult r = Check(element, reach, true);
    if (!r.ok) return Refuse("type", r.error);
    // The cast holds because Check was asked for an input field and has tested the control's type.
    static_cast<InputField*>(reach.control)->TypeAndSubmit(std::move(text));
    return UiResult::Ok();
}

}  // namespace engine
