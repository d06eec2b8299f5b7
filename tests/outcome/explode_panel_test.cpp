#include "outcome/explode_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "../support/screen_fakes.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "outcome/engine_explosion.h"
#include "outcome_fixture.h"
#include "race/camera_controller.h"
#include "race/race_automation.h"
#include "race/race_screens.h"
#include "race/vehicle.h"

namespace outcome_test {
namespace {

class ExplodePanelTest : public OutcomeFixture {
  protected:
    // What the panel asks of the race controls. The scene links the real
    // screens when it is built; the spies go in once the race runs and pass
    // every call on.
    struct UpperSpy final : UpperPanelView {
        std::vector<std::pair<std::string, bool>>* calls = nullptr;
        void Activater(bool status, int childIndex) override {
            if (childIndex == 1) calls->emplace_back("upper1", status);
        }
    };
    struct FingerSpy final : GearGate {
        std::vector<std::pair<std::string, bool>>* calls = nullptr;
        GearGate* real = nullptr;
        void TutorialSignalFinger(int gear) override {
            calls->emplace_back("finger", gear == 1);
            real->TutorialSignalFinger(gear);
        }
        void ParmakKiller(float seconds) override { real->ParmakKiller(seconds); }
        void GearTextAnimater(bool up) override { real->GearTextAnimater(up); }
        void EngineStopFunc() override { real->EngineStopFunc(); }
        void KnobToNeutral() override { real->KnobToNeutral(); }
        void PlaceOnFirstGear() override { real->PlaceOnFirstGear(); }
        std::string ShiftTo(int gear) override { return real->ShiftTo(gear); }
    };
    void Spy() {
        RaceScreens& links = RaceScreens::links();
        gearboxSpy.name = "gearbox";
        gearboxSpy.calls = &calls;
        gearboxSpy.real = &RaceScreens::Panel(RacePanelKind::Gearbox);
        gaugeSpy.name = "gauge";
        gaugeSpy.calls = &calls;
        gaugeSpy.real = &RaceScreens::Panel(RacePanelKind::RevCounter);
        links.panel(RacePanelKind::Gearbox).Set(&gearboxSpy);
        links.panel(RacePanelKind::RevCounter).Set(&gaugeSpy);
        upperSpy.calls = &calls;
        links.upperPanel.Set(&upperSpy);
        fingerSpy.calls = &calls;
        fingerSpy.real = &RaceScreens::Gate();
        links.gearGate.Set(&fingerSpy);
    }
    screen_fakes::PanelSpy gearboxSpy, gaugeSpy;
    UpperSpy upperSpy;
    FingerSpy fingerSpy;

    ExplodePanel& Panel() { return *ExplodePanel::instance; }
    Vehicle& Car() { return *Player::instance->vehicle; }

    // Level 3 (a gearbox level with the overheat watch), held in first gear until the timer runs.
    void Overheat() {
        Load(3);
        StartRace();
        Spy();
        ASSERT_EQ(RaceAutomation::Shift(1), "");
        for (int i = 0; i < 600 && !Player::timerControl; ++i) Step(1);
        ASSERT_TRUE(Player::timerControl);
    }
    // Steps until the engine has blown and its panel has come in after the blast (or `limit`
    // frames).
    void StepUntilExploded(int limit = 600) {
        for (int i = 0; i < limit && !(Panel().panelControl && Shown(Panel().frame)); ++i) Step(1);
    }
    bool Shown(engine::GameObject* go) const { return go && go->activeInHierarchy(); }
    int Calls(const char* what, bool value) const {
        int n = 0;
        for (const auto& [w, v] : calls) n += w == what && v == value;
        return n;
    }

    std::vector<std::pair<std::string, bool>> calls;
};

TEST_F(ExplodePanelTest, AFlameWarnsASecondEarlyThenTheEngineBlowsAndTheRacePauses) {
    Overheat();
    const float limit = Player::instance->engineBombTime;
    const float dt = 1.0f / 60.0f;
    while (!Panel().smokeControl) Step(1);
    EXPECT_GT(Panel().timer, limit - 1.0f);
    EXPECT_LE(Panel().timer, limit - 1.0f + dt + 1e-4f);
    ASSERT_NE(Panel().smokePartic.get(), nullptr);
    EXPECT_EQ(Panel().smokePartic->transform()->parent(), Player::instance->transform());
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);

