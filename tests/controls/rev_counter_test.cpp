// The rev counter (needle, read-out, over-rev glow) and its green zone.
#include <cmath>
#include <string>

#include "controls/gear/devirinator.h"
#include "controls/gear/indicatorcontroller.h"
#include "core/game_manager.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "gear_fixture.h"
#include "race/level_manager.h"
#include "race/race_modes.h"
#include "race/race_screens.h"

namespace controls_test {
namespace {

using RevCounterTest = GearFixture;

TEST_F(RevCounterTest, TheNeedleFollowsTheCarsEngineSpeed) {
    Remote(R"({"first_gear_auto": false})");
    StartRace(3);
    EXPECT_TRUE(Player::needleDrivenByGauge);
    Devirinator& rev = *Devirinator::instance;
    EXPECT_TRUE(rev.gauge->activeInHierarchy());
    ShiftAndSettle(1);
    StepSeconds(3.0f);  // first gear, accelerating
    Player& car = *Player::instance;
    const float angle = rev.ibre->transform()->localEulerAngles().z;
    // The needle rests at 90 degrees and turns through 180 as devir goes from 0 to 1, so devir
    // 0.75 expects -45. The same position may read back as 315; adding 720 and taking the
    // remainder removes whole turns: 315 + 45 + 720 = 1080, which leaves 0.
    const float expected = 90.0f - 180.0f * car.devir;
    EXPECT_NEAR(std::fmod(angle - expected + 720.0f, 360.0f), 0.0f, 0.5f);
    EXPECT_GT(car.devir, 0.05f) << "the car should be revving in first gear";
    // The read-out drops the fraction and does not round: 57.9 shows as 57.
    EXPECT_EQ(rev.kmhText->text, std::to_string(static_cast<int>(Car().KMh)));
}

TEST_F(RevCounterTest, TheGaugeIsHiddenUntilTheStartAndAfterTheFinish) {
    Load(3);
    Devirinator& rev = *Devirinator::instance;
    EXPECT_FALSE(rev.gauge->activeInHierarchy());
    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    EXPECT_TRUE(rev.gauge->activeInHierarchy());
    RaceScreens::Activate(RacePanelKind::RevCounter, false);
    EXPECT_FALSE(rev.gauge->activeInHierarchy());
}

TEST_F(RevCounterTest, TheGlowFadesInOnceAndOutToHidden) {
    Remote(R"({"first_gear_auto": false})");
    Start(3);
    Devirinator& rev = *Devirinator::instance;
    pulses.clear();
    for (int i = 0; i < 30; ++i) {  // the car calls it every frame
        RaceScreens::Gauge().FireActivator(true);
        Step(1);
    }
    EXPECT_TRUE(rev.fire->gameObject()->activeSelf());
    EXPECT_NEAR(rev.fire->color.a, 1.0f, 1e-3f);
    // Thirty calls with true leave a single pulse of 100: it belongs to the change from off to on,
    // and repeated calls must not send it again.
    EXPECT_EQ(pulses, std::vector<int>{100});
    for (int i = 0; i < 20; ++i) {  // 0.33 s: still fading out
        RaceScreens::Gauge().FireActivator(false);
        Step(1);
    }
    EXPECT_TRUE(rev.glowShown());
    EXPECT_LT(rev.fire->color.a, 1.0f);
    // Twelve more frames bring the fade-out to 32, about 0.53 s. By then the image is switched
    // off, while its alpha rests at 0.2 and not at 0, so hiding it depends on the object going
    // inactive.
    for (int i = 0; i < 12; ++i) {
        RaceScreens::Gauge().FireActivator(false);
        Step(1);
    }
    EXPECT_FALSE(rev.fire->gameObject()->activeSelf());
    EXPECT_NEAR(rev.fire->color.a, 0.2f, 1e-3f);
}

TEST_F(RevCounterTest, TheGlowNeverShowsWithThePedalOrWheelSchemes) {
    for (const char* remote :
         {R"({"gasBreakSystemBalance": true})", R"({"wheelTransformSystem": true})",
          R"({"gasBreakSystemBalance": true, "wheelTransformSystem": true})"}) {
        SCOPED_TRACE(remote);
        Remote(remote);
        Load(3);
        Devirinator& rev = *Devirinator::instance;
        rev.Activater(true);
        pulses.clear();
        for (int i = 0; i < 30; ++i) {
            rev.FireActivator(true);
            Step(1);
        }
        EXPECT_FALSE(rev.fire->gameObject()->activeSelf());
        EXPECT_FALSE(rev.glowShown());
        EXPECT_TRUE(pulses.empty());
    }
}

TEST(GreenZone, TheZoneNarrowsWithTheDragLevel) {
    struct Case {
        bool drag;
        int dragLevel;
        bool known;
        float from, to;
        const char* light;  // null: the scene's own sprites
    } cases[] = {
        {false, 9, true, 296, 340, nullptr},  // outside a drag race the drag level does not count
        {true, 1, true, 296, 340, nullptr},
        {true, 3, true, 296, 340, nullptr},
        {true, 4, true, 310, 340, "Other/Drag_Mode_RPM_2_Light"},
        {true, 6, true, 310, 340, "Other/Drag_Mode_RPM_2_Light"},
        {true, 7, true, 310, 330, "Other/Drag_Mode_RPM_3_Light"},
        {true, 8, true, 310, 330, "Other/Drag_Mode_RPM_3_Light"},
        {true, 9, true, 310, 320, "Other/Drag_Mode_RPM_4_Light"},
        {true, 10, true, 310, 320, "Other/Drag_Mode_RPM_4_Light"},
        {true, 11, false, 0, 0, nullptr},  // past the table: nothing changes
        {true, 0, false, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag << " level " << c.dragLevel);
        Indicatorcontroller::Zone zone;
        ASSERT_EQ(Indicatorcontroller::ZoneFor(c.drag, c.dragLevel, zone), c.known);
        // For a level outside the table only the return value counts; the zeros in those rows are
        // fillers and are not compared.
        if (!c.known) continue;
        EXPECT_FLOAT_EQ(zone.fromDeg, c.from);
        EXPECT_FLOAT_EQ(zone.toDeg, c.to);
        EXPECT_STREQ(zone.lightSprite ? zone.lightSprite : "", c.light ? c.light : "");
    }
}

// The zone in the scene: the needle is put at an angle by hand (the rev
// counter, which would drive it, is switched off).
class GreenZoneScene : public GearFixture {
  protected:
    Indicatorcontroller& Zone(int level) {
        // Drag races on these low levels: the drag race unlocked from level 1.
        Remote(R"({"first_gear_auto": false, "Drag_mode_unlocked_level": 1})");
        StartRace(level);
        // Comes after StartRace, because it is the started race's rev counter that has to stop
        // writing the needle angle; left on, it would overwrite what NeedleAt sets.
        Devirinator::instance->SetEnabled(false);
        return *Indicatorcontroller::instance;
    }
    void NeedleAt(float degrees) {
        Indicatorcontroller::instance->ibre->transform()->SetLocalEulerAngles({0, 0, degrees});
        Step(1);
    }
    bool Lit() { return Indicatorcontroller::instance->NeedleInZone(); }
};

TEST_F(GreenZoneScene, ATorqueBoostLastsWhileTheNeedleStaysInTheZone) {
    Indicatorcontroller& zone = Zone(3);
    struct Case {
        float degrees;
        bool lit;
    } cases[] = {{296.0f, true},  {318.0f, true},  {340.0f, true},
                 {295.0f, false}, {341.0f, false}, {90.0f, false}};
    for (const auto& c : cases) {
        // Set afresh for each row, because a row outside the zone takes the torque down to 3.0 and
        // the next one would start with no boost to keep.
        Car()._vehicleTorque.engineTorque = 3.5f;  // as after a green shift
        NeedleAt(c.degrees);
        EXPECT_EQ(Lit(), c.lit) << c.degrees;
        EXPECT_FLOAT_EQ(Car()._vehicleTorque.engineTorque, c.lit ? 3.5f : 3.0f) << c.degrees;
    }
    EXPECT_EQ(zone.meterLight->sprite, "UI/Ring");
}

TEST_F(GreenZoneScene, DragLevelNineHasANarrowZone) {
    // Both drag settings are made before Zone starts the race, so the scene comes up with the
    // level 9 zone of 310 to 320.
    RaceModes::DragActivation = true;
    GameManager::SetDragLevel(9);
    Indicatorcontroller& zone = Zone(3);
    Car()._vehicleTorque.engineTorque = 10.0f;
    NeedleAt(315.0f);
    EXPECT_TRUE(Lit());
    EXPECT_FLOAT_EQ(Car()._vehicleTorque.engineTorque, 10.0f);
    // 325 lies inside the ordinary zone of 296 to 340 but outside this one, so an unlit zone here
    // shows that the narrow limits are in force.
    NeedleAt(325.0f);
    EXPECT_FALSE(Lit());
    EXPECT_FLOAT_EQ(Car()._vehicleTorque.engineTorque, 3.0f);
    EXPECT_EQ(zone.meterDark->sprite, "Other/Drag_Mode_RPM_4_Dark");
    EXPECT_EQ(zone.meterLight->sprite, "Other/Drag_Mode_RPM_4_Light");
    // The flag is static and outlives the test; left on, it could turn later races into drag
    // races.
    RaceModes::DragActivation = false;
}

TEST_F(GreenZoneScene, WithTheFeatureOffTheZoneIsLeftAlone) {
    Remote(R"({"first_gear_auto": false, "greeanArea_activation_on": false})");
    StartRace(3);
    Devirinator::instance->SetEnabled(false);
    Car()._vehicleTorque.engineTorque = 3.5f;
    // At 90 the needle is far outside the zone, where the feature, when on, cuts the torque to
    // 3.0; the 3.5 has to survive here.
    NeedleAt(90.0f);
    EXPECT_FLOAT_EQ(Car()._vehicleTorque.engineTorque, 3.5f);
}

}  // namespace
}  // namespace controls_test
