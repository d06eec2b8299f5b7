#pragma once
// The knob of the gear gate. A tap on a slot moves the knob there along the
// gate, in legs of 0.06 s, and engages that slot's gear; the car is in
// neutral while the knob travels. A shift in the race is judged against the
// rev counter's green zone (exhaust effects, engine torque). The knob also
// owns the teaching aids: the pulsing hint finger, the gear-up / gear-down
// text and the engine-stopped text.
//
// One knob per gate layout; only the shown layout's knob is awake, and it is
// `instance`, the one the gearbox hands the race's calls to.
//
// [SECTION] taps and shifts (shift_knob.cpp)
// [SECTION] hint finger and texts (shift_knob_hints.cpp)
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class Player;
class ShiftSlot;
class Vehicle;

class ShiftKnob : public engine::Behaviour {
  public:
    static ShiftKnob* instance;

    static constexpr float kLegSeconds = 0.06f;  // one leg of the knob's travel

    Player* player = nullptr;                  // taken from Player::instance on the first frame
    ShiftSlot* currentSmallCircle = nullptr;   // the slot the knob stands on
    ShiftSlot* startingSmallCircle = nullptr;  // neutral, where the knob starts
    ShiftSlot* nextSmallCircle = nullptr;      // cleared on every move; nothing reads it
    // The gate's points by index: 0 neutral, 1..top the forward gears, then the
    // junctions of the gear columns with the neutral line (no slot there). The
    // tiptronic cap counts on this length: top + 3 for 5 and 6 gears, top + 5 for 7 and 8.
    std::vector<engine::GameObject*> smallCircleList;
    engine::Image* tutorialParmak = nullptr;  // the hint finger
    engine::Text* gearUpAndDownText = nullptr;
    engine::Text* t_stopped = nullptr;      // the engine-stopped text
    engine::Text* gearText = nullptr;       // the read-out on the knob: "N" or the gear number
    engine::Button* go = nullptr;           // tiptronic up
    engine::Button* back = nullptr;         // tiptronic down
    int lastGear = 0;                       // the last non-neutral gear before the latest move
    int tempGear = 0;                       // the gear before the latest move, plus one
    int totalGearMovement = 0;              // moves made in this scene
    engine::GameObject* gearone = nullptr;  // smallCircleList[1]
    int index = 0;                          // working index of the tiptronic buttons

    // ---- taps and shifts ----
    // A slot's pointer-down: counts only in BeforeStart or Normal and off the
    // current slot; moves the knob unless tiptronic is on; starts level 1.
    void SlotPressed(ShiftSlot& slot);
    // Moves to `target` and engages its gear, with the "user_changedGear" event.
    void MoveThere(ShiftSlot* target);
    // The shift itself (from MoveThere): the knob's legs and the engage step.
    // Returns the green-zone verdict on it (empty when it was not judged).
    std::optional<bool> GearControl(int gearIndex);
    // Tiptronic up and down.
    void Go();
    void Back();
    // The bots' shift: the slot of `gear` in this gate, by the tap's rules
    // (tiptronic aside, so bots can drive every gate). Empty on success, else why not.
    std::string ShiftTo(int gear);
    // A trap hit: the knob stands on first gear at once, read-out "1", no travel, no event.
    void PlaceOnFirstGear();
    // The slot of gear `gearIndex` in this gate, or null.
    ShiftSlot* SlotOf(int gearIndex) const;

    // ---- hint finger and texts (shift_knob_hints.cpp) ----
    // The pulsing finger on slot `gearIndex`, again every 2 s while the tutorial flag is 0.
    void TutorialSignalFinger(int gearIndex);
    // Ends the finger: tutorial flag 1, fade out in `killTimer` seconds.
    void ParmakKiller(float killTimer);
    // Flashes the gear-up (true) or gear-down (false) text.
    void GearTextAnimater(bool upOrDown);
    // Shows the engine-stopped text rising and fading out.
    void EngineStopFunc();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Player* Car();
    engine::RectTransform* KnobRect() const;
    static engine::Vector2 PointOf(const ShiftSlot* slot);
    // True for a shift in the green zone; empty while the green-zone rule is off.
    std::optional<bool> JudgeShift(Vehicle& vehicle);
    void EngageForward(int gearIndex);
    void EngageNeutral();
    void ShowReadOut(const std::string& text);
    engine::Routine FingerRepeat(int gearIndex);

    ShiftSlot* previousSlot_ = nullptr;  // where the latest move started
    int raceLevel_ = 1;                  // read once: the per-frame tiptronic step needs it
    int transmissionLevel_ = 0;
};
