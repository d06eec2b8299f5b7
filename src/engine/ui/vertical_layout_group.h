#pragma once
#include "engine/ui/horizontal_or_vertical_layout_group.h"

namespace engine {

// Children top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
