#include "race/race_screens.h"

#include <algorithm>

#include "engine/core/app_statics.h"

namespace {

// What the race meets where a scene built no screen: nothing happens.
struct NoScreen final : GearGate,
                        RevCounter,
                        NitroGauge,
                        NitroFinish,
                        LevelEnd,
                        NewCarOffer,
                        ExplosionSmoke,
                        CoinCounter,
                        SoundPlayer,
                        Haptics,
                        UpperPanelView,
                        ChestKeyView,
                        EnvironmentPopupView,
                        BonusTimerView,
                        DragMapView,
                        ChaseView,
                        GearShiftObserver,
                        RacePanel {
    void TutorialSignalFinger(int) override {}
    void ParmakKiller(float) override {}
    void GearTextAnimater(bool) override {}
    void EngineStopFunc() override {}
    void KnobToNeutral() override {}
    void PlaceOnFirstGear() override {}
    // Must not be empty: an empty string means the shift succeeded, and RaceAutomation::Shift
    // returns this text as its answer.
    std::string ShiftTo(int) override { return "shift: there is no gear gate on screen"; }
    void FireActivator(bool) override {}
    void CloseNitro() override {}
    void NitroRaceStart() override {}
    void NitroBurnt(float) override {}
    void NitroStartProperties(float) override {}
    void NitroSlowMotion() override {}
    // Delay below goes through End() instead of calling this directly, so a linked level-end
    // screen is reached even when only the car offer is absent. With neither linked, End() leads
    // back here and the call ends.
    void CompleteWith(bool, float) override {}
    // With no offer built the win still ends on the victory screen.
    void Delay(bool) override { RaceScreens::End().CompleteWith(true, 0.5f); }
    // Callers must handle the missing value; there is no default picture index.
    std::optional<int> BossPictureBase() const override { return std::nullopt; }
    void DestroyExplodeSmoke() override {}
    void CreditLevelReward(int) override {}
    void Play(std::string_view) override {}
    void Vibrate(int) override {}
    void Activater(bool, int) override {}
    void StartKey() override {}
    void ResetShowCount() override {}
    void Hide() override {}
    void StaterProporties() override {}
    void Claim() override {}
    void FleeingCarBuilt(engine::GameObject*) override {}
    void SetChaseClock(int, int) override {}
    void GearRequested(int, int, std::optional<bool>) override {}
    void Activater(bool) override {}
};

// One object serves every interface, which works because NoScreen keeps no data of its own. It is
// created on first use.
NoScreen& None() {
    static NoScreen none;
    return none;
}

// The interface type follows from the link. Returning None() converts NoScreen to that base, so a
// new interface must be added to NoScreen's bases or its accessor will not compile. The link is
// read on each call; a reference kept by the caller would not follow a later change of screen.
template <class I>
I& Or(const ScreenLink<I>& link) {
    if (I* linked = link.get()) return *linked;
    return None();
}

}  // namespace

// Null and repeated pointers are ignored, so a dressing runs once per car or road piece however
// often it is added. The order of adding is the order of running.
void RaceScreens::AddDressing(RaceDressing* dressing) {
    if (dressing && std::find(dressings_.begin(), dressings_.end(), dressing) == dressings_.end())
        dressings_.push_back(dressing);
}

// Removing an unknown pointer changes nothing, and the others keep their order. The dressing is
// not deleted here; it must be removed before it is destroyed, since the list is called through
// later.
void RaceScreens::RemoveDressing(RaceDressing* dressing) {
    dressings_.erase(std::remove(dressings_.begin(), dressings_.end(), dressing), dressings_.end());
}

// Created on first call, so the restart callback and the accessors share the same object whatever
// the order of static initialisation.
RaceScreens& RaceScreens::links() {
    static RaceScreens screens;
    return screens;
}

GearGate& RaceScreens::Gate() {
    return Or(links().gearGate);
}
RevCounter& RaceScreens::Gauge() {
    return Or(links().revCounter);
}
NitroGauge& RaceScreens::Nitro() {
    return Or(links().nitroGauge);
}
NitroFinish& RaceScreens::NitroFinishing() {
    return Or(links().nitroFinish);
}
LevelEnd& RaceScreens::End() {
    return Or(links().levelEnd);
}
NewCarOffer& RaceScreens::NewCar() {
    return Or(links().newCarOffer);
}
ExplosionSmoke& RaceScreens::Smoke() {
    return Or(links().explosionSmoke);
}
CoinCounter& RaceScreens::Coins() {
    return Or(links().coinCounter);
}
SoundPlayer& RaceScreens::Sound() {
    return Or(links().sound);
}
Haptics& RaceScreens::Haptic() {
    return Or(links().haptics);
}
UpperPanelView& RaceScreens::Upper() {
    return Or(links().upperPanel);
}
ChestKeyView& RaceScreens::ChestKeys() {
    return Or(links().chestKeys);
}
EnvironmentPopupView& RaceScreens::EnvironmentPopup() {
    return Or(links().environmentPopup);
}
BonusTimerView& RaceScreens::BonusTimer() {
    return Or(links().bonusTimer);
}
DragMapView& RaceScreens::DragMap() {
    return Or(links().dragMap);
}
ChaseView& RaceScreens::Chase() {
    return Or(links().chase);
}
GearShiftObserver& RaceScreens::ShiftObserver() {
    return Or(links().shiftObserver);
}
RacePanel& RaceScreens::Panel(RacePanelKind kind) {
    return Or(links().panel(kind));
}

void RaceScreens::DressCar(engine::GameObject* car, CarRole role) {
    // The list is walked directly, so a dressing must not add or remove dressings from within
    // DressCar; that could invalidate the loop's iterators.
    for (RaceDressing* d : links().dressings_) d->DressCar(car, role);
}

void RaceScreens::DressRoad(engine::GameObject* road, const content::RoadPiece& piece) {
    for (RaceDressing* d : links().dressings_) d->DressRoad(road, piece);
}

namespace {
// A restart starts without the screens of the previous run.
const bool registered = engine::AppStatics::Register([] { RaceScreens::links() = RaceScreens{}; });
}  // namespace
