#pragma once
// What the autoplay bot can do and see: a finger on the controls it finds by
// their handler (through the event system, with its checks that a player
// could reach them), and the few things on screen it reads.
#include <optional>
#include <string>
#include <string_view>

#include "publisher/bk_advertisement_manager.h"

namespace engine {
class GameObject;
}

namespace app {

using BKResult = BKRewardedAdResult;

namespace autoplay_finger {

// The one control bound to `handler` (and `arg`) is on screen and can be tapped.
bool Shown(std::string_view handler, std::optional<int> arg = std::nullopt);
// Down and up on it; false when it is not there or refuses the tap.
bool Tap(std::string_view handler, std::optional<int> arg = std::nullopt);
bool TapObject(engine::GameObject* object);
// Held controls (the pedals): down, and up again (also when hidden since).
bool Press(std::string_view handler);
bool Release(std::string_view handler);

// The engine-speed fraction the rev counter's needle points at (0 at rest, 1 at full).
float NeedleRevs();
// The rev counter's green zone is lit.
bool ZoneLit();
// The nitro switch is on screen, off, with fuel in its gauge.
bool NitroReady();
// The wheel slot `slot` (1 road, 2 water, 3 ice) has its highlight on.
bool WheelSelected(int slot);
// The engine-explosion panel is up.
bool ExplosionShown();
// Closes a full-screen interstitial if one is up; true when it did.
bool CloseInterstitial();
// Answers the rate prompt "later" (or "no thanks" where that replaces it) if it is up;
// true when it did.
bool DismissRatePrompt();
// Ends the rewarded ad on screen with `result`; false when none is up yet.
bool AnswerRewarded(BKResult result);

// An upgrade tile of the start screen and its price as its caption shows it.
struct Tile {
    engine::GameObject* object = nullptr;
    std::string name;  // engine, gearbox, cooler, brake, acceleration, gearspeed, nitro
    int price = 0;
};
// The cheapest tile that can be tapped and whose price is at most `coins`.
std::optional<Tile> CheapestAffordableTile(int coins);

}  // namespace autoplay_finger
}  // namespace app
