/*
 * Places the brake button's hint once at start, through tryBreak's layout helpers. With the remote
 * switch on it goes to a fixed spot measured from the canvas top centre; otherwise it goes to this
 * object's own position.
 */
#include "controls/pedals/try_break_braktutorial.h"

#include "controls/pedals/try_break.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "race/car_context.h"

void braktutorial::Awake() {
    gearBreakSystemActive = CarRemote().gearBreakSystemActive;
}

void braktutorial::Start() {
    auto* own = GetComponent<engine::RectTransform>();
    auto* hint = Tutorial ? Tutorial->GetComponent<engine::RectTransform>() : nullptr;
    if (!own || !hint) return;
    tryBreak::PlacePair(
        hint, nullptr,
        gearBreakSystemActive ? tryBreak::FromCanvasTop(*own, kHintSpot) : own->position());
}