    while (!Panel().panelControl) Step(1);
    EXPECT_GT(Panel().timer, limit);
    EXPECT_LE(Panel().timer, limit + dt + 1e-4f);
    EXPECT_EQ(LevelManager::gameState, GameState::Pause);
    for (engine::GameObject* rival : LevelManager::instance->enemyList)
        EXPECT_TRUE(rival->GetComponent<Vehicle>()->ms_Rigidbody->isKinematic());
    Step(1);
    EXPECT_GT(Car().ms_Rigidbody->velocity().y, 0.5f);  // thrown up
    // The blast plays first (its own tests show it); the panel comes in once it is over.
    ASSERT_NE(EngineExplosion::instance, nullptr);
    EXPECT_TRUE(EngineExplosion::instance->blasting());
    EXPECT_FALSE(Shown(Panel().frame));
    EXPECT_EQ(Calls("gearbox", false), 0);
    StepSeconds(EngineExplosion::kSeconds);
    EXPECT_TRUE(Shown(Panel().frame));
    EXPECT_TRUE(Shown(Panel().countdown));
    EXPECT_TRUE(Shown(Panel().bonusTryAgainButton));
    EXPECT_FALSE(Shown(Panel().tryAgainButton));
    EXPECT_EQ(Calls("gearbox", false), 1);
    EXPECT_EQ(Calls("gauge", false), 1);
    EXPECT_EQ(Calls("upper1", false), 1);
    Step(1);
    // The panel stops the timer, which takes the flame with it.
    EXPECT_FALSE(Player::timerControl);
    EXPECT_EQ(Panel().smokePartic.get(), nullptr);

    StepSeconds(2.5f);
    EXPECT_EQ(Panel().progressText->text, "2");
    EXPECT_NEAR(Panel().progressBar->fillAmount(), 0.5f, 0.01f);
    EXPECT_TRUE(Car().ms_Rigidbody->isKinematic());
    EXPECT_FALSE(Shown(Panel().tryAgainButton));
    StepSeconds(2.6f);
    EXPECT_TRUE(Shown(Panel().tryAgainButton));
    EXPECT_EQ(LevelManager::gameState, GameState::Pause);

    GameManager::SetLevelStatus(1);
    Orvex::DrainRecorded();
    ASSERT_TRUE(Tap("ExplodePanel.ExplodePanelNoThanksHandleEvent").ok);
    EXPECT_EQ(GameManager::LevelStatus(), 0);
    EXPECT_NE(Find(Drain(), "event", "user_tryAgain_noThanks"), nullptr);
    FinishReload();
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);
    EXPECT_EQ(GameManager::Level(), 3);
    EXPECT_FALSE(ExplodePanel::instance->panelControl);
}

TEST_F(ExplodePanelTest, NitroHoldsTheExplosionBackUntilTheFirstFrameWithoutIt) {
    Overheat();
    const float limit = Player::instance->engineBombTime;
    // The car's tank holds as many seconds as the engine lasts, so the burn
    // starts a second into the overheat to outlast the limit.
    StepSeconds(1.0f);
    GameManager::SetNitroPercentage(limit);
    ASSERT_TRUE(Tap("GameplayNitroPanel.NitroSwitchHandleEvent").ok);
    ASSERT_TRUE(Car().isNitroOnline);
    for (int i = 0; i < 60 * 30 && Car().isNitroOnline && Panel().timer < limit + 0.5f; ++i)
        Step(1);
    ASSERT_TRUE(Car().isNitroOnline);
    ASSERT_GE(Panel().timer, limit + 0.5f);
    EXPECT_FALSE(Panel().panelControl);
    EXPECT_FALSE(Panel().smokeControl);  // no warning either
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
    ASSERT_TRUE(Tap("GameplayNitroPanel.NitroSwitchHandleEvent").ok);
    ASSERT_FALSE(Car().isNitroOnline);
    Step(1);
    EXPECT_TRUE(Panel().panelControl);
    EXPECT_EQ(LevelManager::gameState, GameState::Pause);
}

