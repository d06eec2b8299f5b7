#pragma once
// A label whose text is line `textInteger` of the current language, set on
// its first frame (empty when the line has no text). A label that starts
// hidden has its first frame when first shown; by then its screen may have
// written it ("COLLECT" for "NEXT"), and a label its screen wrote keeps it.
#include <string>

#include "engine/core/component.h"

class LocalizedText : public engine::Behaviour {
  public:
    int textInteger = 0;
    // The text the scene put on the label with this component; empty: always write.
    std::string placedText;

  protected:
    void Start() override;
};
