#pragma once
// Calls the race makes into screens that later parts of the game bring (the
// gear knob, the nitro panel, the level-end and cash panels, the explosion
// panel, sounds and haptics). Each hook is empty until its screen sets it;
// the race then skips that step and says so in the log (Debug), except the
// level-end steps, which are logged as Info because a race ends without them.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace content {
struct RoadPiece;
}
namespace engine {
class GameObject;
}
enum class CarRole;

struct RaceHooks {
    // ---- gear knob and rev counter ----
    std::function<void(int gear)> hintFinger;           // show the hint finger on a gear slot
    std::function<void(float seconds)> killHintFinger;  // fade the hint finger out
    std::function<void(bool up)> gearTextAnimater;      // flash the gear-up / gear-down hint text
    std::function<void()> engineStopText;               // show the engine-stopped text
    std::function<void()> knobToNeutral;                // move the knob to its starting slot
    std::function<void()> knobOnFirstGear;  // trap hit: knob on first gear at once, no travel
    std::function<void(bool on)> gaugeFire;             // the rev counter's over-rev glow
    // The bots' shift through the knob on screen: empty on success, else why not.
    std::function<std::string(int gear)> knobShift;
    // ---- the control panels a level shows (start button) and hides (finish) ----
    std::function<void(bool status)> gearboxActivater;     // the gear gate and its buttons
    std::function<void(bool status)> gaugeActivater;       // the rev counter
    std::function<void(bool status)> pedalsActivator;      // the gas and brake pedals
    std::function<void(bool status)> wheelPanelActivator;  // the wheel selector
    std::function<void(bool status)> nitroActivator;       // the nitro switch
    std::function<void(bool status)> upgradePanelActivator;  // the upgrade tiles of the start screen
    // ---- nitro ----
    std::function<void()> closeNitro;       // close the nitro if it is firing
    std::function<void()> nitroRaceStart;   // stop the refill countdown, show the switch
    std::function<void(float seconds)> nitroFuelBar;  // nitro burnt `seconds` this step: count, refresh
    std::function<void(float nitroSeconds)> nitroStartProperties;  // the car's tank size changed
    std::function<void()> nitroSlowMotion;  // the slow motion after a win
    // ---- finish ----
    // Hide the finish's other in-race widgets: upper-panel element 1 and the
    // bonus timer (the control panels have their own hooks above).
    std::function<void()> hideRaceControls;
    std::function<void(bool victory, float delaySeconds)> completeWith;  // the level-end screen
    std::function<void(int coins)> setCoin;  // the cash panel's reward count-up
    std::function<void()> newCarCheck;       // the car-offer sequence after a win
    std::function<void()> destroyExplodeSmoke;
    std::function<void()> resetEnvironmentPopup;
    std::function<void()> chestKeyPicked;  // the chest-key counter and its animation
    // The top bar's child element `childIndex` shown or hidden (the explosion panel hides 1).
    std::function<void(bool status, int childIndex)> upperPanelActivater;
    // ---- sounds and haptics ----
    std::function<void(const std::string& sound)> playSound;
    std::function<void(int milliseconds)> vibrate;

    // ---- parts later screens add to what the race builds ----
    // Each runs on every car (after its drive model is initialised) or road
    // piece (after its markers are placed) the race builds. A scene builder
    // adds them under a name; adding a name again replaces that decorator.
    using CarDecorator = std::function<void(engine::GameObject* car, CarRole role)>;
    using RoadDecorator =
        std::function<void(engine::GameObject* road, const content::RoadPiece& piece)>;
    void AddCarDecorator(std::string name, CarDecorator decorator);
    void AddRoadDecorator(std::string name, RoadDecorator decorator);
    void DecorateCar(engine::GameObject* car, CarRole role) const;
    void DecorateRoad(engine::GameObject* road, const content::RoadPiece& piece) const;

    static RaceHooks& instance();

  private:
    std::vector<std::pair<std::string, CarDecorator>> carDecorators_;
    std::vector<std::pair<std::string, RoadDecorator>> roadDecorators_;
};

// Calls `hook` when its screen has set it; otherwise logs (Debug) the step skipped.
template <class Hook, class... Args>
void CallRaceHook(const Hook& hook, std::string_view module, std::string_view step,
                  Args&&... args) {
    if (hook)
        hook(std::forward<Args>(args)...);
    else
        engine::Log::Debug(module, "{}: no screen for it yet, skipped", step);
}
