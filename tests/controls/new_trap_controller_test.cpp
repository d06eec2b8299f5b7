// Newer traps: which levels show them, and the arming cycle of their animation
// switching the trigger (and moving the trap) on the record's timing.
#include "controls/hazards/new_trap_controller.h"

#include <string>

#include "engine/physics/box_collider.h"
#include "hazards_fixture.h"
#include "scenes/hazards_ui.h"

namespace hazards_test {
namespace {

class TrapTest : public HazardsFixture {};

TEST_F(TrapTest, ShownBySwitchOfTheLevelKind) {
    // Level 12 carries "Spike_small", boss level 15 "Wrecking Ball(c)".
    struct Case {
        int level;
        bool traps, bossTraps, shown;
    } cases[] = {
        {12, true, false, true},  {12, false, true, false}, {12, false, false, false},
        {15, true, false, false},  // a boss level listens to its own switch only
        {15, false, true, true},
    };
    for (const Case& c : cases) {
        Remote((std::string(R"({"updatedTrapsActive": )") + (c.traps ? "true" : "false") +
                R"(, "updatedBossTrapsActive": )" + (c.bossTraps ? "true" : "false") + "}")
                   .c_str());
        LevelManager& lm = Load(c.level);
        Step(1);
        std::vector<GameObject*> lanes = Lanes(lm);
        ASSERT_FALSE(lanes.empty());
        for (GameObject* lane : lanes) {
            std::vector<GameObject*> traps = Traps(lane);
            ASSERT_EQ(traps.size(), 1u) << "level " << c.level;
            EXPECT_EQ(traps[0]->activeSelf(), c.shown) << "level " << c.level << " " << lane->name;
            auto* controller = traps[0]->GetComponent<NewTrapController>();
            ASSERT_NE(controller, nullptr);
            EXPECT_EQ(controller->layerMask, ~4096);
        }
    }
}

// Samples a hand-built trap's arming from the first step of its animation.
class ArmingTest : public HazardsFixture {
  protected:
    void SetUp() override {
        HazardsFixture::SetUp();
        Remote(R"({"updatedTrapsActive": true})");
        Load(12);
    }
    NewTrapController* Trap(const char* name, float armed, float safe, float phase) {
        content::TrapRecord r;
        r.name = name;
        r.armedSeconds = armed;
        r.safeSeconds = safe;
        r.phaseSeconds = phase;
        GameObject* marker = GameObject::Create(name);
        marker->tag = "Traps";
        NewTrapController* c = DressTrap(marker, r);
        Step(1);  // the trap's first frame: shown, and the animation takes its first step
        return c;
    }
};

TEST_F(ArmingTest, TriggerFollowsTheRecordCycle) {
    // Armed 1 s, safe 1.5 s: a 2.5 s cycle, entered `phase` seconds in.
    struct Case {
        float phase;
        float at;  // s after the first step
        bool armed;
    } cases[] = {
        {0.0f, 0.5f, true},  {0.0f, 1.5f, false},
        {0.0f, 2.2f, false}, {0.0f, 3.0f, true},  // into the second cycle
        {2.0f, 0.2f, false}, {2.0f, 0.8f, true},  // the cycle wraps 0.5 s after the start
        {0.5f, 0.2f, true},  {0.5f, 0.8f, false},
        {1.0f, 0.2f, false},  // entered at the safe moment itself
        {3.0f, 0.2f, true},   // a phase past one cycle counts from the next
    };
    for (const Case& c : cases) {
        NewTrapController* trap = Trap("Spike_small", 1.0f, 1.5f, c.phase);
        ASSERT_NE(trap, nullptr);
        auto* box = trap->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        StepSeconds(c.at);
        EXPECT_EQ(trap->damagePlayer, c.armed) << "phase " << c.phase << " at " << c.at;
        EXPECT_EQ(box->enabled(), c.armed) << "phase " << c.phase << " at " << c.at;
        engine::World::instance().DestroyImmediate(trap->gameObject());
    }
}

TEST_F(ArmingTest, PressComesDownWhileArmed) {
    NewTrapController* press = Trap("Press MAchine(c)", 1.2f, 1.5f, 0.0f);
    engine::Transform* head = press->transform()->Find("Head");
    ASSERT_NE(head, nullptr);
    StepSeconds(0.6f);
    ASSERT_TRUE(press->damagePlayer);
    const float down = head->localPosition().y;
    StepSeconds(1.2f);  // 1.8 s: well into the safe time
    ASSERT_FALSE(press->damagePlayer);
    const float up = head->localPosition().y;
    EXPECT_LT(down, 1.0f);
    EXPECT_GT(up, down + 3.0f);
}

TEST_F(ArmingTest, OlderTrapIsAlwaysArmed) {
    content::TrapRecord r;
    r.name = "Road Blockade";
    r.newer = false;
    GameObject* marker = GameObject::Create(r.name);
    EXPECT_EQ(DressTrap(marker, r), nullptr);
    StepSeconds(3.0f);
    auto* box = marker->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_TRUE(box->enabled());
}

}  // namespace
}  // namespace hazards_test
