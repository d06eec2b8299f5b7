#pragma once
#include "engine/core/component.h"

namespace engine {

// The camera's motion-blur effect: state only, which the front end applies
// while `active` (the game switches it on while nitro burns).
class MotionBlur : public Component {
  public:
    bool active = false;
    float intensity = 0.5f;  // 0 none .. 1 strongest
};

}  // namespace engine
