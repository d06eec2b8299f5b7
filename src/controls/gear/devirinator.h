#pragma once
// The rev counter: the needle follows the player car's engine speed every
// frame (Player::RPMAngle), the read-out shows the speed, and the over-rev
// glow lights while the car has stayed too long near the limiter. While a rev
// counter exists it drives the car's needle value, so the car stops doing so.
//
// The component stays awake on its own rectangle; Activater shows or hides
// the gauge under it.
#include "engine/core/component.h"
#include "race/screens/race_panel.h"
#include "race/screens/rev_counter.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class Devirinator : public engine::Behaviour, public RacePanel, public RevCounter {
  public:
    static Devirinator* instance;

    engine::RectTransform* dvrtrns = nullptr;  // the rev counter's rectangle
    engine::RectTransform* ibre = nullptr;     // the needle
    engine::Text* kmhText = nullptr;           // the speed read-out
    engine::Image* fire = nullptr;             // the over-rev glow
    engine::GameObject* gauge = nullptr;       // every shown element (dial, zone, needle, read-out)

    // Shows or hides the rev counter, placed for tiptronic first.
    void Activater(bool status) override;
    // Switches the over-rev glow; called every frame, so a repeated call changes nothing.
    void FireActivator(bool status) override;
    // The glow is on screen (also while fading out).
    bool glowShown() const;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    enum class Glow { Hidden, On, FadingOut };
    Glow glow_ = Glow::Hidden;
};
