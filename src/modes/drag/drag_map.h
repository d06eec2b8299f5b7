#pragma once
// The drag progress map: one marker per drag level, the next race checkered
// and the races already won green; the others keep their scene picture.
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Image;
}

class DragMap : public engine::Behaviour {
  public:
    static constexpr const char* kNextSprite = "Other/Drag_Mode_UI_Checkered_Circle";
    static constexpr const char* kWonSprite = "Other/Drag_Mode_UI_Green_Circle";

    std::vector<engine::Image*> markers;  // drag levels 1..10 in order
    int levelcomplete = 0;                // the marker last visited (1-based), 0 before any

    // Marks the markers for drag level `dragLevel`.
    void MarkFor(int dragLevel);

  protected:
    // Every time the map is shown: the drag level moves on between showings.
    void OnEnable() override;
};
