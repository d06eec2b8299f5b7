/*
 * Drives a World frame by frame at 60 Hz and checks when coroutines start, resume and stop.
 * StepCounter counts physics steps, while Waiter holds the coroutines under test and records their
 * progress in plain fields. The fixture puts both on one object and runs a frame before a test
 * starts its routines, so step counts begin at zero. A test then starts a routine, advances the
 * world by whole frames and reads the fields back.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Counts physics steps so a test can say when, in steps, something happened.
class StepCounter : public Behaviour {
  public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class Waiter : public Behaviour {
  public:
    StepCounter* counter = nullptr;
    // Stays -1 until the wait ends, so a routine that never woke cannot be mistaken for one that
    // woke at step 0.
    int wokeAtStep = -1;
    bool woke = false;
    Routine WaitOneSecond() {
        co_await WaitForSeconds{1.0f};
        woke = true;
        wokeAtStep = counter->steps;
    }
    // Records the order of execution: 1 before the child starts, 2 inside the child, 3 once the
    // parent has resumed after it.
    int log = 0;
    Routine Nested() {
        log = 1;
        co_await Inner();
        log = 3;
    }
    Routine Inner() {
        log = 2;
        co_await NextFrame{};
        co_await NextFrame{};
    }
    int ticks = 0;
    Routine Ticker() {
        // Never returns by itself; it ends when it is stopped or when its owner is deactivated or
        // destroyed.
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    bool flag = false;
    bool untilPassed = false;
    Routine UntilFlag() {
        // The lambda reads the member through this, so a test can set flag long after the wait
        // began.
        co_await WaitUntil{[this] { return flag; }};
        untilPassed = true;
    }
    bool realtimeWoke = false;
    Routine Realtime() {
        co_await WaitForSecondsRealtime{0.5f};
        realtimeWoke = true;
    }
    int fixedSeen = -1;
    Routine AfterPhysics() {
        co_await WaitForFixedUpdate{};
        fixedSeen = counter->steps;
    }
    bool stoppedSelfContinued = false;
    RoutineHandle self;
    Routine StopsItself() {
        // This wait lets StartCoroutine return and the test store the handle in self. Without it,
        // StopCoroutine below would run with a handle that has not been assigned yet.
        co_await NextFrame{};
        StopCoroutine(self);
        // Stopping from inside does not unwind the body at once. Execution runs on to this wait,
        // and the routine must not be resumed from it.
        co_await NextFrame{};
        stoppedSelfContinued = true;
    }
};

class RoutineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Routines");
        counter = go->AddComponent<StepCounter>();
        waiter = go->AddComponent<Waiter>();
        waiter->counter = counter;
        world.Frame(kFrame);  // Start everything, then count from a clean slate
        counter->steps = 0;
    }
    World world;
    StepCounter* counter;
    Waiter* waiter;
};

// 59 frames are 0.983 s, just short of the wait; the 60th reaches 1 s. At 0.02 s per step that is
// 50 steps, and reading 50 on waking shows that the frame's physics ran before the routine
// resumed.
TEST_F(RoutineTest, OneScaledSecondIsFiftyPhysicsSteps) {
    waiter->StartCoroutine(waiter->WaitOneSecond());
    world.Frames(59);
    EXPECT_FALSE(waiter->woke);
    world.Frame(kFrame);
    EXPECT_TRUE(waiter->woke);
    EXPECT_EQ(waiter->wokeAtStep, 50);
}

TEST_F(RoutineTest, TimeScaleZeroStopsScaledWaitsAndPhysicsButNotRealtime) {
    Time::SetTimeScale(0.0f);
    waiter->StartCoroutine(waiter->WaitOneSecond());
    waiter->StartCoroutine(waiter->Realtime());
    // Ten real seconds pass, far more than the 0.5 s realtime wait needs, while scaled time stands
    // still.
    world.Frames(600);
    EXPECT_FALSE(waiter->woke);
    EXPECT_EQ(counter->steps, 0);
    EXPECT_TRUE(waiter->realtimeWoke);
    Time::SetTimeScale(0.5f);  // half speed: one scaled second takes two real ones
    world.Frames(119);
    EXPECT_FALSE(waiter->woke);
    world.Frame(kFrame);
    EXPECT_TRUE(waiter->woke);
}

TEST_F(RoutineTest, StartRunsToFirstWaitAndNestedRoutineIsAwaited) {
    waiter->StartCoroutine(waiter->Nested());
    EXPECT_EQ(waiter->log, 2);  // ran synchronously into the child
    world.Frame(kFrame);
    EXPECT_EQ(waiter->log, 2);
    // Inner waits twice, so one frame is not enough. The check comes after two more frames and
    // does not pin down which of them resumes the parent.
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(waiter->log, 3);
}

TEST_F(RoutineTest, WaitUntilAndFixedUpdateWaits) {
    waiter->StartCoroutine(waiter->UntilFlag());
    waiter->StartCoroutine(waiter->AfterPhysics());
    world.Frames(5);
    EXPECT_FALSE(waiter->untilPassed);
    EXPECT_EQ(waiter->fixedSeen, 1);  // woke right after the first step
    waiter->flag = true;
    world.Frame(kFrame);
    EXPECT_TRUE(waiter->untilPassed);
}

TEST_F(RoutineTest, StoppingEndsRoutinesEvenFromInside) {
    RoutineHandle h = waiter->StartCoroutine(waiter->Ticker());
    world.Frames(3);
    // One tick comes from the synchronous start and three from the frames.
    EXPECT_EQ(waiter->ticks, 4);
    waiter->StopCoroutine(h);
    EXPECT_FALSE(h.running());
    world.Frames(3);
    EXPECT_EQ(waiter->ticks, 4);

    waiter->self = waiter->StartCoroutine(waiter->StopsItself());
    world.Frames(4);
    EXPECT_FALSE(waiter->stoppedSelfContinued);
    EXPECT_EQ(world.runningRoutineCount(), 0);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
    waiter->StartCoroutine(waiter->Ticker());
    world.Frame(kFrame);
    waiter->gameObject()->SetActive(false);
    // Read after the deactivation, so any later tick would show as a difference.
    int before = waiter->ticks;
    world.Frames(3);
    EXPECT_EQ(waiter->ticks, before);
    waiter->gameObject()->SetActive(true);
    LogCapture log;
    // Gives the destruction below a running routine to end.
    waiter->StartCoroutine(waiter->Ticker());
    world.Destroy(waiter->gameObject());
    world.Frames(2);
    EXPECT_EQ(world.runningRoutineCount(), 0);
}

TEST(RoutineStart, OnInactiveObjectIsAnError) {
    World world;
    GameObject* go = GameObject::Create("Off");
    auto* w = go->AddComponent<Waiter>();
    go->SetActive(false);
    LogCapture log;
    RoutineHandle h = w->StartCoroutine(w->Ticker());
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

}  // namespace
