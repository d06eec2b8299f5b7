/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and handle. Value
 * changes, whether from code, a new range or the pointer, end in Apply, which constrains, stores,
 * redraws and then notifies. Pointer input first becomes a fraction of the track and goes through
 * SetNormalizedValue.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
bool Vertical(Slider::Direction d) {
    return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}
}  // namespace

float Slider::Constrain(float v) const {
    // The bounds are sorted first, so a minimum of 10 with a maximum of 0 still clamps to 0..10.
    float lo = Mathf::Min(min_, max_), hi = Mathf::Max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers_ ? Mathf::Round(v) : v;
}

void Slider::Apply(float v, bool notify) {
    if (std::isnan(v)) {
        Log::Error("UI", "Slider '{}': value is not a number; kept {}", gameObject()->path(),
                   value_);
        return;
    }
    float next = Constrain(v);
    bool changed = next != value_;
    value_ = next;
    // Runs even when the value is unchanged, because a new range moves it along the track: 5 in
    // 0..10 sits at 0.5, in 0..20 at 0.25. Listeners come last and so see the stored value and
    // updated anchors.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Apply(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Apply(v, false);
}

float Slider::normalizedValue() const {
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) {
        Log::Error("UI", "Slider '{}': normalized value is not a number; kept {}",
                   gameObject()->path(), value_);
        return;
    }
    SetValue(Mathf::Lerp(min_, max_, t));
}

void Slider::SetMinValue(float v) {
    if (std::isnan(v)) {
        Log::Error("UI", "Slider '{}': minValue is not a number; kept {}", gameObject()->path(),
                   min_);
        return;
    }
    min_ = v;
    // Feeding the current value back applies the new bound: 2 becomes 5, with an event, when the
    // minimum rises to 5.
    SetValue(value_);
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v)) {
        Log::Error("UI", "Slider '{}': maxValue is not a number; kept {}", gameObject()->path(),
                   max_);
        return;
    }
    max_ = v;
    SetValue(value_);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    // Rounding replaces the stored value, so switching whole numbers off later does not bring the
    // fraction back.
    SetValue(value_);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

// The fill spans from the track's start to the value; the handle sits on it.
void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool vertical = Vertical(direction_);
    bool reversed = Reversed(direction_);
    auto axis = [vertical](Vector2& v) -> float& { return vertical ? v.y : v.x; };
    if (RectTransform* fill = fillRect_.get()) {
        // Both anchors are read first so that the cross axis keeps its own. At t = 0.3 the fill
        // spans 0 to 0.3, or 0.7 to 1 when reversed.
        Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
        axis(lo) = reversed ? 1.0f - t : 0.0f;
        axis(hi) = reversed ? 1.0f : t;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect_.get()) {
        Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
        axis(lo) = axis(hi) = reversed ? 1.0f - t : t;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(const PointerEventData& e) {
    RectTransform* track = nullptr;
    // The fill's parent is preferred, then the handle's; a parent without a RectTransform is
    // passed over.
    for (RectTransform* part : {fillRect_.get(), handleRect_.get()}) {
        if (track || !part) continue;
        if (Transform* p = part->transform()->parent())
            track = p->gameObject()->GetComponent<RectTransform>();
    }
    if (!track) track = GetComponent<RectTransform>();
    Vector2 local;
    if (!track || !track->ScreenPointToLocal(e.position, local)) return;
    Rect r = track->rect();
    // The rectangle is relative to the pivot: 200 wide with pivot 0.5 runs from -100 to 100, so
    // local x 50 gives 0.75, or 0.25 when reversed.
    float t = Vertical(direction_) ? Mathf::InverseLerp(r.yMin(), r.yMax(), local.y)
                                   : Mathf::InverseLerp(r.xMin(), r.xMax(), local.x);
    SetNormalizedValue(Reversed(direction_) ? 1.0f - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    SetFromPointer(e);
}
void Slider::OnDrag(const PointerEventData& e) {
    SetFromPointer(e);
}

void Slider::CollectBindings(std::vector<EventBinding>& out) const {
    AddBindings("onValueChanged", onValueChanged, out);
}

}  // namespace engine
