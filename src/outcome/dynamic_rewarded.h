#pragma once
// The moving multiplier bar of the victory screen: a pointer swings over four
// zones (x2 to x5) and the amount beside it follows the zone under the
// pointer, until either of its buttons freezes it. One per scene (`Instance`).
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class RectTransform;
class Text;
class Tween;
}  // namespace engine

class DynamicRewarded : public engine::Behaviour {
  public:
    static DynamicRewarded* Instance;

    engine::RectTransform* indicator = nullptr;  // the pointer; its anchored x is read
    engine::Text* multiplieReward = nullptr;     // what the ad pays in all at multiplierIndex
    engine::Button* rewardedButton = nullptr;    // watch the ad for the multiplied reward
    engine::Button* collectButton = nullptr;     // take the plain reward
    engine::Text* levelmoney = nullptr;          // the panel's reward display
    int multiplierIndex = 2;                     // 2..5
    float _rewardBarSpeed = 0.5f;                // s per swing
    bool _indicatorAnim = false;                 // the pointer is moving
    engine::Ref<engine::Tween> _indicatorSeq;    // the running swing

    // The multiplier under a pointer at anchored x; `previous` at exactly -2
    // and outside -125..125, where no zone starts or ends cleanly.
    static int MultiplierAt(float x, int previous);
    // Both buttons call it first: every running tween of the game stops, which
    // freezes the pointer and with it the multiplier.
    void StopIndicator();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void Swing();
};