TEST_F(ExplodePanelTest, TheTopGearNeverBlows) {
    Load(3);
    StartRace();
    const int top = Player::TopGear();
    int knob = 0;
    while (LevelManager::gameState == GameState::Normal && Car().currentGear != top) {
        const int want =
            race_test::NextGear(Car(), knob, race_test::ShiftPolicy::AtShiftPoints, top);
        if (want != knob) {
            ASSERT_EQ(RaceAutomation::Shift(want), "");
        }
        knob = want;
        Step(1);
    }
    ASSERT_EQ(Car().currentGear, top);
    // However the timer came to run on, top gear keeps it from the engine.
    Player::timerControl = true;
    const float limit = Player::instance->engineBombTime;
    while (LevelManager::gameState == GameState::Normal && Panel().timer < limit + 1.0f) Step(1);
    EXPECT_GE(Panel().timer, limit + 1.0f);
    EXPECT_FALSE(Panel().panelControl);
    EXPECT_FALSE(Panel().smokeControl);
}

TEST_F(ExplodePanelTest, ReleasingTheRevsClearsTheTimerAndTheFlame) {
    Overheat();
    while (!Panel().smokeControl) Step(1);
    ASSERT_EQ(RaceAutomation::Shift(0), "");  // off the throttle: the revs fall in neutral
    for (int i = 0; i < 120 && Player::timerControl; ++i) Step(1);
    ASSERT_FALSE(Player::timerControl);
    Step(1);
    EXPECT_EQ(Panel().timer, 0.0f);
    EXPECT_FALSE(Panel().smokeControl);
    EXPECT_EQ(Panel().smokePartic.get(), nullptr);
    EXPECT_FALSE(Panel().panelControl);

    // The finish takes a flame that is still burning.
    Overheat();
    while (!Panel().smokeControl) Step(1);
    ASSERT_NE(Panel().smokePartic.get(), nullptr);
    RaceScreens::Smoke().DestroyExplodeSmoke();
    EXPECT_EQ(Panel().smokePartic.get(), nullptr);
}

// The player car's timer switch outlives the scene: a race left with it on
// (won at high revs, or retried from the panel) must start the next at zero.
TEST_F(ExplodePanelTest, TheNextRaceStartsWithoutTheLastOnesOverheat) {
    Overheat();
    StepSeconds(3.0f);
    ASSERT_TRUE(Player::timerControl);
    Load(3);
    EXPECT_FALSE(Player::timerControl);
    StepSeconds(6.0f);  // the start screen, as long as the player likes
    StartRace();
    ASSERT_EQ(RaceAutomation::Shift(1), "");
    StepSeconds(1.0f);
    EXPECT_FALSE(Panel().panelControl);
    EXPECT_LT(Panel().timer, 1.0f);
}

TEST_F(ExplodePanelTest, AContinueRestartsTheRaceInNeutral) {
    Overheat();
    StepUntilExploded();
    ASSERT_TRUE(Panel().panelControl);
    StepSeconds(1.5f);
    Orvex::DrainRecorded();
    calls.clear();
    ASSERT_TRUE(Tap("ExplodePanel.ExplodePanelContinueHandleEvent").ok);
    EXPECT_NE(Find(Drain(), "event", "user_continue_ads_speed_up"), nullptr);
    ASSERT_TRUE(AdOnScreen());
    AnswerAd(BKRewardedAdResult::Finished);
    StepSeconds(0.1f);
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
    EXPECT_EQ(Car().currentGear, 0);
    EXPECT_FALSE(Car().theEngineIsRunning);
    EXPECT_FALSE(Car().ms_Rigidbody->isKinematic());
    EXPECT_EQ(Car().ms_Rigidbody->collisionDetectionMode(),
              engine::CollisionDetectionMode::Discrete);
    for (engine::GameObject* rival : LevelManager::instance->enemyList)
        EXPECT_FALSE(rival->GetComponent<Vehicle>()->ms_Rigidbody->isKinematic());
    EXPECT_FALSE(Panel().panelControl);
    EXPECT_FALSE(Shown(Panel().frame));
    EXPECT_FALSE(Shown(Panel().bonusTryAgainButton));
    EXPECT_FLOAT_EQ(Panel().panelTimer, ExplodePanel::kPanelSeconds);
    EXPECT_EQ(Calls("gearbox", true), 1);
    EXPECT_EQ(Calls("gauge", true), 1);
    EXPECT_EQ(Calls("upper1", true), 1);
    EXPECT_EQ(Calls("finger", true), 0);
    StepSeconds(0.5f);
    EXPECT_EQ(Calls("finger", true), 1);  // half a second later, on first gear

    // The first shift drives on; the engine can blow again.
    ASSERT_EQ(RaceAutomation::Shift(1), "");
    StepSeconds(0.1f);
    EXPECT_EQ(Car().currentGear, 1);
    EXPECT_TRUE(Car().theEngineIsRunning);
    StepUntilExploded(60 * 12);
    EXPECT_TRUE(Panel().panelControl);
}

