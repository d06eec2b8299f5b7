#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle and a
// handle whose anchors follow the value. Pressing or dragging sets the value
// from the pointer's place along the track (the fill's or the handle's parent
// rectangle, or the slider's own).
#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UiEvent<float> onValueChanged;  // once per change of value, with the new value

    float value() const { return value_; }
    // Clamped to [minValue, maxValue] and rounded when wholeNumbers; fires
    // onValueChanged when that changes the value. Not-a-number is refused.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // The value is clamped again (and may fire onValueChanged).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);

    Direction direction() const { return direction_; }
    void SetDirection(Direction d);
    RectTransform* fillRect() const { return fillRect_.get(); }
    RectTransform* handleRect() const { return handleRect_.get(); }
    void SetFillRect(RectTransform* r);
    void SetHandleRect(RectTransform* r);

    void CollectBindings(std::vector<EventBinding>& out) const override;

  protected:
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

  private:
    float Constrain(float v) const;
    void Apply(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& e);

    float value_ = 0.0f;
    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

}  // namespace engine
