/*
 * Turns named input actions into touches on the on-screen controls. BindTo gives the input map one
 * callback per table row and one for NextGear; a key down that finds a control ends in Deliver,
 * which sends it a tap or a press through the event system. Controls pressed by hold actions are
 * remembered in held_ until key up, so both edges of an action must reach the same driver.
 */
#include "app/game_shortcuts.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/event_system.h"
#include "engine/ui/handler_targets.h"
#include "frontend/input_map.h"

namespace app {

namespace {

// Built on first use and empty until SetCurrentGearSlot runs.
std::function<std::optional<int>()>& CurrentSlot() {
    static std::function<std::optional<int>()> currentSlot;
    return currentSlot;
}

Shortcut Slot(const char* action, int gear) {
    return {action, {{"ShiftSlot", gear}}};
}

// The first target with exactly one active control.
engine::GameObject* Resolve(const std::vector<ShortcutTarget>& targets, std::string* why) {
    for (const ShortcutTarget& t : targets) {
        std::optional<engine::HandlerArg> arg;
        // With no argument the search goes by handler name alone; a value, such as gear 3 for
        // ShiftSlot, narrows it to the control bound with that value.
        if (!std::holds_alternative<std::monostate>(t.arg)) arg = t.arg;
        engine::UiLookup found = engine::HandlerTargets::Find(t.handler, arg);
        if (found) return found.object;
        // Each failed target overwrites the reason, so the caller gets the last one.
        if (why) *why = found.error;
    }
    return nullptr;
}

}  // namespace

const std::vector<Shortcut>& GameShortcuts() {
    static const std::vector<Shortcut> table = {
        Slot("Gear1", 1),
        Slot("Gear2", 2),
        Slot("Gear3", 3),
        Slot("Gear4", 4),
        Slot("Gear5", 5),
        Slot("Gear6", 6),
        Slot("Gear7", 7),
        Slot("Gear8", 8),
        Slot("Neutral", 0),
        {"Gas", {{"PedalInputPanel.GasButtonDown", {}}}, true},
        {"Brake",
         {{"PedalInputPanel.BrakeButtonDown", {}}, {"tryBreak.BrakeButtonDown", {}}},
         true},
        {"WheelNormal", {{"shiftWheelSlot", 1}}},
        {"WheelWater", {{"shiftWheelSlot", 2}}},
        {"WheelIce", {{"shiftWheelSlot", 3}}},
        {"Nitro", {{"GameplayNitroPanel.NitroSwitchHandleEvent", {}}}},
    };
    return table;
}

void SetCurrentGearSlot(std::function<std::optional<int>()> currentSlot) {
    CurrentSlot() = std::move(currentSlot);
}

void ShortcutDriver::BindTo(frontend::InputMap& input) {
    // The callbacks hold a reference to a table row, which is static, and a pointer to this
    // driver, which must still exist when an edge arrives.
    for (const Shortcut& s : GameShortcuts())
        input.Bind(s.action, [this, &s](bool pressed) { Deliver(s, pressed); });
    input.Bind("NextGear", [this](bool pressed) { DeliverNextGear(pressed); });
}

bool ShortcutDriver::Deliver(const Shortcut& shortcut, bool pressed) {
    engine::EventSystem& events = engine::EventSystem::Get();
    auto held = std::find_if(held_.begin(), held_.end(),
                             [&](const auto& h) { return h.first == shortcut.action; });
    if (!pressed) {
        // Only a held control is released; a tap happened whole on key down.
        if (held == held_.end()) return false;
        engine::GameObject* control = held->second;
        // Forgotten before the release is sent, so a refused release cannot leave the action held
        // and block its next key down.
        held_.erase(held);
        engine::UiResult r = events.Release(control);
        if (!r.ok) engine::Log::Debug("INPUT", "{} released: {}", shortcut.action, r.error);
        return r.ok;
    }
    if (held != held_.end()) return false;  // a second key of the same action
    std::string why = "nothing bound";
    engine::GameObject* control = Resolve(shortcut.targets, &why);
    if (!control) {
        engine::Log::Debug("INPUT", "{}: {}", shortcut.action, why);
        return false;
    }
    engine::UiResult r = shortcut.hold ? events.Press(control) : events.Tap(control);
    if (!r.ok) {
        engine::Log::Debug("INPUT", "{}: {}", shortcut.action, r.error);
        return false;
    }
    if (shortcut.hold) held_.emplace_back(shortcut.action, control);
    return true;
}

bool ShortcutDriver::DeliverNextGear(bool pressed) {
    if (!pressed) return false;
    if (Resolve({{"ShiftKnob.Go", {}}}, nullptr))
        return Deliver({"NextGear", {{"ShiftKnob.Go", {}}}}, true);
    // Calling an empty std::function throws, so it is tested first.
    const std::optional<int> current = CurrentSlot() ? CurrentSlot()() : std::nullopt;
    if (!current) {
        engine::Log::Debug("INPUT", "NextGear: no gear knob shown");
        return false;
    }
    // From slot 3 this looks for ShiftSlot 4, from neutral (0) for 1. There is no upper limit
    // here: when no control answers to the number, Deliver logs it and returns false. hold stays
    // false, so this is a tap and held_ is untouched.
    return Deliver({"NextGear", {{"ShiftSlot", *current + 1}}}, true);
}

}  // namespace app