// The car is pinned a second after it blows; a continue that comes sooner
// must still leave it free to drive.
TEST_F(ExplodePanelTest, AContinueWithinTheFirstSecondLeavesTheCarFree) {
    Overheat();
    StepUntilExploded();
    ASSERT_TRUE(Panel().panelControl);
    ASSERT_TRUE(Tap("ExplodePanel.ExplodePanelContinueHandleEvent").ok);
    AnswerAd(BKRewardedAdResult::Finished);
    ASSERT_EQ(LevelManager::gameState, GameState::Normal);
    ASSERT_EQ(RaceAutomation::Shift(1), "");
    const float z = Player::instance->transform()->position().z;
    StepSeconds(2.0f);
    EXPECT_FALSE(Car().ms_Rigidbody->isKinematic());
    EXPECT_GT(Player::instance->transform()->position().z, z + 2.0f);
}

// However the blast left it, the continued car drives straight down its own lane.
TEST_F(ExplodePanelTest, AContinuedCarComesDownStraightOnItsLane) {
    Overheat();
    StepUntilExploded();
    StepSeconds(1.5f);  // thrown and pinned where it was
    Player* p = Player::instance;
    // The worst a landing can do: a few degrees of yaw and half a metre aside.
    const engine::Vector3 pinned = p->transform()->position() + engine::Vector3{0.5f, 0.0f, 0.0f};
    Car().ms_Rigidbody->SetPosition(pinned);
    Car().ms_Rigidbody->SetRotation(engine::Quaternion::Euler({0.0f, 4.0f, 0.0f}));
    ASSERT_TRUE(Tap("ExplodePanel.ExplodePanelContinueHandleEvent").ok);
    AnswerAd(BKRewardedAdResult::Finished);
    ASSERT_EQ(RaceAutomation::Shift(1), "");
    StepSeconds(6.0f);
    EXPECT_NEAR(p->transform()->position().x, p->laneX, 0.3f);
    EXPECT_GT(p->transform()->position().z, pinned.z + 20.0f);
}

// With no ad to show, the continue is not on offer; once one is ready it is.
TEST_F(ExplodePanelTest, TheContinueWaitsForARewardedAd) {
    Overheat();
    BKAdvertisementManager::Instance().SetFill(false, std::nullopt, std::nullopt);
    StepUntilExploded();
    ASSERT_TRUE(Panel().panelControl);
    Orvex::DrainRecorded();
    const engine::UiResult refused = Tap("ExplodePanel.ExplodePanelContinueHandleEvent");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("not interactable"), std::string::npos) << refused.error;
    EXPECT_EQ(Find(Drain(), "event", "rw_CONTINUE_tapped"), nullptr);
    EXPECT_TRUE(Panel().panelControl);

    BKAdvertisementManager::Instance().SetFill(true, std::nullopt, std::nullopt);
    Step(1);
    ASSERT_TRUE(Tap("ExplodePanel.ExplodePanelContinueHandleEvent").ok);
    EXPECT_TRUE(AdOnScreen());
}

TEST_F(ExplodePanelTest, AContinueAdThatIsNotWatchedRetriesTheLevel) {
    for (BKRewardedAdResult result : {BKRewardedAdResult::Skipped, BKRewardedAdResult::Failed}) {
        Overheat();
        StepUntilExploded();
        ASSERT_TRUE(Panel().panelControl);
        GameManager::SetLevelStatus(1);
        ASSERT_TRUE(Tap("ExplodePanel.ExplodePanelContinueHandleEvent").ok);
        Orvex::DrainRecorded();
        // The answer arrives a frame later; the reload it asks for ends that frame.
        ASSERT_EQ(BKAdvertisementManager::Instance().Answer(result), "");
        Step(1);
        EXPECT_NE(Find(Drain(), "event", "user_tryAgain_noThanks"), nullptr);
        EXPECT_EQ(GameManager::LevelStatus(), 0);
        Step(1);
        EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart) << static_cast<int>(result);
        EXPECT_FALSE(ExplodePanel::instance->panelControl);
    }
}

