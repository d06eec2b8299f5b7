/*
 * Turns handler names into taps and on-screen readings for the autoplay bot. Taps and presses go
 * through Reachable, which looks up the control and asks the event system whether it can be
 * tapped, so a missing control and a blocked one both come back as null. The gauge, zone light and
 * wheel highlight are read straight from the scene objects, without that check. Controls are
 * looked up afresh on each call; only a Tile carries a raw object pointer out, good as long as its
 * object lives.
 */
#include "app/autoplay_finger.h"

#include <charconv>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/handler_targets.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_path.h"
#include "race/level_manager.h"

namespace app::autoplay_finger {

namespace {

using engine::EventSystem;
using engine::GameObject;
using engine::HandlerTargets;

std::optional<engine::HandlerArg> ArgOf(std::optional<int> arg) {
    if (!arg) return std::nullopt;
    return engine::HandlerArg(*arg);
}

GameObject* Reachable(std::string_view handler, std::optional<int> arg) {
    engine::UiLookup found = HandlerTargets::Find(handler, ArgOf(arg));
    if (!found) return nullptr;
    if (!EventSystem::Get().CheckTappable(found.object).ok) return nullptr;
    return found.object;
}

bool ActiveAt(std::string_view path) {
    engine::UiLookup found = engine::UiPath::Resolve(path);
    return found && found.object->activeInHierarchy();
}

GameObject* Child(GameObject* go, std::string_view path) {
    if (!go) return nullptr;
    engine::Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// The whole text must be one int: "250" gives 250, while "1,200" stops at the comma, and empty
// text or a number too large for int sets an error. Those all give nullopt.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

bool Shown(std::string_view handler, std::optional<int> arg) {
    return Reachable(handler, arg) != nullptr;
}

bool Tap(std::string_view handler, std::optional<int> arg) {
    GameObject* go = Reachable(handler, arg);
    return go && EventSystem::Get().Tap(go).ok;
}

bool TapObject(GameObject* object) {
    return object && EventSystem::Get().Tap(object).ok;
}

bool Press(std::string_view handler) {
    GameObject* go = Reachable(handler, std::nullopt);
    return go && EventSystem::Get().Press(go).ok;
}

bool Release(std::string_view handler) {
    // Searches all matches instead of using Reachable, because a pedal hidden since its press
    // would fail the tappable check and stay held. Only the first held match is released.
    for (const auto& m : HandlerTargets::FindAll(handler))
        if (EventSystem::Get().Holds(m.object)) return EventSystem::Get().Release(m.object).ok;
    return false;
}

float NeedleRevs() {
    engine::UiLookup found =
        engine::UiPath::Resolve("Canvas/GearPanel/GaugeArea/RevCounter/Gauge/Needle");
    if (!found) return 0.0f;
    // The needle stands at 90 − 180 × fraction degrees.
    float z = found.object->transform()->localEulerAngles().z;
    // Angles above 180 are negative ones wrapped round: 315 becomes -45, which gives (90 + 45) /
    // 180 = 0.75. Left as it is, it would give -1.25.
    if (z > 180.0f) z -= 360.0f;
    return (90.0f - z) / 180.0f;
}

bool ZoneLit() {
    return ActiveAt("Canvas/GearPanel/GaugeArea/RevCounter/Gauge/ZoneLight");
}

bool NitroReady() {
    GameObject* sw = Reachable("GameplayNitroPanel.NitroSwitchHandleEvent", std::nullopt);
    if (!sw) return false;
    const engine::Image* image = sw->GetComponent<engine::Image>();
    if (!image || image->sprite.find("Off") == std::string::npos) return false;  // already on
    // The classic switch: the gauge's needle stands at 90 − 180 × fuel degrees.
    if (GameObject* needle = Child(sw, "Needle")) {
        float z = needle->transform()->localEulerAngles().z;
        if (z > 180.0f) z -= 360.0f;
        // The needle must be more than 3.6 degrees away from 90: at 86 the fraction is about 0.022
        // and counts as fuel, at 87 it is about 0.017 and does not.
        return (90.0f - z) / 180.0f > 0.02f;
    }
    // The new-style switch: the seconds left.
    if (GameObject* label = Child(sw, "NitroText"))
        if (const auto* text = label->GetComponent<engine::Text>()) {
            const float seconds = std::strtof(text->text.c_str(), nullptr);
            return seconds > 0.05f;
        }
    return false;
}

bool WheelSelected(int slot) {
    engine::UiLookup found = HandlerTargets::Find("shiftWheelSlot", engine::HandlerArg(slot));
    if (!found) return false;
    engine::Transform* parent = found.object->transform()->parent();
    if (!parent) return false;
    // The highlight is a sibling named after the control: for a control called "Slot2" it is
    // "Slot2Glow" under the same parent. A missing parent or highlight reads as not selected.
    engine::Transform* glow = parent->Find(found.object->name + "Glow");
    return glow && glow->gameObject()->activeInHierarchy();
}

bool ExplosionShown() {
    // The Pause state is enough by itself, even when neither button can be reached.
    return LevelManager::gameState == GameState::Pause ||
           Shown("ExplodePanel.ExplodePanelContinueHandleEvent") ||
           Shown("ExplodePanel.ExplodePanelNoThanksHandleEvent");
}

bool CloseInterstitial() {
    return Tap("HouseAdPanel.CloseInterstitial");
}

bool DismissRatePrompt() {
    // The second tap is tried only when the first fails, so one call never lands both.
    return Tap("RateUSController.ButtonRateUsLaterClickHandler") ||
           Tap("RateUSController.NoThanks");
}

bool AnswerRewarded(BKResult result) {
    // An interstitial on screen is left alone. Answer gives back an error text, so an empty one
    // means success.
    if (BKAdvertisementManager::Instance().state().showing != HouseAdKind::Rewarded) return false;
    return BKAdvertisementManager::Instance().Answer(result).empty();
}

std::optional<Tile> CheapestAffordableTile(int coins) {
    struct Kind {
        const char* handler;
        bool tileArg;  // bound with arg 0 for the tile (the shop's button has 1)
        const char* name;
    };
    static constexpr Kind kinds[] = {
        {"UpgradePanel.HandleEventClickEngineUpgrade", true, "engine"},
        {"UpgradePanel.HandleEventClickTransmissionUpgrade", false, "gearbox"},
        {"UpgradePanel.HandleEventClickCoolerUpgrade", false, "cooler"},
        {"UpgradePanel.HandleEventClickBrakeUpgrade", false, "brake"},
        {"UpgradePanel.HandleEventClickAccelerationUpgrade", false, "acceleration"},
        {"UpgradePanel.HandleEventClickSpeedOfGearUpgrade", true, "gearspeed"},
        {"UpgradePanel.HandleEventClickNitroUpgrade", true, "nitro"},
    };
    std::optional<Tile> best;
    for (const Kind& k : kinds) {
        GameObject* tile = Reachable(k.handler, k.tileArg ? std::optional<int>(0) : std::nullopt);
        if (!tile) continue;
        GameObject* label = Child(tile, "Cost/Text");
        const auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
        if (!text) continue;
        const std::optional<int> price = Number(text->text);  // "MAX" and "FREE" are no price
        if (!price || *price > coins) continue;
        // Strictly less, so on equal prices the earlier row wins: with 250 coins and prices 300,
        // 250, 250 the second row is returned.
        if (!best || *price < best->price) best = Tile{tile, k.name, *price};
    }
    return best;
}

}  // namespace app::autoplay_finger
