#include "controls/hazards/event_crash_spike.h"

#include <array>
#include <utility>

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "publisher/orvex.h"
#include "race/race_screens.h"
#include "race/vehicle.h"

namespace {

// Trap object names and the crash each one reports.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kCrashEvents = {{
    {"Spike_small", "spike_crashed"},
    {"Spike_small (1)", "spike_crashed"},
    {"Spike_med", "spike_crashed"},
    {"Spike_big", "spike_crashed"},
    {"Axe Trap", "axe_crashed"},
    {"Axe Trap (1)", "axe_crashed"},
    {"Wrecking Ball(c)", "wreckingball_crashed"},
    {"Wrecking Ball(c) (1)", "wreckingball_crashed"},
    {"Road Blockade", "barrier_crashed"},
    {"Road Blockade (1)", "barrier_crashed"},
    {"Road Blockade (3)", "barrier_crashed"},
    {"Press MAchine(c)", "press_crashed"},
    {"Press MAchine(c) (1)", "press_crashed"},
}};

}  // namespace

void EventCrashSpike::Awake() {
    if (!vehicle) vehicle = GetComponent<Vehicle>();
}

std::string_view EventCrashSpike::CrashEventOf(std::string_view trapName) {
    for (const auto& [name, event] : kCrashEvents)
        if (name == trapName) return event;
    return {};
}

void EventCrashSpike::OnTriggerEnter(engine::Collider* other) {
    if (!other || !vehicle || !other->gameObject()->CompareTag("Traps")) return;
    vehicle->PlayerTrapDamage();
    const int level = GameManager::Level();
    Orvex::Event("trap_crashed", level);
    // The respawn left the car in first gear; a knob on screen must show it without travelling
    // there (a travelled shift would report a gear change the player never made).
    if (!vehicle->autoGearForPlayer) RaceScreens::Gate().PlaceOnFirstGear();
    const std::string_view event = CrashEventOf(other->gameObject()->name);
    if (!event.empty()) Orvex::Event(event, level);
}
