// The small behaviours on the cars and the scene: the roof sensor, the
// upright label, the shakes of scene events, and the snow that follows the car.
#include <cmath>

#include "controls/hazards/rotationstabil.h"
#include "controls/hazards/shake.h"
#include "controls/hazards/shakewheel.h"
#include "controls/hazards/snow_follower.h"
#include "controls/pedals/tumbel_panel.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "hazards_fixture.h"
#include "race/player.h"

namespace hazards_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Puts parts of the race scene into a known pose, steps frames and checks how the behaviours on
// them respond. Each test loads level 1; Place sets the car's pose and Uprightness reduces its
// tilt to one number that loops and checks can compare. The shakes are triggered by message name
// or direct call, while the roof sensor, label and snow act as frames are stepped.
class PartBehaviourTest : public HazardsFixture {
  protected:
    // Writes the pose to both the transform and the rigidbody so the two agree before the next
    // step, and zeroes the velocity so earlier motion doesn't carry the car out of it. The car
    // must have a Rigidbody.
    static void Place(GameObject* car, Vector3 position, Quaternion rotation) {
        car->transform()->SetPosition(position);
        car->transform()->SetRotation(rotation);
        auto* body = car->GetComponent<engine::Rigidbody>();
        body->SetPosition(position);
        body->SetRotation(rotation);
        body->SetVelocity({});
    }
    // The dot product of two unit vectors is the cosine of the tilt: 1 upright, 0 on its side, -1
    // on its roof.
    static float Uprightness(GameObject* car) {
        return Vector3::Dot(car->transform()->up(), Vector3::up());
    }
};

TEST_F(PartBehaviourTest, CarOnItsRoofIsSetUpright) {
    LevelManager& lm = Load(1);
    Step(1);
    GameObject* car = lm.player;
    ASSERT_NE(car->transform()->Find("RoofSensor"), nullptr);
    Place(car, {0, 2.5f, 20}, Quaternion::Euler(0, 0, 180));
    bool blinked = false;
    auto* body = car->transform()->Find("Body")->gameObject()->GetComponent<engine::MeshRenderer>();
    // Ends at the first frame within about 8 degrees of upright, or after 150 frames. The renderer
    // is off only in some frames, so blinked gathers it over the whole loop.
    for (int i = 0; i < 150 && Uprightness(car) < 0.99f; ++i) {
        Step(1);
        blinked = blinked || !body->enabled();
    }
    EXPECT_GT(Uprightness(car), 0.99f);
    // One more frame, so a blink that begins only after the car is righted counts too.
    Step(1);
    EXPECT_TRUE(blinked || !body->enabled());
}

TEST_F(PartBehaviourTest, UprightCarIsLeftAlone) {
    LevelManager& lm = Load(1);
    Step(1);
    GameObject* car = lm.player;
    auto* body = car->transform()->Find("Body")->gameObject()->GetComponent<engine::MeshRenderer>();
    // On its side it is not on its roof: the sensor waits.
    Place(car, {0, 2.0f, 20}, Quaternion::Euler(0, 0, 90));
    for (int i = 0; i < 90; ++i) {
        Step(1);
        ASSERT_TRUE(body->enabled()) << "frame " << i;
    }
    // Below 0.5 the car still leans more than 60 degrees: it may settle, but nothing has set it
    // upright.
    EXPECT_LT(Uprightness(car), 0.5f);
}

TEST_F(PartBehaviourTest, NameLabelStaysUprightOnATiltedCar) {
    LevelManager& lm = Load(1);
    Step(1);
    Place(lm.player, lm.player->transform()->position() + Vector3{0, 1, 0},
          Quaternion::Euler(20, 0, 30));
    Step(1);
    engine::Transform* label = lm.player->transform()->Find("nameCanvas");
    ASSERT_NE(label, nullptr);
    // A quaternion and its negative are the same rotation, hence the absolute value; 0.9999 allows
    // about 1.6 degrees.
    EXPECT_GT(std::abs(Quaternion::Dot(label->rotation(), Quaternion::identity())), 0.9999f);
}

TEST_F(PartBehaviourTest, SceneEventShakesMoveFromTheFirstFrameHeight) {
    LevelManager& lm = Load(1);
    Step(1);
    GameObject* body = lm.player->transform()->Find("Body")->gameObject();
    GameObject* wheels = lm.player->transform()->Find("Wheels")->gameObject();
    const float bodyY = body->transform()->localPosition().y;
    const float wheelsY = wheels->transform()->localPosition().y;
    ASSERT_TRUE(body->SendMessage("Shake"));
    ASSERT_TRUE(wheels->SendMessage("Shakewhee"));
    // No frame runs between message and check, so the shake must move the part within the call.
    EXPECT_FLOAT_EQ(body->transform()->localPosition().y, bodyY - 1.0f);
    EXPECT_FLOAT_EQ(wheels->transform()->localPosition().y,
                    wheelsY + wheels->GetComponent<shakewheel>()->amount);
    // Again from the same recorded height, not from where the last shake left it.
    body->SendMessage("Shake");
    // A shake that added up would give bodyY - 2 here.
    EXPECT_FLOAT_EQ(body->transform()->localPosition().y, bodyY - 1.0f);

    // Off the player car a shake records nothing and does nothing.
    GameObject* rivalPart =
        GameObject::Create("Part", lm.enemyList.empty() ? nullptr : lm.enemyList[0]);
    rivalPart->transform()->SetLocalPosition({0, 0.7f, 0});
    auto* rivalShake = rivalPart->AddComponent<shake>();
    Step(1);
    rivalShake->Shake();
    EXPECT_FLOAT_EQ(rivalPart->transform()->localPosition().y, 0.7f);
}

TEST_F(PartBehaviourTest, SnowFollowsThePlayerOnceSet) {
    LevelManager& lm = Load(1);
    GameObject* snow = GameObject::Create("Snow");
    snow->transform()->SetPosition({3, 40, -7});
    auto* follower = snow->AddComponent<SnowFollower>();
    Step(2);
    // With no playerTransform set, two frames must leave the snow exactly where it was put.
    EXPECT_EQ(snow->transform()->position(), (Vector3{3, 40, -7}));
    follower->playerTransform = lm.player->transform();
    Place(lm.player, {0, 1.0f, 50}, Quaternion::identity());
    Step(1);
    const Vector3 car = lm.player->transform()->position();
    const Vector3 s = snow->transform()->position();
    EXPECT_NEAR(s.z, car.z, 0.5f);  // the car moves on in the frame after the snow did
    EXPECT_NEAR(s.x, car.x, 0.5f);
}

}  // namespace
}  // namespace hazards_test
