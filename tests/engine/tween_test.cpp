/*
 * Checks single tweens from creation to their end: timing, easing, loops, delays, control calls,
 * value types, lookup by id and target, errors and scene reloads. The fixture owns one float and a
 * counter for each callback, and ValueTo makes a tween wired to them, so a test can advance the
 * world and read both the value and the events. Frames last 1/60 s, which lets expected values be
 * worked out from frame counts. Static calls on Tweens act on the current World, so some tests
 * create their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class TweenTest : public ::testing::Test {
  protected:
    World world;
    float value = 0.0f;
    int starts = 0, updates = 0, steps = 0, completes = 0, kills = 0;

    // A tween of `value`, counting its callbacks.
    Tween* ValueTo(float end, float seconds) {
        // The lambdas work on the fixture's members, so several tweens made in one test share
        // value and add to the same counters. A test that sets one of these callbacks again
        // replaces the counting version.
        return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end,
                                 seconds)
            ->OnStart([this] { ++starts; })
            ->OnUpdate([this] { ++updates; })
            ->OnStepComplete([this] { ++steps; })
            ->OnComplete([this] { ++completes; })
            ->OnKill([this] { ++kills; });
    }
};

// A stand-in for a UI component, to show a component shortcut written with To().
struct FakeGroup : public Component {
    // Starts fully opaque, so a fade to 0 has a distance to cover.
    float alpha = 1.0f;
};

Tween* Fade(FakeGroup* group, float to, float seconds) {
    // The lambdas hold a raw pointer. Setting the group as target ends the tween when the group is
    // destroyed, before they could use a dangling pointer.
    return Tweens::To<float>([group] { return group->alpha; },
                             [group](float a) { group->alpha = a; }, to, seconds)
        ->SetTarget(group);
}

// ---- timing ---------------------------------------------------------------------

TEST_F(TweenTest, OneSecondTweenLandsExactlyOnItsEndOnTheSixtiethFrameAndCompletesOnce) {
    // From 2.9 down to 0.7: start + (end - start) misses 0.7 by a float step.
    value = 2.9f;
    ValueTo(0.7f, 1.0f);
    // 59 frames are 0.983 s, so the tween must still be short of its end.
    world.Frames(59);
    EXPECT_GT(value, 0.7f);
    EXPECT_EQ(completes, 0);
    world.Frame(kFrame);
    // Exact comparison: the last step has to write the end value itself, not the result of the
    // interpolation.
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    world.Frames(30);
    EXPECT_EQ(completes, 1);
    // One update for each frame of the tween, including the last, and none in the 30 frames after
    // it.
    EXPECT_EQ(updates, 60);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    ValueTo(1.0f, 1.0f);
    world.Frames(30);
    // OutQuad half-way is 1 - 0.5 * 0.5 = 0.75; InQuad below gives 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(value, 0.75f, 1e-4f);

    float other = 0.0f;
    Tweens::To<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f)
        ->SetEase(Ease::InQuad);
    world.Frames(30);
    EXPECT_NEAR(other, 0.25f, 1e-4f);
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValueWhenItEnds) {
    ValueTo(1.0f, 0.5f)->SetDelay(0.5f)->SetEase(Ease::Linear);
    // The delay lasts 30 frames, so after 29 the tween has neither started nor written anything.
    world.Frames(29);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(value, 0.0f);
    value = 0.5f;  // changed during the delay: the tween starts from here
    world.Frame(kFrame);
    EXPECT_EQ(starts, 1);
    // The delay ends exactly on this frame and leaves no time for the tween itself, so the value
    // is still the one just read.
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    world.Frames(15);
    // Half of the way from 0.5 to 1. Had the start been read at creation, this would be 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-4f);
    world.Frames(15);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, LoopsCountLegs) {
    // Linear 0 -> 1, 0.4 s (24 frames) a leg; each loop is one leg.
    struct Row {
        int loops;
        LoopType type;
        // The value after 30 frames, which is 30 / 24 = 1.25 legs.
        float atOneAndAQuarterLegs;
        float atEnd;
        const char* why;
    };
    // A quarter into the second leg, Restart shows 0.25, Yoyo 1 - 0.25 = 0.75 and Incremental 1 +
    // 0.25 = 1.25. With Yoyo an even number of legs ends at the start value and an odd number at
    // the end value.
    const Row rows[] = {
        {1, LoopType::Restart, 1.0f, 1.0f, "a single leg is over by then"},
        {2, LoopType::Restart, 0.25f, 1.0f, "each leg starts over"},
        {2, LoopType::Yoyo, 0.75f, 0.0f, "there and back"},
        {3, LoopType::Yoyo, 0.75f, 1.0f, "there, back, there"},
        {4, LoopType::Yoyo, 0.75f, 0.0f, "two round trips"},
        {3, LoopType::Incremental, 1.25f, 3.0f, "each leg adds the change of the first"},
    };
    for (const Row& r : rows) {
        World w;
        float v = 0.0f;
        int stepCount = 0, completeCount = 0;
        Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.4f)
            ->SetEase(Ease::Linear)
            ->SetLoops(r.loops, r.type)
            ->OnStepComplete([&] { ++stepCount; })
            ->OnComplete([&] { ++completeCount; });
        w.Frames(30);
        EXPECT_NEAR(v, r.atOneAndAQuarterLegs, 1e-4f) << r.why;
        // Runs past the end in each row, so the counts below also show that nothing fires after
        // completion.
        w.Frames(24 * r.loops);
        EXPECT_EQ(v, r.atEnd) << r.why;
        EXPECT_EQ(stepCount, r.loops) << r.why;
        EXPECT_EQ(completeCount, 1) << r.why;
    }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwardsOnTheWayBack) {
    // InQuad forwards is slow then fast; backwards it leaves the end fast.
    ValueTo(1.0f, 1.0f)->SetEase(Ease::InQuad)->SetLoops(2, LoopType::Yoyo);
    world.Frames(90);  // half-way back
    // The time position is back at 0.5, where InQuad gives 0.25. Applying the ease afresh to the
    // return leg would give 1 - 0.25 = 0.75 instead.
    EXPECT_NEAR(value, 0.25f, 1e-4f);
}

TEST_F(TweenTest, EndlessLoopNeverCompletes) {
    ValueTo(1.0f, 0.5f)->SetLoops(-1, LoopType::Yoyo);
    // Start at the opposite extremes, so the first samples replace them.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 6000; ++i) {  // 100 s
        world.Frame(kFrame);
        lo = std::fmin(lo, value);
        hi = std::fmax(hi, value);
    }
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 0);
    // 100 s in legs of 0.5 s makes 200. The tolerance of one allows for rounding that adds up over
    // 6000 frames.
    EXPECT_NEAR(steps, 200, 1);
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, TimeScaleZeroFreezesNormalTweensButNotUnscaledOnes) {
    float unscaled = 0.0f;
    ValueTo(1.0f, 1.0f)->SetEase(Ease::Linear);
    Tweens::To<float>([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        ->SetEase(Ease::Linear)
        ->SetUpdate(UpdateType::Normal, true);
    Time::SetTimeScale(0.0f);
    world.Frames(30);
    EXPECT_EQ(value, 0.0f);
    // 30 frames of real time are half of its second, whatever the time scale.
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
    Time::SetTimeScale(0.5f);
    world.Frames(30);
    // 0.5 s at half speed is 0.25 s of scaled time, while the unscaled tween has now had its full
    // second.
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    EXPECT_EQ(unscaled, 1.0f);
}

TEST_F(TweenTest, FixedTweensAdvanceWithPhysicsSteps) {
    ValueTo(1.0f, 0.5f)->SetEase(Ease::Linear)->SetUpdate(UpdateType::Fixed);
    uint64_t completedAtStep = 0;
    // The frame limit ends the loop if the tween never completes, so a failure shows in the checks
    // below and not as a hang.
    while (completes == 0 && world.time().frameCount < 100) {
        world.Frame(kFrame);
        uint64_t stepsSoFar = world.time().fixedStepCount;
        if (completes == 0) {
            // Progress follows the physics steps taken, not the frames: 5 steps are 0.1 s of 0.5
            // s, so the value is 0.2.
            EXPECT_NEAR(value, stepsSoFar * 0.02f / 0.5f, 1e-5f);
        }
        // The loop ends after the frame that completes the tween, so this keeps the step count of
        // that frame.
        completedAtStep = stepsSoFar;
    }
    EXPECT_EQ(completedAtStep, 25u);  // 25 steps of 0.02 s
    EXPECT_EQ(value, 1.0f);

    // No physics steps at time scale 0, so no progress either.
    value = 0.0f;
    // A Fixed tween gets its time from physics steps alone.
    ValueTo(1.0f, 0.5f)->SetUpdate(UpdateType::Fixed);
    Time::SetTimeScale(0.0f);
    world.Frames(60);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, TweenMadeInACallbackStartsInTheNextPass) {
    float second = 0.0f;
    Tween* made = nullptr;
    // Replaces the counting OnComplete. It runs while the tweens are being advanced, so the new
    // tween joins in the middle of a pass.
    ValueTo(1.0f, 0.1f)->OnComplete([&] {
        made = Tweens::To<float>([&] { return second; }, [&](float v) { second = v; }, 1.0f, 1.0f)
                   ->SetEase(Ease::Linear);
    });
    while (!made) world.Frame(kFrame);
    // The new tween must not be advanced in the pass that created it, or it would already be one
    // frame along. The next frame brings it to 1/60.
    EXPECT_EQ(second, 0.0f);
    EXPECT_EQ(made->Elapsed(), 0.0f);
    world.Frame(kFrame);
    EXPECT_NEAR(second, 1.0f / 60.0f, 1e-5f);
}

// ---- control ------------------------------------------------------------------------

TEST_F(TweenTest, KilledInsideItsOwnUpdateStopsAtOnce) {
    Tween* t = ValueTo(1.0f, 1.0f);
    // Takes the place of the fixture's OnUpdate, so it has to count by itself. The kill comes on
    // the third update, while the tween is still being advanced.
    t->OnUpdate([&] {
        if (++updates == 3) t->Kill();
    });
    Ref<Tween> alive(t);
    world.Frames(3);
    float shown = value;
    // The killed tween is gone by the end of that frame, so t must not be used from here on.
    EXPECT_FALSE(alive);
    world.Frames(120);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(value, shown);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, CompletedInsideItsOwnUpdateLandsOnTheEnd) {
    Tween* t = ValueTo(2.0f, 1.0f);
    t->OnUpdate([&] {
        // Completes from within the tween's own update. The value must jump to 2 and the callbacks
        // must run once, not once here and again when the frame's update goes on.
        if (++updates == 3) t->Complete();
    });
    world.Frames(4);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    world.Frames(60);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndEndlessFinishesTheCurrentLeg) {
    // Complete skips the remaining delay and does its work before returning, with no frame in
    // between. OnStart still fires, although the tween had not begun.
    ValueTo(4.0f, 1.0f)->SetDelay(5.0f)->Complete();
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);

    value = 0.0f;
    Tween* endless = ValueTo(1.0f, 0.5f)->SetLoops(-1, LoopType::Yoyo);
    // 45 frames are 0.75 s, or 1.5 legs. The second leg runs back to 0, so finishing the current
    // leg lands on 0 and not on the tween's end value 1.
    world.Frames(45);  // in the backward leg
    endless->Complete();
    EXPECT_EQ(value, 0.0f);
    // The counters carry over from the first half of the test: one completion there and one here.
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, KillWithCompleteRunsOnCompleteAndPlainKillDoesNot) {
    Tween* t = ValueTo(1.0f, 1.0f);
    world.Frames(10);
    t->Kill();
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_LT(value, 1.0f);
    t->Kill(true);  // already ended: nothing more
    EXPECT_EQ(completes, 0);

    // Kill with true jumps to the end value and runs OnComplete before OnKill's count is checked.
    // The kill count of 2 includes the plain kill above.
    ValueTo(3.0f, 1.0f)->Kill(true);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 2);
}

TEST_F(TweenTest, PausePlayAndRestart) {
    Tween* t = ValueTo(1.0f, 1.0f)->SetEase(Ease::Linear);
    world.Frames(30);
    t->Pause();
    world.Frames(30);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    // A paused tween is still active: it keeps its place and can be resumed, but it is not
    // playing.
    EXPECT_TRUE(t->IsActive());
    EXPECT_FALSE(t->IsPlaying());
    t->Play();
    world.Frames(15);
    EXPECT_NEAR(value, 0.75f, 1e-4f);
    // Elapsed leaves out the pause: 75 frames have passed, but only 45 of them were played.
    EXPECT_NEAR(t->Elapsed(), 0.75f, 1e-4f);
    t->Restart();
    // Restart writes the start value at once, without waiting for a frame.
    EXPECT_EQ(value, 0.0f);
    world.Frames(60);
    EXPECT_EQ(value, 1.0f);
    // Starting over does not fire OnStart a second time.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, FromJumpsToTheEndValueAndPlaysBackToTheCurrentOne) {
    value = 5.0f;
    ValueTo(0.0f, 1.0f)->From();
    // From swaps the two ends: the value jumps to 0 immediately and then plays back to 5.
    EXPECT_EQ(value, 0.0f);
    world.Frames(60);
    EXPECT_EQ(value, 5.0f);

    value = 5.0f;
    ValueTo(2.0f, 1.0f)->SetRelative()->From();
    // With SetRelative the given 2 is an offset, so the jump goes to 5 + 2 = 7.
    EXPECT_EQ(value, 7.0f);
    world.Frames(60);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    value = 3.0f;
    ValueTo(2.0f, 1.0f)->SetRelative();
    world.Frames(60);
    EXPECT_EQ(value, 5.0f);
}

// ---- value types ------------------------------------------------------------------------

TEST_F(TweenTest, EveryValueTypeInterpolatesAndEndsExactly) {
    int coins = 10;
    // Keeps each integer written, so the check at the end can show that rounding never makes the
    // count step back.
    std::vector<int> shown;
    Vector3 v3{0, 0, 0};
    Vector2 v2{1, 1};
    Color c = Color::black();
    Quaternion q = Quaternion::identity();
    auto linear = [](Tween* t) { t->SetEase(Ease::Linear); };
    linear(Tweens::To<int>([&] { return coins; },
                           [&](int x) {
                               coins = x;
                               shown.push_back(x);
                           },
                           110, 1.0f));
    linear(Tweens::To<Vector3>([&] { return v3; }, [&](Vector3 x) { v3 = x; }, Vector3{2, -4, 6},
                               1.0f));
    linear(
        Tweens::To<Vector2>([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2{3, 5}, 1.0f));
    linear(
        Tweens::To<Color>([&] { return c; }, [&](Color x) { c = x; }, Color{1, 0.5f, 0, 0}, 1.0f));
    linear(Tweens::To<Quaternion>([&] { return q; }, [&](Quaternion x) { q = x; },
                                  Quaternion::Euler(0, 90, 0), 1.0f));
    world.Frames(15);
    // A quarter of the way along the arc; a normalised straight blend would be 21.6 degrees.
    EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(0, 22.5f, 0)), 0.1f);
    world.Frames(15);
    // Half of the way from 10 to 110 is 60; the other types below are also checked at their
    // midpoints.
    EXPECT_EQ(coins, 60);
    EXPECT_TRUE(v3 == (Vector3{1, -2, 3}));
    EXPECT_TRUE(v2 == (Vector2{2, 3}));
    // Black starts with alpha 1, so the half-way alpha is 0.5 on its way to 0.
    EXPECT_TRUE(c == (Color{0.5f, 0.25f, 0, 0.5f}));
    world.Frames(30);
    EXPECT_EQ(coins, 110);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_TRUE(v3 == (Vector3{2, -4, 6}));
    EXPECT_TRUE(c == (Color{1, 0.5f, 0, 0}));
    // The end rotation must be exactly the given one, not one that the arc interpolation comes
    // close to.
    EXPECT_TRUE(q == Quaternion::Euler(0, 90, 0));
}

TEST_F(TweenTest, TheValueTypeComesFromTheGetterNotFromTheEndLiteral) {
    // An int literal for a float value must not make an int tween that snaps.
    float alpha = 1.0f;
    Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0, 1.0f)->SetEase(Ease::Linear);
    world.Frames(30);
    // An integer tween from 1 to 0 could hold no value in between, so 0.5 shows that the end was
    // converted to float.
    EXPECT_NEAR(alpha, 0.5f, 1e-4f);
}

TEST_F(TweenTest, IncrementalRotationKeepsTurning) {
    Quaternion q = Quaternion::identity();
    Tweens::To<Quaternion>([&] { return q; }, [&](Quaternion x) { q = x; },
                           Quaternion::Euler(0, 90, 0), 0.5f)
        ->SetEase(Ease::Linear)
        ->SetLoops(3, LoopType::Incremental);
    // 90 frames are three legs of 0.5 s. Each leg adds another 90 degrees to where the last one
    // ended, giving 270.
    world.Frames(90);
    EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(0, 270, 0)), 0.05f);
}

// ---- kill and query by id and target ------------------------------------------------------

TEST_F(TweenTest, KillByIdEndsOnlyTheTweensWithThatId) {
    ValueTo(1.0f, 1.0f)->SetId("fade");
    float other = 0.0f;
    Tweens::To<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f)->SetId(7);
    EXPECT_TRUE(Tweens::IsTweening("fade"));
    EXPECT_TRUE(Tweens::IsTweening(7));
    EXPECT_FALSE(Tweens::IsTweening("7"));  // string and int ids are distinct
    EXPECT_EQ(Tweens::Kill("7"), 0);
    EXPECT_EQ(Tweens::Kill("fade"), 1);
    EXPECT_FALSE(Tweens::IsTweening("fade"));
    EXPECT_TRUE(Tweens::IsTweening(7));
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(Tweens::Kill(7, true), 1);
    // No frame has run since the tween was made, so the value 1 comes from the kill with
    // completion alone.
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetMatchesTheObjectAndForAGameObjectItsComponents) {
    GameObject* panel = GameObject::Create("Panel");
    FakeGroup* group = panel->AddComponent<FakeGroup>();
    struct Row {
        Object* killed;
        int expectEnded;  // of the two tweens below: one on the object, one on its component
        bool objectTweenLeft, componentTweenLeft;
    };
    // Killing the panel reaches its own tween and those of its components. Killing one component
    // leaves the panel's tween alone, and the transform, a component without tweens, matches
    // nothing.
    const Row rows[] = {
        {panel, 2, false, false},
        {group, 1, true, false},
        {panel->transform(), 0, true, true},
    };
    for (const Row& r : rows) {
        // Clears what an earlier row left running, so that the count returned by Kill covers this
        // row's two tweens.
        Tweens::KillAll();
        Tween* onObject = ValueTo(1.0f, 1.0f)->SetTarget(panel);
        Tween* onComponent = Fade(group, 0.0f, 1.0f);
        EXPECT_EQ(Tweens::Kill(r.killed), r.expectEnded);
        EXPECT_EQ(onObject->IsActive(), r.objectTweenLeft);
        EXPECT_EQ(onComponent->IsActive(), r.componentTweenLeft);
        // Holds in each row, because a query matches the same tweens as a kill.
        EXPECT_EQ(Tweens::IsTweening(r.killed), false);
    }
}

TEST_F(TweenTest, DestroyingTheTargetEndsTheTweenSilently) {
    GameObject* panel = GameObject::Create("Panel");
    FakeGroup* group = panel->AddComponent<FakeGroup>();
    ValueTo(1.0f, 1.0f)->SetTarget(panel);
    // Replaces nothing from the fixture, since Fade sets no callbacks; it makes this tween add to
    // the same completes counter.
    Fade(group, 0.0f, 1.0f)->OnComplete([&] { ++completes; });
    world.Frames(10);
    float shown = value;
    Destroy(panel);
    world.Frames(120);
    EXPECT_EQ(value, shown);
    EXPECT_EQ(completes, 0);
    // Unlike Kill, destroying the target does not run OnKill either.
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ComponentShortcutIsTwoLinesOfToAndSetTarget) {
    FakeGroup* group = GameObject::Create("Panel")->AddComponent<FakeGroup>();
    Fade(group, 0.0f, 0.5f);
    world.Frames(30);
    EXPECT_EQ(group->alpha, 0.0f);
}

// ---- errors --------------------------------------------------------------------------------

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    LogCapture log;
    // The throwing callback replaces the counting OnUpdate, but OnComplete from ValueTo is still
    // in place. It throws on each update, and the value must reach its end all the same.
    ValueTo(1.0f, 0.1f)->OnUpdate([] { throw std::runtime_error("boom"); });
    world.Frames(10);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnUpdate"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

TEST_F(TweenTest, ThrowingSetterEndsTheTweenWithALogLine) {
    LogCapture log;
    // A setter that throws is treated differently from a callback: the tween cannot do its work,
    // so it ends without completing.
    Tweens::To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("gone"); }, 1.0f,
                      1.0f)
        ->SetId("broken")
        ->OnComplete([&] { ++completes; });
    world.Frames(60);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(Tweens::IsTweening("broken"));
    // The log line names the tween by its id, which is why the test sets one.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'broken' stopped"));
}

TEST_F(TweenTest, BadSettingsAreRefusedWithOneLineEach) {
    struct Row {
        const char* expectedInLog;
        std::function<void(Tween*)> misuse;
    };
    // For loops, -1 means endless and is accepted, while 0 and -3 are refused. The last row passes
    // a curve without keys, which could not be evaluated.
    const Row rows[] = {
        {"SetLoops", [](Tween* t) { t->SetLoops(0); }},
        {"SetLoops", [](Tween* t) { t->SetLoops(-3); }},
        {"SetDelay", [](Tween* t) { t->SetDelay(-1.0f); }},
        {"no keys", [](Tween* t) { t->SetEase(AnimationCurve()); }},
    };
    for (const Row& r : rows) {
        LogCapture log;
        value = 0.0f;
        Tween* t = ValueTo(1.0f, 0.5f)->SetEase(Ease::Linear);
        r.misuse(t);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << r.expectedInLog;
        EXPECT_TRUE(log.Contains(LogLevel::Error, r.expectedInLog)) << r.expectedInLog;
        // 15 of 30 frames on a linear ease must give 0.5. A changed delay or ease would move this
        // value.
        world.Frames(15);
        EXPECT_NEAR(value, 0.5f, 1e-4f) << r.expectedInLog << ": the earlier setting stands";
        Tweens::KillAll();
    }
}

TEST_F(TweenTest, MissingSetterOrNegativeDurationIsAnErrorNotACrash) {
    LogCapture log;
    Tween* inert =
        Tweens::To<float>([] { return 0.0f; }, nullptr, 1.0f, 1.0f)->SetLoops(2)->OnComplete([&] {
            ++completes;
        });
    // The result is an ended tween and not null, so the chained calls above could still be made on
    // it.
    EXPECT_FALSE(inert->IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "getter and a setter"));
    ValueTo(2.0f, -1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "duration -1"));
    world.Frame(kFrame);
    EXPECT_EQ(value, 2.0f);  // completes at once
    // This comes from the ValueTo tween. The inert one shares the counter and must never add to
    // it.
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, RefKnowsWhenTheTweenIsGone) {
    Ref<Tween> ref(ValueTo(1.0f, 0.1f));
    EXPECT_TRUE(ref);
    // 0.1 s is 6 frames, so the tween completes on the last of them and is released in the same
    // frame.
    world.Frames(6);
    EXPECT_FALSE(ref);
}

// ---- scenes and worlds ------------------------------------------------------------------------

TEST(TweenSceneTest, ReloadStopsTweensOfDestroyedObjectsAndKeepsThoseOfPersistentOnes) {
    World world;
    world.AddScene("race", [](World&) { GameObject::Create("Panel"); });
    world.LoadSceneNow(0);
    GameObject* keeper = GameObject::Create("GameManager");
    world.DontDestroyOnLoad(keeper);

    float panelValue = 0, keeperValue = 0, looseValue = 0;
    int panelCallbacks = 0, looseCallbacks = 0, keeperCompletes = 0;
    // Captures v by reference, so each tween writes straight into one of the floats declared
    // above.
    auto to = [](float& v) {
        return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f);
    };
    to(panelValue)
        ->SetTarget(GameObject::Find("Panel"))
        ->OnComplete([&] { ++panelCallbacks; })
        ->OnKill([&] { ++panelCallbacks; });
    // Has no target that could tie it to a persistent object, so the reload must end it as well.
    to(looseValue)->OnComplete([&] { ++looseCallbacks; })->OnKill([&] { ++looseCallbacks; });
    to(keeperValue)->SetTarget(keeper)->OnComplete([&] { ++keeperCompletes; });
    world.Frames(10);

    world.ReloadScene();
    world.Frame(kFrame);  // the reload happens at the end of this frame
    // Read after the reload frame, so any later change would come from a tween that should have
    // ended.
    float panelShown = panelValue, looseShown = looseValue;
    // The one left is the keeper's, whose target survives the reload.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    world.Frames(60);
    EXPECT_EQ(panelValue, panelShown);
    EXPECT_EQ(looseValue, looseShown);
    // Frozen after 11 of 60 frames; it was stopped and not completed.
    EXPECT_LT(panelValue, 1.0f);
    EXPECT_EQ(panelCallbacks, 0);
    EXPECT_EQ(looseCallbacks, 0);
    EXPECT_EQ(keeperValue, 1.0f);
    EXPECT_EQ(keeperCompletes, 1);
}

TEST(TweenWorldTest, EachWorldHasItsOwnTweensAndEndsThemWithoutCallbacks) {
    int callbacks = 0;
    float v = 0.0f;
    {
        // Lives in an inner scope so that it is destroyed with a tween still running. The float
        // and the counter are declared outside and outlive the lambdas that refer to them.
        World world;
        Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
            ->OnComplete([&] { ++callbacks; })
            ->OnKill([&] { ++callbacks; });
        world.Frames(5);
        EXPECT_EQ(Tweens::ActiveCount(), 1);
    }
    EXPECT_EQ(callbacks, 0);
    World fresh;
    // The count covers the current world alone, so nothing carries over from the one that was
    // destroyed.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(Tweens::KillAll(), 0);
}

}  // namespace
