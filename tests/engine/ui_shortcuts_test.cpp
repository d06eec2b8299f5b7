/*
 * Checks the ready-made tweens for UI parts: tint, fade, shake and scrambled digits, and the
 * reading of a number out of a label. A test starts a tween on an image, a text or its transform,
 * steps the world by frames and looks at the part half-way and at the end. The tests also count
 * the active tweens, to see that one replaces another on the same part and that none outlives its
 * object.
 */
#include "engine/tween/ui_shortcuts.h"

#include <gtest/gtest.h>

#include <cctype>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

class UiShortcutsTest : public ::testing::Test {
  protected:
    // Declared first so that the world exists before the objects below are created.
    World world;
    GameObject* tile = GameObject::Create("Tile");
    Image* face = tile->AddComponent<Image>();
    Text* caption = GameObject::Create("Caption", tile)->AddComponent<Text>();
};

TEST_F(UiShortcutsTest, TintEndsOnItsColourAndTheLastCallWins) {
    face->color = Color::white();
    tweens::TintTo(face, Color(1, 0, 0, 1), 1.0f);
    world.Frames(30);
    EXPECT_LT(face->color.g, 1.0f);
    EXPECT_GT(face->color.g, 0.0f);

    // A second tint half-way takes over from where the first left the colour.
    tweens::TintTo(face, Color(0, 0, 1, 0.5f), 0.5f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    // Long enough for the new tint and for the half second the first one had left, so a first tint
    // still running would have had time to write its red.
    world.Frames(60);
    EXPECT_TRUE(face->color == Color(0, 0, 1, 0.5f));
    EXPECT_FALSE(Tweens::IsTweening(face));
}

TEST_F(UiShortcutsTest, FadeMovesOnlyTheAlpha) {
    face->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    tweens::FadeTo(face, 0.0f, 0.5f);
    world.Frames(15);
    EXPECT_GT(face->color.a, 0.0f);
    EXPECT_LT(face->color.a, 1.0f);
    world.Frames(15);
    EXPECT_TRUE(face->color == Color(0.2f, 0.4f, 0.6f, 0.0f));
}

TEST_F(UiShortcutsTest, ShakeTurnsWithinItsStrengthAndComesBackToTheStart) {
    Transform* t = caption->transform();
    // Starting from 30 degrees tells a return to the start apart from a reset to zero.
    t->SetLocalEulerAngles({0, 0, 30});
    const Quaternion start = t->localRotation();
    Random::InitState(7);
    // Notes the first number of the seeded sequence, then seeds again. If the shake drew from the
    // sequence, the draw at the end would give a later number.
    const int before = Random::Range(0, 1 << 30);
    Random::InitState(7);

    tweens::ShakeRotation(t, 0.5f, 40.0f, 20, 90.0f);
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        world.Frame(1.0 / 60);
        const float off = Quaternion::Angle(t->localRotation(), start);
        EXPECT_LE(off, 40.0f + 0.01f);
        widest = std::max(widest, off);
    }
    EXPECT_GT(widest, 10.0f) << "it shook";
    EXPECT_LT(Quaternion::Angle(t->localRotation(), start), 0.01f);
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_EQ(Random::Range(0, 1 << 30), before) << "the game's random sequence is not drawn from";
}

TEST_F(UiShortcutsTest, ScrambledDigitsSettleFromTheLeftOnTheTarget) {
    caption->supportRichText = false;
    tweens::ScrambleDigitsTo(caption, "1250", 1.0f);
    EXPECT_TRUE(caption->supportRichText);
    world.Frames(33);  // a little over half-way: the first two characters are reached
    ASSERT_EQ(caption->text.size(), 4u);
    EXPECT_EQ(caption->text.substr(0, 2), "12");
    // isdigit needs a value in the unsigned char range; a negative char would be undefined
    // behaviour.
    for (char c : caption->text.substr(2)) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)));
    // 63 frames in all, just past the 60 that the one second takes.
    world.Frames(30);
    EXPECT_EQ(caption->text, "1250");
}

TEST_F(UiShortcutsTest, TweensEndWithTheirPartAndNullPartsAreSkipped) {
    tweens::TintTo(face, Color(0, 0, 0, 1), 1.0f);
    tweens::ScrambleDigitsTo(caption, "90", 1.0f);
    tweens::ShakeRotation(caption->transform(), 1.0f, 10.0f, 10, 90.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 3);
    // The caption is a child of the tile, so this ends the tweens of all three parts.
    Destroy(tile);
    world.Frame(1.0 / 60);  // no setter runs on the destroyed parts
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    EXPECT_EQ(tweens::TintTo(nullptr, Color::white(), 1.0f), nullptr);
    EXPECT_EQ(tweens::FadeTo(nullptr, 0.0f, 1.0f), nullptr);
    EXPECT_EQ(tweens::ShakeRotation(nullptr, 1.0f, 10.0f, 10, 90.0f), nullptr);
    EXPECT_EQ(tweens::ScrambleDigitsTo(nullptr, "1", 1.0f), nullptr);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Commas and dots between digits are skipped, so "1,250" gives 1250, while a space ends the run,
// so "12 of 40" gives 12. A minus sign is ignored, and text without digits gives 0, the same as
// "0".
TEST(NumberInTest, ReadsTheFirstRunOfDigits) {
    const struct {
        const char* text;
        int number;
    } cases[] = {
        {"", 0},      {"0", 0},        {"150", 150},     {"1,250", 1250}, {"1.250.000", 1250000},
        {"$ 75", 75}, {"x3 COINS", 3}, {"12 of 40", 12}, {"COINS", 0},    {",5", 5},
        {"7,", 7},    {"-20", 20},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberIn(c.text), c.number) << "'" << c.text << "'";
}

}  // namespace
