// Dropped pickups: coins over the player's lane, landing on the road, and
// being picked up once by the car driving through them.
#include "controls/hazards/pickup_drop.h"

#include <algorithm>

#include "content/road_mesh.h"
#include "controls/hazards/money_spawner.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "hazards_fixture.h"
#include "race/player.h"

namespace hazards_test {
namespace {

class PickupTest : public HazardsFixture {
  protected:
    // The pickups of a tag: the coin counter's labels carry "Money" too, but no volume.
    static std::vector<GameObject*> Pickups(const char* tag) {
        std::vector<GameObject*> out;
        for (GameObject* go : GameObject::FindGameObjectsWithTag(tag))
            if (go->GetComponent<engine::BoxCollider>()) out.push_back(go);
        return out;
    }
};

TEST_F(PickupTest, TenCoinsFallOntoThePlayersLaneAndLand) {
    LevelManager& lm = Load(3);  // "Road 03" carries a coin spawner on every lane
    Step(1);
    const content::RoadPiece& piece = (*lm.goroad)[lm.roadPieceIndex];
    const float d = content::RoadLength(piece);
    std::vector<GameObject*> coins = Pickups("Money");
    ASSERT_EQ(coins.size(), static_cast<size_t>(moneySpawner::kCoins));
    for (GameObject* coin : coins) {
        const engine::Vector3 p = coin->transform()->position();
        EXPECT_EQ(coin->name, "Coin");
        EXPECT_FLOAT_EQ(p.x, 0.0f);
        EXPECT_NEAR(p.y, 70.0f, 0.1f);
        EXPECT_GE(p.z, 10.0f);
        EXPECT_LE(p.z, d);
    }
    StepSeconds(6.0f);  // a 70 m fall takes under 4 s
    for (GameObject* coin : coins) {
        const engine::Vector3 p = coin->transform()->position();
        // Resting on the surface: its volume's foot within a few cm of the road there.
        EXPECT_NEAR(p.y, content::RoadSurfaceHeight(piece, p.z), 0.15f) << "coin at z " << p.z;
        EXPECT_TRUE(coin->GetComponent<engine::BoxCollider>()->isTrigger());
        EXPECT_EQ(coin->GetComponent<engine::Rigidbody>()->constraints(),
                  engine::RigidbodyConstraints::FreezeAll);
    }
}

TEST_F(PickupTest, CarPicksUpALandedCoinOnce) {
    LevelManager& lm = Load(3);
    StepSeconds(6.0f);
    std::vector<GameObject*> coins = Pickups("Money");
    ASSERT_FALSE(coins.empty());
    GameObject* coin = coins[0];
    ASSERT_TRUE(coin->GetComponent<engine::BoxCollider>()->isTrigger());
    const int before = Player::bonusMoney;
    // The car drives into it: its hull and its roof sensor both pass the coin.
    const engine::Vector3 at = coin->transform()->position() + engine::Vector3{0, 0.5f, 0};
    lm.player->transform()->SetPosition(at);
    lm.player->GetComponent<engine::Rigidbody>()->SetPosition(at);
    Step(3);
    EXPECT_EQ(Player::bonusMoney, before + 1);
    EXPECT_EQ(Pickups("Money").size(), coins.size() - 1);
}

TEST_F(PickupTest, KeyLandsAndIsTaken) {
    Remote(R"({"chest_on": true, "chest_key_frequency": 2, "ontherun_open_level_two": false})");
    LevelManager& lm = Load(2);
    StepSeconds(6.0f);  // a 100 m fall takes 4.5 s
    std::vector<GameObject*> keys = GameObject::FindGameObjectsWithTag("ches");
    ASSERT_EQ(keys.size(), 1u);
    const content::RoadPiece& piece = (*lm.goroad)[lm.roadPieceIndex];
    const engine::Vector3 p = keys[0]->transform()->position();
    EXPECT_NEAR(p.y, content::RoadSurfaceHeight(piece, p.z), 0.15f);
    Player* player = lm.player->GetComponent<Player>();
    ASSERT_FALSE(player->TakeKey);
    const engine::Vector3 at = p + engine::Vector3{0, 0.5f, 0};
    lm.player->transform()->SetPosition(at);
    lm.player->GetComponent<engine::Rigidbody>()->SetPosition(at);
    Step(3);
    EXPECT_TRUE(player->TakeKey);
    EXPECT_EQ(CountTagged("ches"), 0);
}

}  // namespace
}  // namespace hazards_test
