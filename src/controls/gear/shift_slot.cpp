/*
 * Passes a tap to the knob on screen; with no knob, the tap is logged and dropped.
 */
#include "controls/gear/shift_slot.h"

#include "controls/gear/shift_knob.h"
#include "engine/core/log.h"

void ShiftSlot::Press() {
    if (!ShiftKnob::instance) {
        engine::Log::Warning("CONTROLS", "slot {} tapped with no gear knob on screen", index);
        return;
    }
    ShiftKnob::instance->SlotPressed(*this);
}
