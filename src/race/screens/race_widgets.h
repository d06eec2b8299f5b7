#pragma once
// Widgets of the race screen that the garage and the modes bring: the top
// bar, the chest-key row, the environment popup, the bonus timer and the
// drag-race map over the start screen.
class UpperPanelView {
  public:
    virtual ~UpperPanelView() = default;
    // The top bar's child element `childIndex` shown or hidden.
    virtual void Activater(bool status, int childIndex) = 0;
};

class ChestKeyView {
  public:
    virtual ~ChestKeyView() = default;
    // A key was driven through: count it and play its animation.
    virtual void StartKey() = 0;
};

class EnvironmentPopupView {
  public:
    virtual ~EnvironmentPopupView() = default;
    // A finished race starts the popup's show count again.
    virtual void ResetShowCount() = 0;
};

class BonusTimerView {
  public:
    virtual ~BonusTimerView() = default;
    virtual void Hide() = 0;
    // The countdown of a timed race starts (the start countdown's end).
    virtual void StaterProporties() = 0;
    // The chase builder's step: `seconds` on a chase's clock, the fleeing car
    // weakened from `slowDownAt` seconds left.
    virtual void SetChaseClock(int seconds, int slowDownAt) = 0;
};

class DragMapView {
  public:
    virtual ~DragMapView() = default;
    // The drag progress map over the start screen is dismissed.
    virtual void Claim() = 0;
};
