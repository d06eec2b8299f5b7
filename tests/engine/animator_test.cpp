/*
 * Drives an Animator with hand-built states and checks the property values, method calls, state
 * changes and logged errors that result. The fixture puts the animator and a recording receiver on
 * one game object; states, parameters and transitions are added first, then the world is stepped
 * in frames of a sixtieth of a second. Tracks write through setter functions, usually into a local
 * variable, while events reach the receiver by method name. Expected values therefore come from
 * counting frames: 30 frames are half a second.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Same step as world.Frames takes, so single frames and batches add up: one kFrame followed by 59
// frames makes one second.
constexpr double kFrame = 1.0 / 60.0;

// The countdown's receiver: records when each event method ran.
class Countdown : public Behaviour {
  public:
    // Method name and game time of each call, in the order the calls came.
    std::vector<std::pair<std::string, float>> calls;
    void TrafficSoundPlay() { calls.emplace_back("TrafficSoundPlay", Time::time()); }
    void GameStarter() { calls.emplace_back("GameStarter", Time::time()); }
    // Events name their method as a string, and this table is what ties the string to a member
    // function. A method left out of it could not be found by an event.
    const MethodTable* Methods() const override {
        static const MethodTable t =
            MethodTable::Of<Countdown>({{"TrafficSoundPlay", &Countdown::TrafficSoundPlay},
                                        {"GameStarter", &Countdown::GameStarter}});
        return &t;
    }
};

class AnimatorTest : public ::testing::Test {
  protected:
    // The world member is constructed before this body runs, so the game object has a world to be
    // created in. Receiver and animator share the object because events are delivered to its
    // components.
    AnimatorTest() {
        go = GameObject::Create("Countdown");
        receiver = go->AddComponent<Countdown>();
        anim = go->AddComponent<Animator>();
    }
    int Calls(const std::string& method) const {
        int n = 0;
        // The comparison yields 0 or 1, so n counts the matching names.
        for (auto& [m, t] : receiver->calls) n += m == method;
        return n;
    }
    World world;
    GameObject* go;
    Countdown* receiver;
    Animator* anim;
};

TEST(AnimationTrack, SamplesBetweenAndBeyondItsKeys) {
    float out = 0.0f;
    // All four tracks write to the same variable, so each case has to apply its track and read the
    // result before the next one runs.
    auto setter = [&](float v) { out = v; };
    std::vector<TrackKey<float>> keys{{0, 0}, {1, 10}, {2, 4}};
    auto linear = AnimationTrack::Of<float>("x", setter, keys);
    auto constant = AnimationTrack::Of<float>("x", setter, keys, KeyInterpolation::Constant);
    // Flat tangents: a smooth step, a quarter of the way in at h01(0.25) = 0.15625 of the rise.
    auto curve = AnimationTrack::Of<float>("x", setter, keys, KeyInterpolation::Curve);
    // Tangents equal to the chord slope make the curve a straight line.
    auto straight = AnimationTrack::Of<float>("x", setter, {{0, 0, 10, 10}, {1, 10, 10, 10}},
                                              KeyInterpolation::Curve);
    // Expected values follow from the keys: linear at 1.5 is halfway from 10 to 4, so 7. The flat
    // curve at 0.25 is 10 * 0.15625 = 1.5625, and the chord curve at 0.25 is plainly 2.5.
    struct Case {
        const AnimationTrack* track;
        float t;
        float expected;
        const char* name;
    };
    const Case cases[] = {
        {&linear, 0.5f, 5.0f, "linear, mid first segment"},
        {&linear, 1.5f, 7.0f, "linear, mid second segment"},
        {&linear, -1.0f, 0.0f, "before the first key"},
        {&linear, 9.0f, 4.0f, "after the last key"},
        {&constant, 0.99f, 0.0f, "constant holds the key"},
        {&constant, 1.0f, 10.0f, "constant at the next key"},
        {&curve, 0.25f, 1.5625f, "curve, flat tangents"},
        {&straight, 0.25f, 2.5f, "curve, chord tangents"},
    };
    for (const auto& c : cases) {
        c.track->Apply(c.t);
        EXPECT_NEAR(out, c.expected, 1e-4f) << c.name;
    }
}

TEST_F(AnimatorTest, PlaysAStatesKeysIntoItsProperties) {
    Transform* t = go->transform();
    Color tint;
    anim->AddState(AnimatorState("Idle"));
    anim->AddState(
        AnimatorState("Pulse")
            .AddTrack(AnimationTrack::Of<Vector3>("scale", [t](Vector3 s) { t->SetLocalScale(s); },
                                                  {{0, {1, 1, 1}}, {1, {0.9f, 0.9f, 0.9f}}}))
            .AddTrack(AnimationTrack::Of<Color>("tint", [&](Color c) { tint = c; },
                                                {{0, Color::white()}, {1, Color::clear()}})));
    world.Frames(10);
    EXPECT_EQ(anim->currentStateName(), "Idle") << "the first state is the default";

    ASSERT_TRUE(anim->Play("Pulse"));
    // Pulse sets no length, so its last key at 1 s decides it. Thirty frames are half of that: the
    // scale is midway between 1 and 0.9, and the alpha midway between 1 and 0.
    world.Frames(30);
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-4f);
    EXPECT_EQ(t->localScale(), Vector3(0.95f, 0.95f, 0.95f));
    EXPECT_NEAR(tint.a, 0.5f, 1e-4f);
    world.Frames(60);
    EXPECT_EQ(t->localScale(), Vector3(0.9f, 0.9f, 0.9f)) << "a one-shot state holds its last key";
    // Normalized time keeps counting after the values have stopped: 90 frames of a one second
    // state give 1.5.
    EXPECT_NEAR(anim->normalizedTime(), 1.5f, 1e-4f);
}

TEST_F(AnimatorTest, LoopingStateWrapsItsValues) {
    float v = -1.0f;
    anim->AddState(AnimatorState("Spin").SetLoop(true).AddTrack(
        AnimationTrack::Of<float>("angle", [&](float x) { v = x; }, {{0, 0}, {2, 360}})));
    // The last key makes a pass 2 s long, so 2.5 s is 0.5 s into the second pass: a quarter of 360
    // is 90. Normalized time counts whole passes as well, hence 1.25.
    world.Frames(150);  // 2.5 s
    EXPECT_NEAR(v, 90.0f, 1e-2f);
    EXPECT_NEAR(anim->normalizedTime(), 1.25f, 1e-4f);
}

TEST_F(AnimatorTest, EventsCallMethodsByNameOnceAtTheirTime) {
    anim->AddState(AnimatorState("Idle"));
    anim->AddState(AnimatorState("StartCountdown")
                       .AddEvent(0.5f, "TrafficSoundPlay")
                       .AddEvent(3.0f, "GameStarter"));
    world.Frames(30);
    EXPECT_TRUE(receiver->calls.empty()) << "the events belong to a state that is not playing";

    anim->Play("StartCountdown");
    // Idle has already used up half a second, so event times are measured from the moment of Play.
    float started = Time::time();
    // Ten seconds, far beyond the last event at 3 s, so that an event firing again would show up
    // in the count.
    world.Frames(600);
    ASSERT_EQ(receiver->calls.size(), 2u);
    EXPECT_EQ(receiver->calls[0].first, "TrafficSoundPlay");
    EXPECT_NEAR(receiver->calls[0].second - started, 0.5f, 1e-4f);
    EXPECT_EQ(receiver->calls[1].first, "GameStarter");
    EXPECT_NEAR(receiver->calls[1].second - started, 3.0f, 1e-4f);
}

TEST_F(AnimatorTest, EventAtTheStartFiresOnTheFirstStepAndLoopsFireEveryPass) {
    anim->AddState(
        AnimatorState("Beat").SetLoop(true).SetLength(1.0f).AddEvent(0.0f, "TrafficSoundPlay"));
    world.Frame(kFrame);
    EXPECT_EQ(Calls("TrafficSoundPlay"), 1);
    // Together with the first step this is 59 frames, one short of the 1 s pass.
    world.Frames(58);
    EXPECT_EQ(Calls("TrafficSoundPlay"), 1);
    world.Frames(1);  // 1 s: the second pass begins
    EXPECT_EQ(Calls("TrafficSoundPlay"), 2);
    // A step longer than a pass still fires once per pass.
    anim->Advance(3.0f);
    EXPECT_EQ(Calls("TrafficSoundPlay"), 5);
}

TEST_F(AnimatorTest, EventWithNoReceiverIsAnErrorNamingTheMethod) {
    // No component on the object offers HidePrompt. The state is the default one, so it plays
    // without a call to Play and passes 0.1 s within the 30 frames.
    anim->AddState(AnimatorState("Close").AddEvent(0.1f, "HidePrompt"));
    LogCapture log;
    world.Frames(30);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'HidePrompt'"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "once, when it is passed";
}

TEST_F(AnimatorTest, TriggerTransitionsFromAnyStateAndFromANamedState) {
    anim->AddState(AnimatorState("Closed").SetLoop(true).SetLength(1));
    anim->AddState(AnimatorState("Opening").SetLength(0.5f));
    anim->AddState(AnimatorState("Open").SetLoop(true).SetLength(1));
    anim->AddParameter("Open", AnimatorParameterType::Trigger);
    anim->AddParameter("Close", AnimatorParameterType::Trigger);
    anim->AddTransition(AnimatorTransition::To("Opening").From("Closed").When("Open"));
    // The exit time is a fraction of the state's length: 1.0 of a 0.5 s state is 30 frames.
    anim->AddTransition(AnimatorTransition::To("Open").From("Opening").AfterExitTime(1.0f));
    // With no From, this transition can be taken from any state.
    anim->AddTransition(AnimatorTransition::To("Closed").When("Close"));
    world.Frames(5);
    ASSERT_EQ(anim->currentStateName(), "Closed");

    anim->SetTrigger("Open");
    world.Frame(kFrame);
    EXPECT_EQ(anim->currentStateName(), "Opening");
    EXPECT_FALSE(anim->IsTriggerSet("Open")) << "the transition used the trigger";
    // The frame that entered Opening adds no time to it, so 29 more frames leave it just short of
    // 0.5 s and the thirtieth reaches it.
    world.Frames(29);
    EXPECT_EQ(anim->currentStateName(), "Opening");
    world.Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Open") << "left at its exit time";

    // "Open" only leads out of "Closed": set here it waits, unused.
    anim->SetTrigger("Open");
    world.Frames(5);
    EXPECT_EQ(anim->currentStateName(), "Open");
    EXPECT_TRUE(anim->IsTriggerSet("Open"));
    // A trigger stays set until a transition uses it. Left waiting, it would lead out of Closed
    // again as soon as Close had brought the animator back there.
    anim->ResetTrigger("Open");

    anim->SetTrigger("Close");
    world.Frame(kFrame);
    EXPECT_EQ(anim->currentStateName(), "Closed");
    world.Frames(5);
    EXPECT_EQ(anim->currentStateName(), "Closed") << "no trigger left to reopen it";
}

TEST_F(AnimatorTest, ParameterConditions) {
    anim->AddState(AnimatorState("Idle").SetLoop(true).SetLength(1));
    anim->AddState(AnimatorState("Hit").SetLoop(true).SetLength(1));
    anim->AddParameter("armed", AnimatorParameterType::Bool);
    anim->AddParameter("gear", AnimatorParameterType::Int);
    anim->AddParameter("speed", AnimatorParameterType::Float);
    // The conditions of one transition must all hold. Each failing row below breaks just one of
    // them, and speed 50 fails because Greater is strict.
    anim->AddTransition(AnimatorTransition::To("Hit")
                            .From("Idle")
                            .When("armed")
                            .When("gear", ConditionMode::NotEqual, 0)
                            .When("speed", ConditionMode::Greater, 50));
    struct Case {
        bool armed;
        int gear;
        float speed;
        bool hits;
    };
    const Case cases[] = {
        {true, 3, 80, true},
        {false, 3, 80, false},
        {true, 0, 80, false},
        {true, 3, 50, false},
    };
    for (const auto& c : cases) {
        // A case that hits leaves the animator in Hit, which has no way out, so each case first
        // returns to Idle.
        anim->Play("Idle");
        anim->SetBool("armed", c.armed);
        anim->SetInteger("gear", c.gear);
        anim->SetFloat("speed", c.speed);
        world.Frame(kFrame);
        EXPECT_EQ(anim->IsInState("Hit"), c.hits) << c.armed << " " << c.gear << " " << c.speed;
    }
    EXPECT_EQ(anim->GetInteger("gear"), 3);
}

TEST_F(AnimatorTest, MistakesInBuildingOrDrivingItAreErrorsNamingTheCulprit) {
    anim->AddState(AnimatorState("Idle"));
    anim->AddParameter("Open", AnimatorParameterType::Trigger);
    // One mistake and a piece of the error text it must log, usually the misspelt or missing name.
    struct Case {
        std::function<void()> act;
        const char* mentions;
    };
    const Case cases[] = {
        {[&] { anim->Play("Opne"); }, "'Opne'"},
        {[&] { anim->SetTrigger("Close"); }, "'Close'"},
        {[&] { anim->SetBool("Open", true); }, "is a trigger, not a bool"},
        {[&] { anim->AddState(AnimatorState("Idle")); }, "already has a state 'Idle'"},
        {[&] { anim->AddTransition(AnimatorTransition::To("Nowhere").When("Open")); }, "'Nowhere'"},
        {[&] { anim->AddTransition(AnimatorTransition::To("Idle").When("Opne")); }, "'Opne'"},
        {[&] { anim->AddTransition(AnimatorTransition::To("Idle")); },
         "neither conditions nor an exit time"},
        {[] { AnimatorState("Back").SetSpeed(-1); }, "only play forwards"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so that a message from an earlier mistake cannot satisfy
        // a later check.
        LogCapture log;
        c.act();
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.mentions)) << c.mentions;
    }
}

TEST_F(AnimatorTest, DisabledOrScaledTimeZeroHoldsUnlessUnscaled) {
    anim->AddState(AnimatorState("Run").SetLength(10));
    world.Frame(kFrame);
    float t0 = anim->stateTime();
    anim->SetEnabled(false);
    world.Frames(60);
    EXPECT_FLOAT_EQ(anim->stateTime(), t0);
    anim->SetEnabled(true);
    Time::SetTimeScale(0.0f);
    world.Frames(60);
    EXPECT_FLOAT_EQ(anim->stateTime(), t0);
    // The time scale is still 0 here, so the full second gained can only come from the unscaled
    // clock.
    anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    world.Frames(60);
    EXPECT_NEAR(anim->stateTime(), t0 + 1.0f, 1e-4f);
    Time::SetTimeScale(0.5f);
    anim->updateMode = AnimatorUpdateMode::Normal;
    // Speed and time scale multiply: 2 * 0.5 = 1, so 60 frames add exactly one more second to the
    // state time.
    anim->speed = 2.0f;
    world.Frames(60);
    EXPECT_NEAR(anim->stateTime(), t0 + 2.0f, 1e-4f);
}

// An event may switch the animator to another state; the rest of the step's events are skipped.
class Chainer : public Behaviour {
  public:
    // Must be set before the event fires, since Next uses it without a check.
    Animator* anim = nullptr;
    void Next() { anim->Play("Second"); }
    const MethodTable* Methods() const override {
        static const MethodTable t = MethodTable::Of<Chainer>({{"Next", &Chainer::Next}});
        return &t;
    }
};

TEST_F(AnimatorTest, EventThatPlaysAnotherStateStartsItNextStep) {
    auto* chain = go->AddComponent<Chainer>();
    chain->anim = anim;
    // Both events are due at 0.1 s, and the one added first runs first. It changes the state, so
    // GameStarter is dropped.
    anim->AddState(AnimatorState("First").AddEvent(0.1f, "Next").AddEvent(0.1f, "GameStarter"));
    anim->AddState(AnimatorState("Second").SetLength(1).AddEvent(0.0f, "TrafficSoundPlay"));
    // Frame 6 reaches 0.1 s and switches to Second; frame 7 is Second's first step and fires its
    // event at 0.
    world.Frames(7);
    EXPECT_EQ(anim->currentStateName(), "Second");
    EXPECT_EQ(Calls("GameStarter"), 0);
    EXPECT_EQ(Calls("TrafficSoundPlay"), 1);
}

}  // namespace
