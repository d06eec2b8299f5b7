// The knob's teaching aids: the hint finger and its 2-second repeat, its end,
// the gear-up / gear-down text and the engine-stopped text.
#include "core/game_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "gear_fixture.h"
#include "race/level_manager.h"
#include "race/race_screens.h"

namespace controls_test {
namespace {

class HintsTest : public GearFixture {
  protected:
    engine::GameObject* Finger() { return ShiftKnob::instance->tutorialParmak->gameObject(); }
    float FingerAlpha() { return ShiftKnob::instance->tutorialParmak->color.a; }
    engine::Vector2 FingerAt() {
        return Finger()->GetComponent<engine::RectTransform>()->position();
    }
    static engine::Vector2 SlotAt(int gear) {
        return ShiftKnob::instance->SlotOf(gear)
            ->gameObject()
            ->GetComponent<engine::RectTransform>()
            ->position();
    }
};

TEST_F(HintsTest, TheStartOfAnEarlyLevelPointsAtFirstGearUntilItEngages) {
    Start(1);  // levels 1 to 4 start with the finger on first gear
    EXPECT_EQ(GameManager::Tutorial(), 0);
    ASSERT_TRUE(Finger()->activeSelf());
    EXPECT_FLOAT_EQ(FingerAlpha(), 1.0f);
    EXPECT_NEAR(FingerAt().x, SlotAt(1).x, 0.5f);
    EXPECT_NEAR(FingerAt().y, SlotAt(1).y, 0.5f);
    StepSeconds(0.25f);
    EXPECT_LT(Finger()->transform()->localScale().x, 1.0f);  // pulsing

    ASSERT_TRUE(TapSlot(1).ok);
    StepSeconds(0.35f);  // engaged after 0.06 s, faded out 0.2 s later
    EXPECT_EQ(GameManager::Tutorial(), 1);
    EXPECT_NEAR(FingerAlpha(), 0.0f, 1e-3f);
    StepSeconds(2.5f);  // the repeat finds the tutorial done
    EXPECT_NEAR(FingerAlpha(), 0.0f, 1e-3f);
}

TEST_F(HintsTest, TheFingerComesBackEveryTwoSecondsWhileTheHintIsPending) {
    Remote(R"({"first_gear_auto": false})");
    Start(6);  // no start hint past level 4
    ShiftKnob& knob = *ShiftKnob::instance;
    GameManager::SetTutorial(0);
    knob.TutorialSignalFinger(2);
    EXPECT_NEAR(FingerAt().x, SlotAt(2).x, 0.5f);
    knob.tutorialParmak->color.a = 0.0f;  // as if it had faded
    StepSeconds(1.9f);
    EXPECT_FLOAT_EQ(FingerAlpha(), 0.0f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(FingerAlpha(), 1.0f);

    // Once the race has moved on, the finger shows once more but stops repeating.
    LevelManager::gameState = GameState::Victory;
    StepSeconds(2.0f);
    knob.tutorialParmak->color.a = 0.0f;
    StepSeconds(2.5f);
    EXPECT_FLOAT_EQ(FingerAlpha(), 0.0f);
}

TEST_F(HintsTest, TheFingerStaysAwayOnceTheTutorialIsDone) {
    Remote(R"({"first_gear_auto": false})");
    Start(6);
    GameManager::SetTutorial(1);
    ShiftKnob::instance->TutorialSignalFinger(2);
    EXPECT_FALSE(Finger()->activeSelf());
}

TEST_F(HintsTest, EndingTheFingerFadesItAndMarksTheTutorialDone) {
    Start(1);
    ASSERT_FLOAT_EQ(FingerAlpha(), 1.0f);
    RaceScreens::Gate().ParmakKiller(0.5f);
    EXPECT_EQ(GameManager::Tutorial(), 1);
    StepSeconds(0.25f);
    EXPECT_GT(FingerAlpha(), 0.0f);
    StepSeconds(0.3f);
    EXPECT_NEAR(FingerAlpha(), 0.0f, 1e-3f);
    EXPECT_FALSE(engine::Tweens::IsTweening(Finger()));  // the pulse was stopped too

    Start(1);
    RaceScreens::Gate().ParmakKiller(0.0f);  // the finish: at once
    EXPECT_FLOAT_EQ(FingerAlpha(), 0.0f);
}

TEST_F(HintsTest, TheGearHintTextFlashesThenFades) {
    Start(3);
    ShiftKnob& knob = *ShiftKnob::instance;
    for (bool up : {true, false}) {
        RaceScreens::Gate().GearTextAnimater(up);
        engine::Text* text = knob.gearUpAndDownText;
        EXPECT_TRUE(text->gameObject()->activeSelf());
        EXPECT_EQ(text->text, up ? "GEAR UP!" : "GEAR DOWN!");  // the English lines
        EXPECT_FLOAT_EQ(text->color.a, 1.0f);
        StepSeconds(0.3f);  // shrunk to 0.8 by the first pulse
        EXPECT_NEAR(text->transform()->localScale().x, 0.8f, 0.02f);
        StepSeconds(0.6f);  // three pulses end small, then the fade
        EXPECT_FLOAT_EQ(text->color.a, 1.0f);
        StepSeconds(0.25f);
        EXPECT_NEAR(text->color.a, 0.0f, 1e-3f);
    }
}

TEST_F(HintsTest, TheEngineStoppedTextRisesAndGoes) {
    Start(3);
    RaceScreens::Gate().EngineStopFunc();
    engine::Text* text = ShiftKnob::instance->t_stopped;
    auto* rect = text->gameObject()->GetComponent<engine::RectTransform>();
    EXPECT_TRUE(text->gameObject()->activeSelf());
    EXPECT_EQ(rect->anchoredPosition(), (engine::Vector2{0.0f, 570.0f}));
    StepSeconds(0.75f);
    EXPECT_GT(rect->anchoredPosition().y, 570.0f);
    EXPECT_GT(text->color.a, 0.0f);
    StepSeconds(0.8f);
    EXPECT_FALSE(text->gameObject()->activeSelf());
    EXPECT_NEAR(rect->anchoredPosition().y, 670.0f, 0.5f);
}

}  // namespace
}  // namespace controls_test
