#pragma once
// A label whose text is line `textInteger` of the current language, set on
// its first frame (empty when the line has no text).
#include "engine/core/component.h"

class LocalizedText : public engine::Behaviour {
  public:
    int textInteger = 0;

  protected:
    void Start() override;
};
