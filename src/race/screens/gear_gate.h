#pragma once
// The gear gate on screen (the knob, its slots, the hint finger and texts),
// as the race sees it.
#include <string>

class GearGate {
  public:
    virtual ~GearGate() = default;
    // The hint finger over the slot of `gear`; fading it out over `seconds` (0: at once).
    virtual void TutorialSignalFinger(int gear) = 0;
    virtual void ParmakKiller(float seconds) = 0;
    // The gear-up (or gear-down) hint text, and the engine-stopped text.
    virtual void GearTextAnimater(bool up) = 0;
    virtual void EngineStopFunc() = 0;
    // The knob back on its starting slot (a continue, a new race).
    virtual void KnobToNeutral() = 0;
    // A trap hit: the knob on first gear at once, with no travel.
    virtual void PlaceOnFirstGear() = 0;
    // The bots' shift, taken the way a slot tap is: empty on success, else why not.
    virtual std::string ShiftTo(int gear) = 0;
};
