#pragma once
// The minimal layout of the nitro switch (remote `minimalNitroactivation`):
// one bottle picture instead of the switch art, with the switch's labels
// moved around it. Applied once, on the first frame.
#include "engine/core/component.h"

namespace engine {
class Image;
}

class MinimalNitro : public engine::Behaviour {
  public:
    engine::Image* NitroMain = nullptr;      // the switch's main image
    engine::Image* NitroFull = nullptr;      // the full-tank glow, off in this layout
    engine::Image* NitroProgress = nullptr;  // the fill bar, off in this layout

  protected:
    void Start() override;
};