// The engine goes up before the player is asked anything: the fireball, its
// smoke and sparks, the flash over the picture, the shake and the bang come
// first (the camera turning onto the car), the panel and its countdown only
// once the blast is over; a continue turns the camera back onto the race.
TEST_F(ExplodePanelTest, TheBlastPlaysFirstAndThePanelComesInAfterIt) {
    Overheat();
    screen_fakes::Sounds sounds;
    screen_fakes::Scoped<SoundPlayer> scoped(RaceScreens::links().sound, sounds);
    CameraController* cam = CameraController::instance;
    ASSERT_NE(cam, nullptr);
    int frame = 0, blastFrame = -1, panelFrame = -1;
    float largestJolt = 0.0f;
    for (; frame < 60 * 12 && panelFrame < 0; ++frame) {
        Step(1);
        if (blastFrame < 0 && Panel().panelControl) {
            blastFrame = frame;
            // The frame the engine blows: every part of the blast is under way, the panel is not.
            const EngineExplosion& blast = *EngineExplosion::instance;
            EXPECT_TRUE(blast.blasting());
            ASSERT_NE(blast.effect(), nullptr);
            const engine::Vector3 at = blast.effect()->transform()->position();
            EXPECT_NEAR(at.z, Player::instance->transform()->position().z, 2.0f);
            ASSERT_NE(blast.flash, nullptr);
            EXPECT_TRUE(blast.flash->gameObject()->activeInHierarchy());
            EXPECT_GT(blast.flash->color.a, 0.9f);
            EXPECT_EQ(
                std::count(sounds.played.begin(), sounds.played.end(), EngineExplosion::kSound), 1);
        }
        if (blastFrame >= 0 && frame == blastFrame + 1) {
            // A frame on, each part has thrown out its first burst.
            for (const char* part : {EngineExplosion::kFireballName, EngineExplosion::kSmokeName,
                                     EngineExplosion::kSparksName}) {
                engine::Transform* t = EngineExplosion::instance->effect()->transform()->Find(part);
                ASSERT_NE(t, nullptr) << part;
                EXPECT_GT(t->gameObject()->GetComponent<engine::ParticleSystem>()->particleCount(),
                          10)
                    << part;
            }
        }
        if (blastFrame >= 0) {
            largestJolt = std::max(largestJolt, cam->jolt().magnitude());
            if (!Shown(Panel().frame))
                EXPECT_FLOAT_EQ(Panel().panelTimer, ExplodePanel::kPanelSeconds);
        }
        if (Shown(Panel().frame)) panelFrame = frame;
    }
    ASSERT_GE(blastFrame, 0) << "the engine never blew";
    ASSERT_GT(panelFrame, blastFrame) << "the panel never came in";
    EXPECT_NEAR((panelFrame - blastFrame) / 60.0f, EngineExplosion::kSeconds, 2.0f / 60.0f);
    EXPECT_GT(largestJolt, 0.1f) << "the camera did not shake";
    // Over by the time the panel is in: no flash, no shake; the countdown runs from here.
    EXPECT_FALSE(EngineExplosion::instance->blasting());
    EXPECT_FALSE(EngineExplosion::instance->flash->gameObject()->activeInHierarchy());
    EXPECT_EQ(cam->jolt(), engine::Vector3{});
    // The camera has turned onto the car for the blast.
    EXPECT_EQ(cam->followCam->aimOffset, engine::Vector3{});
    EXPECT_FLOAT_EQ(cam->followCam->lens.fieldOfView, cam->cameraFieldOfViews[0]);
    StepSeconds(1.0f);
    EXPECT_NEAR(Panel().panelTimer, ExplodePanel::kPanelSeconds - 1.0f, 0.05f);
    // A continue turns it back onto the race.
    ASSERT_TRUE(Tap("ExplodePanel.ExplodePanelContinueHandleEvent").ok);
    AnswerAd(BKRewardedAdResult::Finished);
    StepSeconds(0.4f);
    EXPECT_EQ(cam->followCam->aimOffset, cam->cameraAimOffsets[1]);
    EXPECT_FLOAT_EQ(cam->followCam->lens.fieldOfView, cam->cameraFieldOfViews[1]);
}

}  // namespace
}  // namespace outcome_test
