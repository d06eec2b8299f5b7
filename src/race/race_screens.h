#pragma once
// The screens above the race, as the race calls them. The race owns these
// small interfaces (race/screens/); the gear gate, the panels, the level-end
// screens and the sound player implement them, and the scene wiring in
// src/scenes/ links each implementation here when it builds the scene. An
// unlinked screen (a test that builds only the race) answers with a panel
// that does nothing, so race code never checks.
#include <array>
#include <vector>

#include "race/screens/chase_view.h"
#include "race/screens/coin_counter.h"
#include "race/screens/gear_gate.h"
#include "race/screens/gear_shift_observer.h"
#include "race/screens/level_end.h"
#include "race/screens/new_car_offer.h"
#include "race/screens/nitro_gauge.h"
#include "race/screens/race_dressing.h"
#include "race/screens/race_panel.h"
#include "race/screens/race_widgets.h"
#include "race/screens/rev_counter.h"
#include "race/screens/screen_link.h"
#include "race/screens/sound_player.h"

class RaceScreens {
  public:
    ScreenLink<GearGate> gearGate;
    ScreenLink<RevCounter> revCounter;
    ScreenLink<NitroGauge> nitroGauge;
    ScreenLink<NitroFinish> nitroFinish;
    ScreenLink<LevelEnd> levelEnd;
    ScreenLink<NewCarOffer> newCarOffer;
    ScreenLink<ExplosionSmoke> explosionSmoke;
    ScreenLink<CoinCounter> coinCounter;
    ScreenLink<SoundPlayer> sound;
    ScreenLink<Haptics> haptics;
    ScreenLink<UpperPanelView> upperPanel;
    ScreenLink<ChestKeyView> chestKeys;
    ScreenLink<EnvironmentPopupView> environmentPopup;
    ScreenLink<BonusTimerView> bonusTimer;
    ScreenLink<DragMapView> dragMap;
    ScreenLink<ChaseView> chase;
    ScreenLink<GearShiftObserver> shiftObserver;
    std::array<ScreenLink<RacePanel>, static_cast<int>(RacePanelKind::Count)> panels;

    // Dressings run in the order they were added; adding one again is a no-op.
    void AddDressing(RaceDressing* dressing);
    void RemoveDressing(RaceDressing* dressing);
    const std::vector<RaceDressing*>& dressings() const { return dressings_; }

    ScreenLink<RacePanel>& panel(RacePanelKind kind) { return panels[static_cast<int>(kind)]; }

    // The links of this run of the application (a restart clears them).
    static RaceScreens& links();

    // The linked screen, or one that does nothing.
    static GearGate& Gate();
    static RevCounter& Gauge();
    static NitroGauge& Nitro();
    static NitroFinish& NitroFinishing();
    static LevelEnd& End();
    static NewCarOffer& NewCar();
    static ExplosionSmoke& Smoke();
    static CoinCounter& Coins();
    static SoundPlayer& Sound();
    static Haptics& Haptic();
    static UpperPanelView& Upper();
    static ChestKeyView& ChestKeys();
    static EnvironmentPopupView& EnvironmentPopup();
    static BonusTimerView& BonusTimer();
    static DragMapView& DragMap();
    static ChaseView& Chase();
    static GearShiftObserver& ShiftObserver();
    static RacePanel& Panel(RacePanelKind kind);
    // Shows or hides the panel of `kind`, if the scene has one.
    static void Activate(RacePanelKind kind, bool status) { Panel(kind).Activater(status); }

    // Every dressing, on a car or a road piece the race has just built.
    static void DressCar(engine::GameObject* car, CarRole role);
    static void DressRoad(engine::GameObject* road, const content::RoadPiece& piece);

  private:
    std::vector<RaceDressing*> dressings_;
};
