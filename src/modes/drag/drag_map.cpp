/*
 * Enabling the map repaints its markers from the current drag level: at level 3, markers 1 and 2
 * turn green, 3 checkered, the rest untouched.
 */
#include "modes/drag/drag_map.h"

#include "core/game_manager.h"
#include "engine/ui/image.h"

void DragMap::OnEnable() {
    MarkFor(GameManager::DragLevel());
}

void DragMap::MarkFor(int dragLevel) {
    for (int k = 1; k <= static_cast<int>(markers.size()); ++k) {
        engine::Image* marker = markers[k - 1];
        // Set before the null check, so unwired slots are counted too.
        levelcomplete = k;
        if (!marker) continue;
        if (k == dragLevel)
            marker->sprite = kNextSprite;
        else if (k < dragLevel)
            marker->sprite = kWonSprite;
    }
}
