#pragma once
// Children in one row (horizontal) or one column (vertical), in sibling order,
// `spacing` apart. A controlled axis is sized by the group: along the row the
// children share the free length equally, across it each takes the full inner
// length. An axis the group does not control keeps each child's own size, and
// childAlignment places the row (and each child across it) when they do not
// fill the inner rectangle.
#include "engine/ui/layout_group.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0.0f;  // canvas units between neighbours
    bool childControlWidth = false;
    bool childControlHeight = false;

    void Arrange(Vector2 size) override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    bool vertical_;
};

}  // namespace engine
