// The gearbox panel: which gate the start button shows, its slot list, the
// special-build and tiptronic variants, and that only the shown gate's slots
// answer the ShiftSlot handler.
#include "controls/gear/gearbox.h"

#include <string>

#include "core/game_manager.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_path.h"
#include "gear_fixture.h"
#include "race/level_manager.h"
#include "race/race_screens.h"

namespace controls_test {
namespace {

using GearboxTest = GearFixture;

// Runs the whole start sequence once per transmission level, because the scene holds the gates of
// the other levels too and has to pick one. The point count covers more than slots: Gears5 gives 1
// neutral + 5 gears + 2 junctions = 8, while Gears7 gives 1 + 7 + 4 = 12.
TEST_F(GearboxTest, TheStartButtonShowsTheGateOfTheTransmissionLevel) {
    struct Case {
        int transmission;
        const char* layout;
        size_t points;  // neutral, the gears, the junctions off the neutral slot
    } cases[] = {{0, "Gears5", 8}, {1, "Gears6", 9}, {2, "Gears7", 12}, {3, "Gears8", 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // The level is set before Load, so the scene built for this case already sees it.
        GameManager::SetTransmissionUpgrade(c.transmission);
        Load(3);
        // A path lookup finds the gate while it is still hidden, unlike the slot lookup further
        // down. The object found here is kept and compared after the tap, which proves that this
        // same gate was switched on.
        engine::UiLookup gate =
            engine::UiPath::Resolve(std::string("Canvas/GearPanel/Gearbox/") + c.layout);
        ASSERT_TRUE(gate) << gate.error;
        EXPECT_FALSE(gate.object->activeInHierarchy());
        EXPECT_EQ(ShiftKnob::instance, nullptr);  // no knob before the start button

        // Tapped directly instead of through Start, since the hidden state before the tap has to
        // be checked first.
        ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
        EXPECT_TRUE(gate.object->activeInHierarchy());
        EXPECT_EQ(Gearbox::instance->trnsfrm->gameObject(), gate.object);
        ShiftKnob& knob = *ShiftKnob::instance;
        EXPECT_EQ(knob.gameObject()->transform()->parent()->gameObject(), gate.object);
        EXPECT_EQ(knob.smallCircleList.size(), c.points);
        // Level 0 has five gears and level 3 has eight. Slot 0 is neutral, so the loop below
        // visits top + 1 slots.
        const int top = c.transmission + 5;
        for (int g = 0; g <= top; ++g) {
            engine::UiLookup slot = engine::HandlerTargets::Find("ShiftSlot", g);
            ASSERT_TRUE(slot) << slot.error;
            EXPECT_EQ(slot.object->transform()->parent()->gameObject(), gate.object) << g;
            EXPECT_EQ(knob.SlotOf(g)->gameObject(), slot.object) << g;
        }
        // At level 0 this asks for gear 6, which the larger gates do have; the lookup must still
        // fail because they are hidden.
        EXPECT_FALSE(engine::HandlerTargets::Find("ShiftSlot", top + 1))
            << "a slot past the top gear";
    }
}

TEST_F(GearboxTest, OnlyTheShownGateAnswersItsSlots) {
    GameManager::SetTransmissionUpgrade(0);
    Load(3);
    // Before the start button no gate is shown: every slot is out of reach.
    engine::UiLookup none = engine::HandlerTargets::Find("ShiftSlot", 1);
    EXPECT_FALSE(none);
    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    engine::UiLookup slot = engine::HandlerTargets::Find("ShiftSlot", 3);
    ASSERT_TRUE(slot) << slot.error;
    // Slot 3 exists in more than one gate, so a successful lookup alone proves little. The full
    // path shows that the answer came from Gears5.
    EXPECT_EQ(engine::UiPath::Of(slot.object), "Canvas/GearPanel/Gearbox/Gears5/Slot3");
    // The finish hides the gate with its knob.
    RaceScreens::Activate(RacePanelKind::Gearbox, false);
    EXPECT_FALSE(engine::HandlerTargets::Find("ShiftSlot", 3));
}

TEST_F(GearboxTest, TheGateLabelShowsTheRemoteText) {
    // Set before Start, which loads the level and brings the label on screen.
    Remote(R"({"gear_Text": "SHIFT"})");
    Start(3);
    engine::UiLookup label = engine::UiPath::Resolve("Canvas/GearPanel/Gearbox/Gears5/GearText");
    ASSERT_TRUE(label);
    EXPECT_EQ(label.object->GetComponent<engine::Text>()->text, "SHIFT");
}

TEST_F(GearboxTest, TheSpecialBuildSwapsTheGatePicture) {
    // Odd levels use the special build and even ones the plain picture, so one pass covers both:
    // level 1 expects Special_Build_6 and level 2 expects GearGate7.
    for (int transmission = 0; transmission < Gearbox::kLayouts; ++transmission) {
        GameManager::SetTransmissionUpgrade(transmission);
        LevelManager::specialbuildcartransform = transmission % 2 == 1;
        Load(3);
        // Shows the gate without the start button. The second argument is false here; true selects
        // the event scene, as in the next test.
        Gearbox::instance->Activater(true, false);
        const std::string want =
            LevelManager::specialbuildcartransform
                ? "Special_Build_Gears/Special_Build_" + std::to_string(transmission + 5)
                : "UI/GearGate" + std::to_string(transmission + 5);
        EXPECT_EQ(Gearbox::instance->gateImages[transmission]->sprite, want);
    }
    // The flag is static and would outlive the scene, so it is put back for later tests. The
    // checks above are EXPECTs, which do not leave the test early, so a mismatch still reaches
    // this reset.
    LevelManager::specialbuildcartransform = false;
}

// Both settings are chosen to conflict with the expected result: level 3 would normally pick
// layouts[3], and the flag would pick the special picture. The event argument has to override the
// two.
TEST_F(GearboxTest, TheEventSceneAlwaysShowsFiveGears) {
    GameManager::SetTransmissionUpgrade(3);
    LevelManager::specialbuildcartransform = true;
    Load(3);
    Gearbox::instance->Activater(true, true);
    // activeSelf reads the gate's own switch, so the result does not depend on whether its parents
    // are shown.
    EXPECT_TRUE(Gearbox::instance->layouts[0]->gameObject()->activeSelf());
    EXPECT_FALSE(Gearbox::instance->layouts[3]->gameObject()->activeSelf());
    EXPECT_EQ(Gearbox::instance->gateImages[0]->sprite, "UI/GearGate5");  // no special build there
    LevelManager::specialbuildcartransform = false;
}

// The seven- and eight-gear gates shrink further, to 0.66 instead of 0.8, and their buttons stay
// at scale 1.0 instead of growing to 1.2. The rev counter also drops by 119 for them, while the
// gate's own position is the same in the four cases.
TEST_F(GearboxTest, TiptronicShrinksTheGateAndShowsItsButtons) {
    struct Case {
        int transmission;
        engine::Vector3 gateScale;
        engine::Vector3 buttonScale;
        engine::Vector2 revCounter;
    } cases[] = {
        {0, {0.8f, 0.8f, 0.85f}, {1.2f, 1.2f, 1.0f}, {-155.0f, 0.0f}},
        {1, {0.8f, 0.8f, 0.85f}, {1.2f, 1.2f, 1.0f}, {-155.0f, 0.0f}},
        {2, {0.66f, 0.66f, 0.85f}, {1.0f, 1.0f, 1.0f}, {-155.0f, -119.0f}},
        {3, {0.66f, 0.66f, 0.85f}, {1.0f, 1.0f, 1.0f}, {-155.0f, -119.0f}},
    };
    Remote(R"({"tiptronic_activation_on": true})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transmission);
        GameManager::SetTransmissionUpgrade(c.transmission);
        Start(3);
        ASSERT_NE(Gearbox::instance, nullptr);
        Gearbox& box = *Gearbox::instance;
        // Without the gate on screen its transform is not set: nothing below can be read.
        ASSERT_TRUE(box.tiptronicButtons->activeInHierarchy());
        ASSERT_NE(box.trnsfrm, nullptr);
        EXPECT_EQ(box.trnsfrm->anchoredPosition(), (engine::Vector2{-155.0f, 0.0f}));
        EXPECT_EQ(box.trnsfrm->transform()->localScale(), c.gateScale);
        EXPECT_EQ(box.tiptronicButtons->transform()->localScale(), c.buttonScale);
        EXPECT_EQ(Devirinator::instance->dvrtrns->anchoredPosition(), c.revCounter);
    }
}

TEST_F(GearboxTest, ATransmissionLevelPastTheGatesIsReported) {
    // The capture must exist before LayoutFor runs, or the error would not be recorded.
    engine::LogCapture log;
    // Out-of-range levels are clamped to the nearest gate: 5 becomes 3, the last index, and -1
    // below becomes 0.
    EXPECT_EQ(Gearbox::LayoutFor(5), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "transmission level 5 is outside 0..3"));
    EXPECT_EQ(Gearbox::LayoutFor(-1), 0);
}

}  // namespace
}  // namespace controls_test
