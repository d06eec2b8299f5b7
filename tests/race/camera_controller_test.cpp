/*
 * Tests the race camera's offsets, aim, lens and damping against a loaded level. Remote values are
 * set before the level loads, and the camera is then fetched through its static instance. Tapping
 * the level starter begins a tween from the start view, index 0, to the race view, index 1, which
 * the tests sample partway and after its end by stepping the simulated time.
 */
#include "race/camera_controller.h"

#include <gtest/gtest.h>

#include "engine/render/motion_blur.h"
#include "race_fixture.h"

using engine::Vector3;
using race_test::RaceFixture;

namespace {

TEST(StringToVector3Test, ThreeNumbersOrTheFallbackOfTheLevelKind) {
    engine::World world;  // no tuning table: the built-in defaults
    struct Case {
        const char* text;
        Vector3 want;
    } cases[] = {{"3.5,3,-7", {3.5f, 3, -7}}, {"1,2.25,-9", {1, 2.25f, -9}}, {"4,2", {3.5f, 3, -7}},
                 {"1,2,3,4", {3.5f, 3, -7}},  {"a,b,c", {3.5f, 3, -7}},      {"", {3.5f, 3, -7}}};
    // Parsing is all or nothing: "4,2" gives the full fallback (3.5, 3, -7) and does not keep the
    // 4, and a fourth number is refused as well.
    for (const Case& c : cases)
        EXPECT_EQ(CameraController::StringToVector3(c.text), c.want) << c.text;
}

class CameraTest : public RaceFixture {};

TEST_F(CameraTest, StartScreenOffsetThenTheRemoteRaceOffsetOverAThirdOfASecond) {
    Remote(R"({"gameplayCameraOffset": "2,4,-9"})");
    LevelManager& lm = Load(3);
    CameraController* cam = CameraController::instance;
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->followCam->follow(), lm.player->transform());
    EXPECT_EQ(cam->followCam->lookAt(), lm.player->transform());
    EXPECT_EQ(cam->cameraOffsets[1], Vector3(2, 4, -9));
    // Before the start tap the camera sits at index 0, even though the remote offset is already
    // stored at index 1.
    EXPECT_EQ(cam->followCam->followOffset, cam->cameraOffsets[0]);
    EXPECT_EQ(cam->followCam->damping, Vector3(0.35f, 0.5f, 0.42f));
    EXPECT_EQ(cam->followCam->bindingMode(), engine::FollowBinding::LockToTargetNoRoll);

    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    StepSeconds(0.1f);
    EXPECT_NE(cam->followCam->followOffset, cam->cameraOffsets[1]);  // still on its way
    // Together with the first 0.1 s this makes 0.4 s, just past the third of a second the move
    // takes, so the offset must equal the target exactly.
    StepSeconds(0.3f);
    EXPECT_EQ(cam->followCam->followOffset, Vector3(2, 4, -9));
}

TEST_F(CameraTest, PedalAndWheelLevelsKeepTheHeadingOfAssignmentAndWheelsLookAhead) {
    Remote(R"({"wheelTransformSystem": true})");
    Load(3);
    engine::FollowCamera* follow = CameraController::instance->followCam;
    EXPECT_EQ(follow->bindingMode(), engine::FollowBinding::LockToTargetOnAssign);
    EXPECT_FLOAT_EQ(follow->lookAheadTime, 0.15f);
    EXPECT_FLOAT_EQ(follow->lens.fieldOfView, 110.0f);
}

TEST_F(CameraTest, DampingAndMotionBlurSwitches) {
    Load(2);
    CameraController* cam = CameraController::instance;
    cam->SetCameraDamping(6, 6, 6);
    EXPECT_EQ(cam->followCam->damping, Vector3(6, 6, 6));
    cam->SetMotionBlur(true);
    EXPECT_TRUE(cam->GetComponent<engine::MotionBlur>()->active);
    cam->SetMotionBlur(false);
    EXPECT_FALSE(cam->GetComponent<engine::MotionBlur>()->active);
    // With a duration of 0 the offset is in place when the call returns, so no frame is stepped
    // before the check.
    cam->SetCameraOffset(4, false, 0.0f);
    EXPECT_EQ(cam->followCam->followOffset, cam->cameraOffsets[4]);
}

// Each offset brings its own aim and lens, on the same tween; wheel levels keep theirs.
TEST_F(CameraTest, TheRaceViewAimsAcrossTheLanesWithAWideLens) {
    for (bool wheels : {false, true}) {
        SCOPED_TRACE(wheels ? "wheel transformation" : "gearbox");
        // The gearbox pass sets an empty document explicitly, and both passes load the level anew
        // so the camera starts from its first view.
        Remote(wheels ? R"({"wheelTransformSystem": true})" : "{}");
        Load(3);
        CameraController* cam = CameraController::instance;
        engine::FollowCamera* follow = cam->followCam;
        // Wheel levels hold 110 degrees throughout, so the same number is expected at the start,
        // after the move and in the victory view.
        const float startFov = wheels ? 110.0f : cam->cameraFieldOfViews[0];
        EXPECT_FLOAT_EQ(follow->lens.fieldOfView, startFov);
        EXPECT_EQ(follow->aimOffset, Vector3{});
        ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
        StepSeconds(0.1f);
        // Sampled at 0.1 s to show that the lens widens gradually with the offset; it is skipped
        // for wheel levels, whose lens does not move.
        if (!wheels) EXPECT_GT(follow->lens.fieldOfView, startFov);  // on its way
        StepSeconds(0.3f);
        EXPECT_FLOAT_EQ(follow->lens.fieldOfView, wheels ? 110.0f : cam->cameraFieldOfViews[1]);
        EXPECT_EQ(follow->aimOffset, wheels ? Vector3{} : cam->cameraAimOffsets[1]);
        cam->SetCameraOffset(2, false, 0.0f);  // the victory view looks at the car again
        EXPECT_FLOAT_EQ(follow->lens.fieldOfView, wheels ? 110.0f : cam->cameraFieldOfViews[2]);
        EXPECT_EQ(follow->aimOffset, Vector3{});
    }
}

}  // namespace
