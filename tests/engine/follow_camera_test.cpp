/*
 * Checks a camera rig that keeps an offset from a moving target, with damping, binding modes,
 * aiming and lens settings. The fixture builds a car moved by a Driver and a camera object
 * carrying both Camera and FollowCamera; tests change the rig or the car, run frames and read the
 * camera's transform. The rig has to act after the Driver within a frame, or the undamped test
 * would see it lag behind. Tests that check placement or aim set damping to zero, so that one
 * frame is enough to arrive.
 */
#include "engine/render/follow_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

using namespace engine;

namespace {

// Moves its object at a constant speed. World space keeps the path independent of the way the car
// is turned.
class Driver : public Behaviour {
  public:
    Vector3 velocity;  // metres per second
    void Update() override {
        transform()->Translate(velocity * Time::deltaTime(), Transform::Space::World);
    }
};

class FollowCameraTest : public ::testing::Test {
  protected:
    FollowCameraTest() {
        // The World is declared before the other members, so it exists by the time the constructor
        // body creates objects. The raw pointers here do not own what they point to.
        car = GameObject::Create("Car");
        driver = car->AddComponent<Driver>();
        GameObject* cam = GameObject::Create("Main Camera");
        camera = cam->AddComponent<Camera>();
        rig = cam->AddComponent<FollowCamera>();
        rig->followOffset = {3.5f, 3, -7};
        rig->SetBindingMode(FollowBinding::WorldSpace);
        rig->SetFollow(car->transform());
    }
    Vector3 cameraPos() const { return rig->transform()->position(); }
    World world;
    GameObject* car;
    Driver* driver;
    Camera* camera;
    FollowCamera* rig;
};

TEST_F(FollowCameraTest, ZeroDampingKeepsTheCameraExactlyOnTargetPlusOffset) {
    rig->damping = {0, 0, 0};
    driver->velocity = {0, 0, 40};
    for (int i = 0; i < 30; ++i) {
        world.Frame(1.0 / 60);
        // At 40 m/s the car covers 0.67 m per frame, so a rig working from the previous frame's
        // position would fail clearly.
        EXPECT_EQ(cameraPos(), car->transform()->position() + rig->followOffset) << "frame " << i;
    }
}

TEST_F(FollowCameraTest, DampedAxesCloseTheirGapAtTheirOwnPace) {
    world.Frame(1.0 / 60);
    EXPECT_EQ(cameraPos(), Vector3(3.5f, 3, -7)) << "a new target is joined at once";
    rig->damping = {0.35f, 0.5f, 1.0f};
    // The desired position jumps by 10 on each axis, so the three gaps start equal and differ
    // afterwards only through damping.
    car->transform()->SetPosition({10, 10, 10});

    world.Frame(1.0 / 60);
    Vector3 gap = rig->DesiredPosition() - cameraPos();
    // One frame closes 1 - e^(-ln(100) dt / damping) of each axis' gap.
    for (int axis = 0; axis < 3; ++axis) {
        // 4.60517 is ln(100). With damping 1 a frame closes 1 - e^(-0.0768) = 7.4 % and leaves
        // 9.26 of 10; with damping 0.35 it closes 19.7 % and leaves 8.03.
        float closed = 1.0f - std::exp(-4.60517f / 60.0f / rig->damping[axis]);
        EXPECT_NEAR(gap[axis], 10.0f * (1.0f - closed), 1e-3f) << "axis " << axis;
    }
    EXPECT_LT(gap.x, gap.y);
    EXPECT_LT(gap.y, gap.z);

    // After the damping time 1 % of the jump is left on that axis.
    world.Frames(59);
    gap = rig->DesiredPosition() - cameraPos();
    EXPECT_NEAR(gap.z, 0.1f, 1e-3f);
    world.Frames(120);
    EXPECT_LT((rig->DesiredPosition() - cameraPos()).magnitude(), 1e-3f);
}

TEST_F(FollowCameraTest, DampingFollowsScaledTimeAndStopsAtTimeScaleZero) {
    world.Frame(1.0 / 60);
    rig->damping = {1, 1, 1};
    car->transform()->SetPosition({0, 0, 20});
    // The car has already jumped, so there is a gap to close, but with scaled time at a standstill
    // the camera must not move.
    Time::SetTimeScale(0.0f);
    world.Frames(30);
    EXPECT_EQ(cameraPos(), Vector3(3.5f, 3, -7));
    Time::SetTimeScale(1.0f);
    world.Frames(30);
    EXPECT_GT(cameraPos().z, -7.0f);
}

TEST_F(FollowCameraTest, BindingModeChoosesTheFrameOfTheOffset) {
    rig->damping = {0, 0, 0};
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    const Quaternion full = Quaternion::Euler(-30, 90, 20);  // nose up, heading +x, rolled
    const Vector3 offset = rig->followOffset;
    struct Case {
        FollowBinding mode;
        const char* name;
        Vector3 expected;
    };
    // The car stays at the origin, so the expected camera position is just the rotated offset.
    // Heading only turns (3.5, 3, -7) by 90 degrees into (-7, 3, -3.5).
    const Case cases[] = {
        {FollowBinding::WorldSpace, "world space", offset},
        {FollowBinding::LockToTarget, "lock to target", full * offset},
        {FollowBinding::LockToTargetWithWorldUp, "heading only", yaw * offset},
        {FollowBinding::LockToTargetNoRoll, "heading and pitch",
         Quaternion::LookRotation(full * Vector3::forward(), Vector3::up()) * offset},
        // Chosen while the car still faced +z: later turns do not swing the camera.
        {FollowBinding::LockToTargetOnAssign, "fixed at assignment", offset},
    };
    for (const auto& c : cases) {
        // The car is turned back before the mode is set and turned again after it. This order is
        // what separates LockToTargetOnAssign, which keeps the rotation found at assignment, from
        // the modes that follow the car.
        car->transform()->SetRotation(Quaternion::identity());
        rig->SetBindingMode(c.mode);
        car->transform()->SetRotation(full);
        world.Frame(1.0 / 60);
        EXPECT_EQ(cameraPos(), c.expected) << c.name;
    }
}

TEST_F(FollowCameraTest, AimsAtTheLookAtTargetAheadOfItsMotion) {
    rig->damping = {0, 0, 0};
    rig->SetLookAt(car->transform());
    world.Frame(1.0 / 60);
    Vector3 toCar = (car->transform()->position() - cameraPos()).normalized();
    EXPECT_EQ(rig->transform()->forward(), toCar);

    rig->lookAheadTime = 0.5f;
    driver->velocity = {0, 0, 20};
    world.Frames(30);
    // Looking 0.5 s ahead at 20 m/s puts the aim point 10 m in front of the car along its motion.
    Vector3 ahead = car->transform()->position() + Vector3(0, 0, 10);
    EXPECT_EQ(rig->transform()->forward(), (ahead - cameraPos()).normalized());
}

// The aim offset turns with the binding's frame: a car heading along +x aims the
// camera at a point beside it in the car's own terms.
TEST_F(FollowCameraTest, TheAimOffsetIsReadInTheBindingsFrame) {
    rig->damping = {0, 0, 0};
    rig->SetLookAt(car->transform());
    rig->aimOffset = {-7, -3, -4};
    struct Case {
        FollowBinding binding;
        float headingDeg;
    } cases[] = {{FollowBinding::WorldSpace, 90.0f},
                 {FollowBinding::LockToTargetNoRoll, 0.0f},
                 {FollowBinding::LockToTargetNoRoll, 90.0f}};
    for (const Case& c : cases) {
        car->transform()->SetRotation(Quaternion::Euler({0.0f, c.headingDeg, 0.0f}));
        rig->SetBindingMode(c.binding);
        world.Frame(1.0 / 60);
        // The car only yaws here, so its full rotation equals the frame without roll. At a heading
        // of 90 degrees the aim offset (-7, -3, -4) becomes (-4, -3, 7); in world space it stays
        // as it is.
        const Quaternion frame = c.binding == FollowBinding::WorldSpace
                                     ? Quaternion::identity()
                                     : car->transform()->rotation();
        const Vector3 aim = car->transform()->position() + frame * rig->aimOffset;
        EXPECT_EQ(rig->transform()->forward(), (aim - cameraPos()).normalized()) << c.headingDeg;
    }
}

TEST_F(FollowCameraTest, LensIsAppliedToTheCameraAndALostTargetLeavesItInPlace) {
    rig->lens.fieldOfView = 110.0f;
    world.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 110.0f);
    Vector3 before = cameraPos();
    // The car pointer dangles from here on, so the test asks the rig alone: it must report no
    // target and hold its last position.
    world.DestroyImmediate(car);
    world.Frames(5);
    EXPECT_EQ(rig->follow(), nullptr);
    EXPECT_EQ(cameraPos(), before);
}

}  // namespace
