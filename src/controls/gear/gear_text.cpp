/*
 * Copies the tuning table's label into the Text on the same object once, at wake, so a later
 * change of the table does not show here.
 */
#include "controls/gear/gear_text.h"

#include "controls/gear/controls_context.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"

void GearText::Awake() {
    auto* label = GetComponent<engine::Text>();
    if (!label) {
        engine::Log::Error("CONTROLS", "GearText on '{}' has no Text to write to", name());
        return;
    }
    label->text = controls::Remote().gearText;
}
