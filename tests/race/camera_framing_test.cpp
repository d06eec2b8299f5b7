// Where the race camera puts the cars on a portrait screen, computed from the
// camera's pose and lens (not from pixels), with the tuning the game ships:
// mid-race the player's car sits in the strip of road between the progress
// rows at the top and the gear panel at the bottom, and every rival racing
// near it, in any of the three lanes beside it, is inside the picture.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "race/camera_controller.h"
#include "race_driver.h"
#include "race_fixture.h"

namespace race_test {
namespace {

constexpr float kWidth = 1080.0f, kHeight = 1920.0f;  // the canvas the panels are laid out on
constexpr float kMargin = 40.0f;                      // px a car's centre keeps from the edges
// The road left free by the panels: above the gear panel, below the progress rows.
constexpr float kRoadBottom = 0.47f * kHeight, kRoadTop = 0.81f * kHeight;

class CameraFraming : public RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        // The shipped camera, on the built-in race pace: the shipped balance
        // tunes rivals for a career's upgraded car, which a fresh profile at
        // level 6 does not have, so the pack would not be near the player.
        std::ifstream in(std::string(REVLINE_SOURCE_DIR) + "/assets/remote.json");
        ASSERT_TRUE(in) << "assets/remote.json";
        std::stringstream text;
        text << in.rdbuf();
        const std::string doc = text.str();
        const std::string key = "\"gameplayCameraOffset\"";
        const size_t at = doc.find(key);
        ASSERT_NE(at, std::string::npos) << "assets/remote.json sets no camera offset";
        const size_t open = doc.find('"', doc.find(':', at) + 1);
        const size_t close = doc.find('"', open + 1);
        Remote(("{" + key + ":" + doc.substr(open, close - open + 1) + "}").c_str());
    }

    // Plays `level` with the shift-point bot until the player has covered `fraction` of the road;
    // `each` runs after every frame on the way.
    template <class Each>
    void DriveTo(int level, float fraction, Each&& each) {
        Load(level);
        Player::instance->engineBombTime = 1e9f;
        ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
        int requested = 0;
        const int top = Player::TopGear();
        LevelManager& lm = *LevelManager::instance;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            Vehicle& v = *Player::instance->vehicle;
            const GameState s = LevelManager::gameState;
            ASSERT_TRUE(s == GameState::BeforeStart || s == GameState::Normal) << "race over";
            if (s == GameState::Normal || level == 1) {
                if (v.currentGear == 0 && !v.changinGearsAuto) requested = 0;
                const int want = NextGear(v, requested, ShiftPolicy::AtShiftPoints, top);
                if (want != requested) {
                    ASSERT_EQ(RaceAutomation::Shift(want), "");
                    requested = want;
                }
            }
            world.Frame(kFrame);
            each();
            if (Player::instance->transform()->position().z >= fraction * lm.finishZPos) return;
        }
        FAIL() << "the player never got that far";
    }

    static engine::Vector3 OnScreen(engine::GameObject* car) {
        return engine::Camera::main()->WorldToScreenPoint(car->transform()->position(), kWidth,
                                                          kHeight);
    }
    static bool InPicture(engine::Vector3 p) {
        return p.z > 0.0f && p.x >= kMargin && p.x <= kWidth - kMargin && p.y >= kMargin &&
               p.y <= kHeight - kMargin;
    }
    static void ExpectPlayerOnTheRoad() {
        const engine::Vector3 p = OnScreen(Player::instance->gameObject());
        EXPECT_TRUE(InPicture(p)) << p.x << ", " << p.y;
        EXPECT_GT(p.y, kRoadBottom) << "under the gear panel";
        EXPECT_LT(p.y, kRoadTop) << "under the progress rows";
    }
};

// Each rival put level with the player, a little behind and ahead, in turn: on a
// first level (no rivals), a three-rival level and a boss level.
TEST_F(CameraFraming, RivalsRacingNearThePlayerAreInThePicture) {
    struct Case {
        int level;
        size_t rivals;
    } cases[] = {{1, 0}, {6, 3}, {10, 1}};
    const float gaps[] = {-8.0f, -6.0f, -3.0f, 0.0f,
                          4.0f,  8.0f,  12.0f, 16.0f};  // m ahead of the player
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        DriveTo(c.level, 0.5f, [] {});
        ExpectPlayerOnTheRoad();
        LevelManager& lm = *LevelManager::instance;
        ASSERT_EQ(lm.enemyList.size(), c.rivals);
        for (float gap : gaps) {
            const float z = Player::instance->transform()->position().z + gap;
            for (engine::GameObject* rival : lm.enemyList) {
                engine::Vector3 p = rival->transform()->position();
                rival->GetComponent<engine::Rigidbody>()->SetPosition({p.x, p.y, z});
            }
            Step(1);
            for (engine::GameObject* rival : lm.enemyList) {
                const engine::Vector3 s = OnScreen(rival);
                EXPECT_TRUE(InPicture(s))
                    << rival->name << " at x " << rival->transform()->position().x << ", " << gap
                    << " m ahead: (" << s.x << ", " << s.y << ", " << s.z << ")";
            }
        }
    }
}

// A whole stretch of a real race, every frame: whichever rival is within racing distance
// (8 m behind to 16 m ahead) is in the picture, and the player stays on the free road.
TEST_F(CameraFraming, ThroughARaceTheCarsNearThePlayerStayInThePicture) {
    int seen = 0, frames = 0;
    DriveTo(6, 0.8f, [&] {
        const float z = Player::instance->transform()->position().z;
        if (LevelManager::gameState != GameState::Normal ||
            z < 0.2f * LevelManager::instance->finishZPos)
            return;
        ++frames;
        for (engine::GameObject* rival : LevelManager::instance->enemyList) {
            const float gap = rival->transform()->position().z - z;
            if (gap < -8.0f || gap > 16.0f) continue;
            ++seen;
            const engine::Vector3 s = OnScreen(rival);
            EXPECT_TRUE(InPicture(s)) << rival->name << " " << gap << " m ahead";
        }
    });
    ExpectPlayerOnTheRoad();
    EXPECT_GT(frames, 120);
    EXPECT_GT(seen, frames / 2) << "hardly a rival near the player: the check says little";
}

}  // namespace
}  // namespace race_test
