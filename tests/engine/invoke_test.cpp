/*
 * Checks calling methods by name, either delayed, repeated or at once through SendMessage. Filler
 * lists its callable methods in a table and records each call, so the tests can read when and how
 * often it was reached. Delayed calls are driven by running world frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

class Filler : public Behaviour {
  public:
    std::vector<float> calls;
    void NitroFillerProgressShow() { calls.push_back(Time::time()); }
    void Once() { calls.push_back(-1.0f); }
    // Maps the names used by Invoke and SendMessage to members; a method missing here cannot be
    // called by name. The table is static, so the returned pointer stays valid.
    const MethodTable* Methods() const override {
        static const MethodTable t =
            MethodTable::Of<Filler>({{"NitroFillerProgressShow", &Filler::NitroFillerProgressShow},
                                     {"Once", &Filler::Once}});
        return &t;
    }
};

class InvokeTest : public ::testing::Test {
  protected:
    World world;
    Filler* filler = GameObject::Create("Nitro")->AddComponent<Filler>();
};

TEST_F(InvokeTest, RepeatingEverySecondRunsExactlyOncePerSecond) {
    filler->InvokeRepeating("NitroFillerProgressShow", 1.0f, 1.0f);
    // 600 frames make 10 s, and the first call is due after 1 s, so the calls fall at 1, 2 and so
    // on to 10.
    world.Frames(60 * 10);
    ASSERT_EQ(filler->calls.size(), 10u);
    for (size_t i = 0; i < filler->calls.size(); ++i)
        EXPECT_NEAR(filler->calls[i], i + 1.0f, 1e-3f);
    EXPECT_TRUE(filler->IsInvoking("NitroFillerProgressShow"));
    filler->CancelInvoke("NitroFillerProgressShow");
    world.Frames(120);
    EXPECT_EQ(filler->calls.size(), 10u);
}

TEST_F(InvokeTest, DelayedInvokeRunsOnceAndStopsWithItsOwner) {
    filler->Invoke("Once", 0.5f);
    // 29 frames are 0.483 s, just short of the delay.
    world.Frames(29);
    EXPECT_TRUE(filler->calls.empty());
    world.Frames(60);
    EXPECT_EQ(filler->calls.size(), 1u);
    EXPECT_FALSE(filler->IsInvoking("Once"));

    filler->InvokeRepeating("NitroFillerProgressShow", 0.0f, 0.1f);
    // Destroy waits until the end of the frame, while the repeat is still scheduled; the later
    // frames show that it dies with its owner.
    world.Destroy(filler->gameObject());
    world.Frames(60);  // must not call into a destroyed component
}

TEST_F(InvokeTest, UnknownMethodOrBadRateIsAnErrorNamingIt) {
    LogCapture log;
    filler->Invoke("NoSuchMethod", 1.0f);
    filler->InvokeRepeating("Once", 1.0f, 0.0f);
    // No frame has run, so both errors must come from the scheduling calls themselves.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Filler has no method 'NoSuchMethod'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "needs a rate above 0"));
    EXPECT_FALSE(filler->IsInvoking("NoSuchMethod"));
}

TEST_F(InvokeTest, SendMessageReachesNamedMethods) {
    EXPECT_TRUE(filler->gameObject()->SendMessage("Once"));
    EXPECT_FALSE(filler->gameObject()->SendMessage("Missing"));
    // SendMessage acts at once: the call is recorded without a frame.
    EXPECT_EQ(filler->calls.size(), 1u);
}

}  // namespace
