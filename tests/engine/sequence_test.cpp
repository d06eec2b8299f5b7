/*
 * Checks sequences: timelines that hold tweens, callbacks, intervals and other sequences. Each
 * test builds a timeline, advances the world at 60 frames a second and compares the driven floats
 * with values worked out from the time reached. Callbacks made by Mark add their name and frame
 * number to a shared list, which shows both their order and their timing. Later tests cover
 * killing, destroyed targets and refused calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class SequenceTest : public ::testing::Test {
  protected:
    World world;
    std::vector<std::string> fired;  // "name@frame"

    // Holds v by reference, so the variable must outlive the tween's last update. The linear ease
    // keeps values proportional to time, which makes the expected numbers easy to work out.
    static Tween* Linear(float& v, float end, float seconds) {
        return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, end, seconds)
            ->SetEase(Ease::Linear);
    }
    Tween::Callback Mark(std::string name) {
        return
            [this, name] { fired.push_back(name + "@" + std::to_string(world.time().frameCount)); };
    }
};

TEST_F(SequenceTest, AppendJoinAndInsertLayOutTheTimelineAndEachTweenKeepsItsEase) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence* s = Tweens::NewSequence();
    s->Append(Linear(a, 1, 0.5f))
        ->Join(Linear(b, 1, 0.25f))                          // with a, from 0
        ->Append(Linear(c, 1, 0.5f)->SetEase(Ease::InQuad))  // after a, at 0.5
        ->Insert(0.25f, Linear(d, 1, 0.25f));                // 0.25 to 0.5
    // Append extends the timeline: a fills 0 to 0.5 and c fills 0.5 to 1. Join and Insert place b
    // and d inside that span, so they add nothing.
    EXPECT_EQ(s->Duration(), 1.0f);
    world.Frames(15);  // 0.25 s
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 0.0f);
    // d begins at exactly 0.25 s, so it has made no progress yet.
    EXPECT_EQ(d, 0.0f);
    world.Frames(30);  // 0.75 s
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(d, 1.0f);
    // c is (0.75 - 0.5) / 0.5 = 0.5 of the way through, and InQuad squares that to 0.25.
    EXPECT_NEAR(c, 0.25f, 1e-4f);  // InQuad half-way, not 0.5
    Ref<Tween> alive(s);
    world.Frames(15);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(alive);  // completed and gone
}

TEST_F(SequenceTest, CallbacksAndIntervalsFireOnTheFrameThatReachesThem) {
    int completes = 0;
    Sequence* s = Tweens::NewSequence();
    // Before the prepend the callbacks sit at 0, 0.5 and 0.25 s. Shifted by 0.5 s they fall at
    // 0.5, 1.0 and 0.75 s, which are frames 30, 60 and 45. They fire in time order, not in the
    // order they were added.
    s->AppendCallback(Mark("start"))
        ->AppendInterval(0.5f)
        ->AppendCallback(Mark("half"))
        ->InsertCallback(0.25f, Mark("quarter"))
        ->PrependInterval(0.5f)  // everything so far moves 0.5 s later
        ->OnComplete([&] { ++completes; });
    world.Frames(90);
    EXPECT_EQ(fired, (std::vector<std::string>{"start@30", "quarter@45", "half@60"}));
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, LaterTweenOfTheSameValueStartsWhereTheEarlierOneEnded) {
    // The level counter's pulse: up to 1.25, then back to 1.
    float scale = 1.0f;
    Sequence* s = Tweens::NewSequence();
    // The second tween must read its start value when it begins. Read here, it would be 1.0, and
    // the way back from 1.25 would be lost.
    s->Append(Linear(scale, 1.25f, 0.25f))->Append(Linear(scale, 1.0f, 0.3f));
    world.Frames(15);
    EXPECT_EQ(scale, 1.25f);
    world.Frames(9);  // 0.15 s into the second tween
    // 0.15 s of 0.3 s is half-way, so 1.25 - 0.125 = 1.125.
    EXPECT_NEAR(scale, 1.125f, 1e-4f);
    // Rewinding undoes the later tween first, so the first one's start shows.
    s->Restart();
    EXPECT_EQ(scale, 1.0f);
    // The same 15 + 9 frames as before the restart, so the replay must give the same value.
    world.Frames(24);
    EXPECT_NEAR(scale, 1.125f, 1e-4f);
    world.Frames(9);
    EXPECT_EQ(scale, 1.0f);
}

TEST_F(SequenceTest, LoopsReplayTheTimeline) {
    // x: 0 -> 1 in 0.5 s, then 1 -> 3 in 0.5 s; a callback at 0.5 s.
    struct Row {
        LoopType type;
        // Values of x at frames 60, 75, 105 and 135. One pass lasts 60 frames, so the first three
        // fall in the second loop and the last comes after its end.
        float atTheTurn, at1250ms, at1750ms, atEnd;
        int callbacks;
        const char* why;
    };
    // At 1.25 s Restart is 0.25 s into the timeline, where x is 0.5; Yoyo has come back to 0.75 s,
    // where x is 2. The callback at 0.5 s is crossed once in each loop, in either direction.
    const Row rows[] = {
        {LoopType::Restart, 0.0f, 0.5f, 2.0f, 3.0f, 2, "the second loop starts over from 0"},
        {LoopType::Yoyo, 3.0f, 2.0f, 0.5f, 0.0f, 2, "the second loop plays the timeline backwards"},
    };
    for (const Row& r : rows) {
        // A new World for each row. The sequence made below advances with w and not with the
        // fixture's world.
        World w;
        float x = 0.0f;
        int callbacks = 0;
        Sequence* s = Tweens::NewSequence();
        s->Append(Linear(x, 1, 0.5f))
            ->AppendCallback([&] { ++callbacks; })
            ->Append(Linear(x, 3, 0.5f));
        s->SetLoops(2, r.type);
        w.Frames(45);
        EXPECT_NEAR(x, 2.0f, 1e-4f) << r.why;
        w.Frames(15);  // the frame that ends the first loop begins the second
        EXPECT_NEAR(x, r.atTheTurn, 1e-4f) << r.why;
        w.Frames(15);
        EXPECT_NEAR(x, r.at1250ms, 1e-4f) << r.why;
        w.Frames(30);
        EXPECT_NEAR(x, r.at1750ms, 1e-4f) << r.why;
        w.Frames(30);
        EXPECT_EQ(x, r.atEnd) << r.why;
        EXPECT_EQ(callbacks, r.callbacks) << r.why;
    }
}

TEST_F(SequenceTest, EaseOfTheSequenceReshapesItsTimeline) {
    float x = 0.0f;
    // The child is linear, so x shows the eased position of the sequence itself: half-way becomes
    // 0.5 * 0.5 = 0.25.
    Tweens::NewSequence()->Append(Linear(x, 1, 1.0f))->SetEase(Ease::InQuad);
    world.Frames(30);
    EXPECT_NEAR(x, 0.25f, 1e-4f);
}

TEST_F(SequenceTest, KillAllStopsARunningSequenceAndEverythingInIt) {
    float x = 0.0f;
    int completes = 0, kills = 0;
    Sequence* s = Tweens::NewSequence();
    s->Append(Linear(x, 1, 1.0f))
        ->InsertCallback(0.25f, Mark("a"))
        ->InsertCallback(0.75f, Mark("late"))
        ->OnComplete([&] { ++completes; })
        ->OnKill([&] { ++kills; });
    world.Frames(30);
    // The sequence counts as one; the tween nested in it is not counted separately.
    EXPECT_EQ(Tweens::KillAll(), 1);
    float shown = x;
    world.Frames(60);
    // The kill comes at frame 30, so the callback at 0.75 s, due at frame 45, is never reached.
    EXPECT_EQ(fired, (std::vector<std::string>{"a@15"}));
    EXPECT_EQ(x, shown);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, KillAllFromInsideACallbackSkipsTheRestOfThatStep) {
    float x = 0.0f;
    // All three entries share the time 0.5 s and are handled in the order they were added. The
    // kill comes first, so neither the callback after it nor the start of the tween may follow,
    // although 90 frames run past the whole timeline.
    Tweens::NewSequence()
        ->InsertCallback(0.5f, [] { Tweens::KillAll(); })
        ->InsertCallback(0.5f, Mark("same time, after"))
        ->Insert(0.5f, Linear(x, 1, 0.5f));
    world.Frames(90);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(x, 0.0f);
}

TEST_F(SequenceTest, NestedTweensTargetsAndIdsReachTheSequence) {
    GameObject* finger = GameObject::Create("Finger");
    float x = 0.0f, y = 0.0f;
    Sequence* s = Tweens::NewSequence();
    // Neither the target nor the id is set on the sequence. The queries and the kill below have to
    // find it through its children.
    s->Append(Linear(x, 1, 1.0f)->SetTarget(finger))->Append(Linear(y, 1, 1.0f)->SetId("pulse"));
    EXPECT_TRUE(Tweens::IsTweening(finger));
    EXPECT_TRUE(Tweens::IsTweening("pulse"));
    EXPECT_EQ(Tweens::Kill(finger), 1);  // the whole sequence
    EXPECT_FALSE(s->IsActive());
    EXPECT_FALSE(Tweens::IsTweening("pulse"));

    // Destroying a nested tween's target ends the sequence silently.
    int callbacks = 0;
    Sequence* t = Tweens::NewSequence();
    // OnComplete and OnKill share one counter, so zero at the end rules out both.
    t->Append(Linear(x, 2, 1.0f)->SetTarget(finger))->OnComplete([&] { ++callbacks; })->OnKill([&] {
        ++callbacks;
    });
    world.Frames(10);
    Destroy(finger);
    world.Frames(90);
    EXPECT_EQ(callbacks, 0);
    // Ten frames of a one-second tween to 2 bring x to about 0.33, and it must stop near there.
    EXPECT_LT(x, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, NestedTweenCallbacksFireInsideTheSequence) {
    float x = 0.0f;
    Tween* inner = Linear(x, 1, 0.25f)->OnStart(Mark("start"))->OnComplete(Mark("done"));
    // The interval puts the inner tween at 0.25 to 0.5 s, so its callbacks are due at frames 15
    // and 30.
    Tweens::NewSequence()->AppendInterval(0.25f)->Append(inner);
    world.Frames(60);
    EXPECT_EQ(fired, (std::vector<std::string>{"start@15", "done@30"}));
}

TEST_F(SequenceTest, ASequenceNestsInsideAnother) {
    float a = 0, b = 0;
    Sequence* inner = Tweens::NewSequence();
    inner->Append(Linear(a, 1, 0.25f))->Append(Linear(b, 1, 0.25f));
    Sequence* outer = Tweens::NewSequence();
    outer->AppendInterval(0.25f)->Append(inner)->SetLoops(2, LoopType::Yoyo);
    // The interval's 0.25 s plus the inner sequence's 0.5 s; the two loops are not included.
    EXPECT_EQ(outer->Duration(), 0.75f);
    world.Frames(30);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    world.Frames(15);
    EXPECT_EQ(b, 1.0f);
    // The turn was at 0.75 s, so the position is now 0.4 s. The tween of a began at 0.25 s, which
    // makes it (0.4 - 0.25) / 0.25 = 0.6 done.
    world.Frames(21);  // 0.35 s back along the timeline: b undone, a on its way back
    EXPECT_EQ(b, 0.0f);
    EXPECT_NEAR(a, 0.6f, 1e-4f);
    world.Frames(30);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, MisuseIsRefusedWithALogLine) {
    float x = 0.0f;
    LogCapture log;
    Sequence* s = Tweens::NewSequence();
    Tween* child = Linear(x, 1, 0.5f);
    s->Append(child);
    s->Append(child);                      // already in a sequence
    s->Append(nullptr);                    // nothing
    s->Insert(-1.0f, Linear(x, 1, 0.5f));  // before the start
    child->Kill();                         // belongs to the sequence
    EXPECT_TRUE(log.Contains(LogLevel::Error, "in a sequence already"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the tween is null"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "-1 s"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "control the sequence instead"));
    // The first Append is the one that counted; each refused call left the timeline as it was.
    EXPECT_EQ(s->Duration(), 0.5f);

    Tween* endless = Linear(x, 1, 0.5f)->SetLoops(-1);
    Sequence* u = Tweens::NewSequence();
    u->Append(endless);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "loops endlessly"));
    // The endless child is reported, yet it takes up the length of a single leg.
    EXPECT_EQ(u->Duration(), 0.5f);

    // Runs the sequence once, because a timeline can be extended only until it starts.
    world.Frame(kFrame);
    s->Append(Linear(x, 1, 0.5f));  // after its start
    EXPECT_TRUE(log.Contains(LogLevel::Error, "it has started"));
    EXPECT_EQ(s->Duration(), 0.5f);
}

}  // namespace
