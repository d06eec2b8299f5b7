// What a judged shift shows and plays: the verdict word over the road, its
// sound, the camera kick and the green shift's speed lines, through the real
// race scene and its gate.
#include "controls/gear/shift_rating.h"

#include <string>
#include <vector>

#include "../support/screen_fakes.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gear_fixture.h"
#include "race/camera_controller.h"
#include "race/race_screens.h"

namespace controls_test {
namespace {

using ShiftRatingTest = GearFixture;

TEST(ShiftGradeTest, TheNeedlesSideOfTheZoneTellsEarlyFromLate) {
    Indicatorcontroller::Zone race;  // 296..340: the needle turns clockwise as revs rise
    const Indicatorcontroller::Zone drag9{310.0f, 320.0f, nullptr, nullptr};
    struct Case {
        bool inZone;
        float angle;
        const Indicatorcontroller::Zone* zone;
        ShiftGrade want;
    } cases[] = {
        {true, 320.0f, &race, ShiftGrade::Perfect},
        {true, 10.0f, &race, ShiftGrade::Perfect},   // the lit sprite decides, not the angle
        {false, 341.0f, &race, ShiftGrade::Early},   // just short of the zone
        {false, 10.0f, &race, ShiftGrade::Early},    // past half revs, well short
        {false, 90.0f, &race, ShiftGrade::Early},    // the needle at rest
        {false, 295.0f, &race, ShiftGrade::Late},    // just past it
        {false, 270.0f, &race, ShiftGrade::Late},    // full revs
        {false, 325.0f, &drag9, ShiftGrade::Early},  // a drag race's narrow zone
        {false, 305.0f, &drag9, ShiftGrade::Late},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShiftRating::Grade(c.inZone, c.angle, *c.zone), c.want) << c.angle;
}

TEST_F(ShiftRatingTest, AJudgedShiftShowsItsWordPlaysItsSoundAndKicksTheCamera) {
    struct Case {
        const char* name;
        bool racing;   // Normal, else BeforeStart (the countdown still running)
        bool feature;  // the green-zone feature
        bool inZone;
        float needleDeg;
        const char* word;  // null: no verdict shown
        const char* sound;
        bool lines;
    } cases[] = {
        {"green shift", true, true, true, 320.0f, "PERFECT!", "PerfectShift", true},
        {"early", true, true, false, 10.0f, "EARLY", "MissedShift", false},
        {"late", true, true, false, 280.0f, "LATE", "MissedShift", false},
        {"feature off: not judged", true, false, true, 320.0f, nullptr, nullptr, false},
        {"before the start: not judged", false, true, true, 320.0f, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Remote(c.feature ? R"({"first_gear_auto": false})"
                         : R"({"first_gear_auto": false, "greeanArea_activation_on": false})");
        if (c.racing)
            StartRace(5);
        else
            Start(5);
        Step(1);
        ShiftRating* rating = ShiftRating::instance;
        ASSERT_NE(rating, nullptr);
        ASSERT_NE(rating->word, nullptr);
        CameraController* cam = CameraController::instance;
        ASSERT_NE(cam, nullptr);
        screen_fakes::Sounds sounds;
        screen_fakes::Scoped<SoundPlayer> scoped(RaceScreens::links().sound, sounds);
        // Where the needle and the zone stand at the moment of the tap.
        Indicatorcontroller& zone = *Indicatorcontroller::instance;
        zone.ibre->transform()->SetLocalEulerAngles({0.0f, 0.0f, c.needleDeg});
        zone.meterLight->gameObject()->SetActive(c.inZone);
        ASSERT_TRUE(TapSlot(1).ok);

        if (!c.word) {
            EXPECT_FALSE(rating->word->activeInHierarchy());
            EXPECT_EQ(rating->ratedShifts, 0);
            EXPECT_TRUE(sounds.played.empty());
            Step(6);
            EXPECT_EQ(cam->jolt(), engine::Vector3{});
            continue;
        }
        EXPECT_TRUE(rating->word->activeInHierarchy());
        EXPECT_EQ(rating->label->text, c.word);
        EXPECT_EQ(rating->label->color, ShiftRating::ColorOf(*rating->lastGrade));
        EXPECT_EQ(rating->shadow->text, c.word);
        EXPECT_EQ(sounds.played, std::vector<std::string>{c.sound});
        EXPECT_EQ(rating->speedLines->gameObject()->activeInHierarchy(), c.lines);
        EXPECT_GT(rating->word->transform()->localScale().x, 1.3f);  // it pops in large
        Step(8);
        EXPECT_GT(cam->jolt().magnitude(), 0.05f) << "no camera kick";
        // Settled, then gone: the word a little under a second, the kick sooner.
        EXPECT_FLOAT_EQ(rating->word->transform()->localScale().x, 1.0f);
        StepSeconds(ShiftRating::kShowSeconds);
        EXPECT_FALSE(rating->word->activeInHierarchy());
        EXPECT_FALSE(rating->speedLines->gameObject()->activeInHierarchy());
        EXPECT_EQ(cam->jolt(), engine::Vector3{});
    }
}

// Three verdicts in a row: each shift shows its own, the latest replacing the last.
TEST_F(ShiftRatingTest, EachShiftReplacesTheVerdictBeforeIt) {
    Remote(R"({"first_gear_auto": false})");
    StartRace(5);
    Step(1);
    Indicatorcontroller& zone = *Indicatorcontroller::instance;
    ShiftRating& rating = *ShiftRating::instance;
    const struct {
        int gear;
        bool inZone;
        float needleDeg;
        const char* word;
    } shifts[] = {
        {1, true, 320.0f, "PERFECT!"}, {2, false, 20.0f, "EARLY"}, {3, true, 300.0f, "PERFECT!"}};
    int n = 0;
    for (const auto& s : shifts) {
        zone.ibre->transform()->SetLocalEulerAngles({0.0f, 0.0f, s.needleDeg});
        zone.meterLight->gameObject()->SetActive(s.inZone);
        ASSERT_TRUE(TapSlot(s.gear).ok);
        EXPECT_EQ(rating.label->text, s.word);
        EXPECT_EQ(rating.ratedShifts, ++n);
        EXPECT_FLOAT_EQ(rating.label->color.a, 1.0f);  // a fresh word, not the fading one
        StepSeconds(0.3f);
    }
}

}  // namespace
}  // namespace controls_test
