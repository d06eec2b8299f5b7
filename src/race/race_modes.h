#pragma once
// The side-mode flags the race reads. The screens that own the modes (the
// drag race, the bonus level, the chase) set them before the reload that
// starts such a race; like every static they survive scene reloads, and an
// application restart clears them.
class RaceModes {
  public:
    static bool DragActivation;     // a drag race
    static bool BonusActivation;    // a bonus level
    static bool OnTheRunActive;     // a chase
    static bool DragMapActivation;  // show the drag progress map over the next start screen
};
