// NitroPanel: the slow motion after a win, the taps on the ramp and the last
// kick, on the real race scene's player car.
#include "controls/nitro/nitro_panel.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/follow_camera.h"
#include "nitro_fixture.h"
#include "race/camera_controller.h"
#include "race/player.h"
#include "race/race_screens.h"
#include "race/vehicle.h"

namespace {

class NitroPanelTest : public race_test::RaceFixture {
  protected:
    NitroPanel& Boost(const char* remote = "{}") {
        Remote(remote);
        Load(4);
        return *NitroPanel::instance;
    }
    // The finish's call: the boost shows and the slow motion starts.
    void Win() { RaceScreens::NitroFinishing().NitroSlowMotion(); }
    static engine::Rigidbody& Body() { return *Player::instance->vehicle->ms_Rigidbody; }
    static float TimeScale() { return engine::Time::timeScale(); }
};

TEST_F(NitroPanelTest, TimeEasesBackToNormalOverOneSecondWhileTheGaugeDrains) {
    NitroPanel& p = Boost();
    Win();
    EXPECT_TRUE(p.boostScreen->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    Step(1);
    EXPECT_LT(TimeScale(), 0.1f);
    float lastScale = TimeScale();
    float lastGauge = p.oran;
    for (int frame = 0; frame < 50; ++frame) {  // 0.85 s of unscaled time
        Step(1);
        EXPECT_GE(TimeScale(), lastScale);
        EXPECT_LE(p.oran, lastGauge);
        EXPECT_GE(p.oran, 0.03f);
        const float z = p.nitroIbre->localEulerAngles().z;
        EXPECT_NEAR(z > 180.0f ? z - 360.0f : z, 90.0f - 180.0f * p.oran, 1e-3f);
        lastScale = TimeScale();
        lastGauge = p.oran;
    }
    EXPECT_LT(TimeScale(), 1.0f);
    EXPECT_TRUE(p.boostScreen->activeSelf());
    Step(12);  // past one unscaled second
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(p.boostScreen->activeSelf());
    EXPECT_FLOAT_EQ(p.oran, 0.5f);  // drained, then lifted to the kick's floor
    const engine::Vector3 damping = CameraController::instance->followCam->damping;
    EXPECT_EQ(damping, (engine::Vector3{6, 6, 6}));
}

TEST_F(NitroPanelTest, TapsFillTheGaugeAndPushTheCar) {
    NitroPanel& p = Boost();
    Win();
    Step(1);
    const float before = p.oran;
    ASSERT_TRUE(Tap("NitroPanel.NitroTapTapTap").ok);
    EXPECT_TRUE(p.tabtab);
    EXPECT_FLOAT_EQ(p.oran, before + 0.2f);
    EXPECT_FLOAT_EQ(p.carpan, 2.0f * p.oran);
    ASSERT_TRUE(Tap("NitroPanel.NitroTapTapTap").ok);
    EXPECT_FLOAT_EQ(p.carpan, 2.0f * p.oran);
    EXPECT_GT(p.oran, before + 0.3f);
}

// The last kick: an impulse scaled by the gauge when ramp taps are off, a
// token force when they are on (the taps have pushed already).
TEST_F(NitroPanelTest, TheLastKickDependsOnTheRampTaps) {
    struct Case {
        const char* remote;
        float minGainMs;  // forward speed gained in the second after the win
        float maxGainMs;
    } cases[] = {
        {R"({"is_level_end_ramp_tap_active": false})", 2.0f, 3.5f},  // 10000 × 0.5 / 2000 kg = 2.5
        {R"({"is_level_end_ramp_tap_active": true})", -0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        Boost(c.remote);
        const float before = Body().velocity().z;
        Win();
        StepSeconds(1.2f);
        const float gain = Body().velocity().z - before;
        EXPECT_GE(gain, c.minGainMs);
        EXPECT_LE(gain, c.maxGainMs);
    }
}

// Ramp taps on: each frame after a tap, while the boost shows, the car is pushed.
TEST_F(NitroPanelTest, TappedBoostOutrunsAnUntappedOne) {
    float gains[2] = {};
    for (int tapped = 0; tapped < 2; ++tapped) {
        Boost(R"({"is_level_end_ramp_tap_active": true})");
        const float before = Body().velocity().z;
        Win();
        Step(1);
        if (tapped) {
            ASSERT_TRUE(Tap("NitroPanel.NitroTapTapTap").ok);
        }
        StepSeconds(1.2f);
        gains[tapped] = Body().velocity().z - before;
    }
    EXPECT_GT(gains[1], gains[0] + 0.5f);
}

TEST_F(NitroPanelTest, ASceneLoadDuringTheSlowMotionRestoresNormalTime) {
    Boost();
    Win();
    Step(5);
    ASSERT_LT(TimeScale(), 0.5f);
    Load(4);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

}  // namespace
