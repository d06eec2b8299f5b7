#pragma once
// The row of three key slots on the race screen: a key driven through slides
// the row in, lights the slots of the keys already banked and fades in the
// slot of the new one, then the row fades away. The slots show the banked
// count ("chestKey"); a key is banked only when its race is won.
//
// The store key "Key" counts every key picked up since the chest room was
// last left, won race or not; the room clears it. One per scene (`instance`).
#include <array>

#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "race/screens/race_widgets.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

class ChestKeyUI : public engine::Behaviour, public ChestKeyView {
  public:
    static ChestKeyUI* instance;
    static constexpr const char* KEY = "Key";
    static constexpr int kSlots = 3;

    // A key has been picked up in this race and not yet counted by IncrementKey.
    bool isTakeKey = false;

    // ---- scene wiring ----
    engine::GameObject* allKeys = nullptr;           // the row of slots
    std::array<engine::Image*, kSlots> fills{};      // each slot's fill, alpha 0 until lit
    engine::RectTransform* rectTransform = nullptr;  // the row's transform
    engine::CanvasGroup* canvasGroup = nullptr;      // the row's alpha
    engine::Vector2 initialPos{};                    // the row's resting place

    // The "Key" count (0 when absent).
    static int GetKeyCount();
    static void ResetKeyCount();
    static void IncrementKeyCount();
    static bool IsFullKey() { return GetKeyCount() == 3; }
    static bool IsCurrentFullKey() { return GetKeyCount() == 2; }

    // A key was driven through: IncrementKeyCount, then the row's animation.
    void StartKey() override;
    // Counts a pending pickup into "Key": whether "Key" is now 3. Without a
    // pending pickup, false and nothing changes.
    bool IncrementKey();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void PlayKeyAnimation();
    engine::Routine FadeRowAfter(float seconds);
};
