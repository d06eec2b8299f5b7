#pragma once
// A line the player must read before playing on: the profile was set aside
// as damaged, or cannot be saved this session. A band at the top of the root
// canvas ("Canvas/PlayerNotice", its text "Canvas/PlayerNotice/Text") that
// goes away after kShowSeconds of real time or when tapped.
#include <string>

#include "engine/core/component.h"

namespace app {

class PlayerNotice : public engine::Behaviour {
  public:
    static constexpr float kShowSeconds = 8.0f;  // real time, so a paused game still counts down

    // Puts `text` on the root canvas named "Canvas" of the loaded scene;
    // nothing when there is no such canvas. Returns the notice, or null.
    static PlayerNotice* Show(const std::string& text);

    // Tapped: the player has read it.
    void Dismiss();
    float secondsLeft() const { return secondsLeft_; }

  protected:
    void Update() override;

  private:
    float secondsLeft_ = kShowSeconds;
};

}  // namespace app
