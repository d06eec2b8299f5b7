#pragma once
// The knob of the wheel selector: which slot (wheel set) is selected, its
// travel along the selector's track to a newly tapped slot, the highlight of
// the selected type, the starting slot of a level and the hint finger.
// One per scene (`instance`), on the knob's image.
#include <array>
#include <functional>

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class Player;
class shiftWheelSlot;

class shiftWheelKnob : public engine::Behaviour {
  public:
    static shiftWheelKnob* instance;

    // smallCircleList entries.
    static constexpr int kTrackUnderWater = 0;
    static constexpr int kNormalSlot = 1;
    static constexpr int kWaterSlot = 2;
    static constexpr int kIceSlot = 3;
    static constexpr int kTrackUnderNormal = 4;
    static constexpr int kTrackUnderIce = 5;

    static constexpr float kLegSeconds = 0.1f;    // each of the three legs of a move
    static constexpr float kTrackY = 20.0f;       // the line the first two legs run along
    static constexpr float kRiseFromY = -125.0f;  // where the last leg starts, under the target
    static constexpr float kFingerPulseSeconds = 0.9f;
    static constexpr float kFingerRepeatSeconds = 5.0f;
    // Pivots of the hint finger: at level start and during the ice freeze, and in the race.
    static constexpr engine::Vector2 kFingerPivotStart{0.45f, 3.9f};
    static constexpr engine::Vector2 kFingerPivotRace{0.45f, 3.5f};

    Player* player = nullptr;
    shiftWheelSlot* currentSmallCircle = nullptr;   // the selected slot
    shiftWheelSlot* startingSmallCircle = nullptr;  // scene data; the level's start replaces it
    // Track points and slots, by the k... indices above; all siblings of the knob.
    std::array<engine::GameObject*, 6> smallCircleList{};
    engine::GameObject* ıceglow = nullptr;
    engine::GameObject* waterglow = nullptr;
    engine::GameObject* normglow = nullptr;
    engine::GameObject* tutorialParmak = nullptr;  // the hint finger (an image)
    // The selected type, derived every frame from the selected slot.
    bool normal = false;
    bool water = false;
    bool ice = false;
    int gear = 0;  // index of the last slot the knob arrived at

    // Selects `target` at once and moves the knob there in three legs.
    void MoveThere(shiftWheelSlot* target);
    // The pulsing hint finger on slot `gearIndex` (1..3), repeated every 5 s
    // while the race is on and the knob is shown; nothing once the tutorial flag is 1.
    void TutorialSignalFinger(int gearIndex);
    // Waits `duration` seconds, then repeats the hint if the knob is still shown.
    engine::Routine Delayer(float duration, int gearIndex);
    // The starting slot of the level (run on the knob's first frame).
    void currentcontrol();

    // Shows the finger on slot `slotIndex` (1..3) with the given pivot.
    void ShowFingerOn(int slotIndex, engine::Vector2 pivot);
    // The slot component at smallCircleList[index], or null.
    shiftWheelSlot* SlotAt(int index) const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::RectTransform* Rect(const engine::GameObject* go) const;
    void Highlight(int slotIndex);
    void Leg(engine::Vector2 to, std::function<void()> then);
    void PlaceOn(const shiftWheelSlot* slot);
};
