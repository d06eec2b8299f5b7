#pragma once
// Small stand-ins for the screens the race calls, linked for one scope.
// A spy passes each call on to the screen that was linked before it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "race/race_screens.h"

namespace screen_fakes {

// Links `fake` in place of what `link` held, and puts that back at the end of the scope.
template <class Interface>
class Scoped {
  public:
    template <class Fake>
    Scoped(ScreenLink<Interface>& link, Fake& fake) : link_(link), previous_(link.get()) {
        link.Set(&fake);
    }
    ~Scoped() { link_.template Set<Interface>(previous_); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;
    Interface* previous() const { return previous_; }

  private:
    ScreenLink<Interface>& link_;
    Interface* previous_;
};

struct Sounds final : SoundPlayer {
    std::vector<std::string> played;
    void Play(std::string_view clip) override { played.emplace_back(clip); }
};

struct CoinCounterFake final : CoinCounter {
    std::vector<int> credited;
    void CreditLevelReward(int coins) override { credited.push_back(coins); }
};

struct ShiftLog final : GearShiftObserver {
    struct Request {
        int from, to;
        std::optional<bool> green;
    };
    std::vector<Request> requests;
    void GearRequested(int from, int to, std::optional<bool> green) override {
        requests.push_back({from, to, green});
    }
};

// Records what the race asks of the gate; passes it on to `real` when there is one.
struct GateSpy final : GearGate {
    GearGate* real = nullptr;
    std::vector<int> fingers;        // TutorialSignalFinger's gears
    std::vector<float> fingerKills;  // ParmakKiller's fade times
    int firstGearSnaps = 0;
    int toNeutral = 0;
    std::vector<int> shifts;
    void TutorialSignalFinger(int gear) override {
        fingers.push_back(gear);
        if (real) real->TutorialSignalFinger(gear);
    }
    void ParmakKiller(float seconds) override {
        fingerKills.push_back(seconds);
        if (real) real->ParmakKiller(seconds);
    }
    void GearTextAnimater(bool up) override {
        if (real) real->GearTextAnimater(up);
    }
    void EngineStopFunc() override {
        if (real) real->EngineStopFunc();
    }
    void KnobToNeutral() override {
        ++toNeutral;
        if (real) real->KnobToNeutral();
    }
    void PlaceOnFirstGear() override {
        ++firstGearSnaps;
        if (real) real->PlaceOnFirstGear();
    }
    std::string ShiftTo(int gear) override {
        shifts.push_back(gear);
        return real ? real->ShiftTo(gear) : "";
    }
};

// Records each show / hide as (name, status); passes it on to `real`.
struct PanelSpy final : RacePanel {
    std::string name;
    std::vector<std::pair<std::string, bool>>* calls = nullptr;
    RacePanel* real = nullptr;
    void Activater(bool status) override {
        if (calls) calls->emplace_back(name, status);
        if (real) real->Activater(status);
    }
};

struct UpperPanelSpy final : UpperPanelView {
    std::vector<std::pair<int, bool>> calls;  // (child index, status)
    void Activater(bool status, int childIndex) override { calls.emplace_back(childIndex, status); }
};

}  // namespace screen_fakes
