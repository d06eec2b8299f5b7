/*
 * Runs a ControllerTime component through simulated frames and checks its one-second and
 * ten-second beats, its pause reports and its minutes-and-seconds countdown. The fixture attaches
 * the component to a game object beside an engine::World; a test adds named handlers, advances the
 * world and then looks at what the handlers collected. Beats and countdown are driven by world
 * frames, while pause reports come from AutomationBridge::PauseApplication or from switching the
 * application pause on and off.
 */
#include "core/controller_time.h"

#include <gtest/gtest.h>

#include "core/automation_bridge.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "publisher/device_clock.h"

namespace {

class ControllerTimeTest : public ::testing::Test {
  protected:
    // DeviceClock is reached through static calls, so a change to it would outlive the fixture and
    // reach the next test.
    void TearDown() override { DeviceClock::Reset(); }
    engine::World world;
    // Declared after world because members are initialised in declaration order: the world must
    // exist before a game object is created.
    ControllerTime* clock =
        engine::GameObject::Create("ControllerTime")->AddComponent<ControllerTime>();
};

TEST_F(ControllerTimeTest, FirstBeatComesAfterOneSecondNotAtOnce) {
    std::vector<float> beats;
    clock->OnTick += {"Beat", [&] { beats.push_back(engine::Time::time()); }};
    world.Frames(30);
    EXPECT_TRUE(beats.empty());
    // With the 30 frames above this makes 62, just past one second at 60 frames a second.
    world.Frames(32);
    ASSERT_EQ(beats.size(), 1u);
    EXPECT_NEAR(beats[0], 1.0f, 1.5f / 60);
    world.Frames(60 * 4 + 8);  // each beat may come up to a frame late
    EXPECT_EQ(beats.size(), 5u);
}

TEST_F(ControllerTimeTest, TenSecondBeatAndTimeScaleZero) {
    int ticks = 0, tens = 0;
    clock->OnTick += {"Tick", [&] { ++ticks; }};
    clock->OnTenTick += {"Ten", [&] { ++tens; }};
    world.Frames(60 * 10 + 10);
    EXPECT_EQ(tens, 1);
    // Late beats add up, so the tenth one-second beat may still be outstanding after 610 frames;
    // nine are certain.
    EXPECT_GE(ticks, 9);
    engine::Time::SetTimeScale(0.0f);
    int before = ticks;
    world.Frames(60 * 20);
    EXPECT_EQ(ticks, before);
    EXPECT_EQ(tens, 1);
}

TEST_F(ControllerTimeTest, RemovingTheLastHandlerSwitchesTheBeatOff) {
    int ticks = 0;
    BriskoHandler<> h("Tick", [&] { ++ticks; });
    clock->OnTick += h;
    // The flag is read after frames have run, both here and after the removal, and not straight
    // after the handler list changes.
    world.Frames(2);
    EXPECT_TRUE(clock->useTickSystem);
    clock->OnTick -= h;
    world.Frames(120);
    EXPECT_FALSE(clock->useTickSystem);
    EXPECT_EQ(ticks, 0);
}

TEST_F(ControllerTimeTest, PauseReportsWholeSecondsOfDeviceTime) {
    std::vector<int> away;
    clock->OnTickAway += {"Away", [&](int s) { away.push_back(s); }};
    world.Frame(1.0 / 60);
    ASSERT_EQ(AutomationBridge::PauseApplication(world, 90.9), "");
    EXPECT_EQ(away, (std::vector<int>{90}));
    // Beats are stopped by a time scale of 0, pause reports are not.
    engine::Time::SetTimeScale(0.0f);
    AutomationBridge::PauseApplication(world, 3.2);
    EXPECT_EQ(away, (std::vector<int>{90, 3}));
    EXPECT_NE(AutomationBridge::PauseApplication(world, -1), "");
}

TEST_F(ControllerTimeTest, ResumeWithoutASeenPauseReportsNothing) {
    std::vector<int> away;
    // The pause comes before any frame has run and before a handler is attached, so the resume has
    // no start to measure from.
    world.SetApplicationPause(true);
    clock->OnTickAway += {"Away", [&](int s) { away.push_back(s); }};
    world.SetApplicationPause(false);
    EXPECT_TRUE(away.empty());
}

TEST_F(ControllerTimeTest, CounterShowsMinutesAndSecondsAndNeverGoesNegative) {
    const std::pair<float, const char*> cases[] = {
        {125.7f, "2:05"}, {59.0f, "0:59"}, {600.0f, "10:00"}, {0.4f, "0:00"}, {-5.0f, "0:00"}};
    std::string label;
    clock->TextTime = [&](const std::string& t) { label = t; };
    for (auto [seconds, text] : cases) {
        clock->SetTimeCounter(seconds);
        EXPECT_EQ(label, text) << seconds;
    }
    EXPECT_EQ(clock->TimeCounter(), 0.0f);
    world.Frames(60);
    EXPECT_EQ(clock->TimeCounter(), 0.0f);
    EXPECT_EQ(clock->timeText(), "0:00");

    clock->SetTimeCounter(2.0f);
    world.Frames(60);
    EXPECT_EQ(clock->timeText(), "0:01");
    // One frame more than the remaining second, so the countdown passes its end and has to stop at
    // exactly zero.
    world.Frames(61);
    EXPECT_EQ(clock->timeText(), "0:00");
    EXPECT_EQ(clock->TimeCounter(), 0.0f);
}

}  // namespace
