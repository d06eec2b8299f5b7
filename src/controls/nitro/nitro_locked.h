#pragma once
// The locked-nitro icon in the minimal layout (remote `minimalNitroactivation`):
// the locked bottle picture in the switch's place. Applied once, on the first frame.
#include "engine/core/component.h"

namespace engine {
class Image;
}

class NitroLocked : public engine::Behaviour {
  public:
    engine::Image* NitroLock = nullptr;

  protected:
    void Start() override;
};
