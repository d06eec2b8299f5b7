// LevelManager: how many rivals a level has, spawning and naming them in
// their lanes with their progress bars, and the finishing order.
#include <algorithm>

#include "content/content_indexing.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "race/car_builder.h"
#include "race/car_context.h"
#include "race/level_manager.h"
#include "race/prefab.h"
#include "race/progress_bar_handle.h"
#include "race/progress_panel.h"
#include "race/race_modes.h"

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr int kTransformRivalChoices =
    7;                               // wheel-transformation rivals are drawn from entries 0..6
constexpr int kFirstDrawnRival = 3;  // ordinary rivals are drawn from position 3 on
}  // namespace

// The first matching rule wins, so level 1 and the chase mode have no rivals even when bossLevel
// is set. Boss levels, multiples of five and drag races have one: level 10 gives 1, while level 7
// asks the remote configuration.
int LevelManager::EnemyCountInLevel() const {
    const int level = GameManager::Level();
    if (level == 1 || RaceModes::OnTheRunActive) return 0;
    if (bossLevel || level % 5 == 0 || RaceModes::DragActivation) return 1;
    return CarRemote().EnemyCountInLevel(level);
}

// Returns null when the car cannot be built, and then enemyList gets no entry for it. The offset
// is added to the position the builder left the car at, so it is relative and not a world
// position.
GameObject* LevelManager::SpawnRival(const content::CarRecord& record, Vector3 offset,
                                     const std::string& name, bool boss) {
    const bool transforming = CarRemote().wheelTransformSystem && GameManager::Level() != 1;
    GameObject* enemy =
        CarBuilder::Build(record, transforming ? CarRole::TransformRival : CarRole::Rival,
                          boss ? CarLook::OfBoss(record) : CarLook::OfRival(record));
    if (!enemy) return nullptr;
    enemy->transform()->SetPosition(enemy->transform()->position() + offset);
    enemy->name = name;
    enemyList.push_back(enemy);
    return enemy;
}

// The enemy must be non-null and already named, since the bar takes over its name. A bar without a
// handle is logged and stays out of enemyProgressBars.
void LevelManager::CreateProgressBar(GameObject* enemy) {
    GameObject* panel = ProgressPanel::instance ? ProgressPanel::instance->gameObject() : nullptr;
    GameObject* barObject = Prefabs::Instantiate("Other/SliderArea", panel);
    if (!barObject) return;
    barObject->name = "SliderArea " + enemy->name;
    auto* bar = barObject->GetComponent<ProgressBarHandle>();
    if (!bar) {
        engine::Log::Error("RACE", "\"Other/SliderArea\" has no ProgressBarHandle");
        return;
    }
    bar->carTransform = enemy->transform();
    enemyProgressBars.push_back(bar);
    // The panel shows its bars from the start of the race on.
    if (gameState == GameState::BeforeStart) barObject->SetActive(false);
}

// The half turns are multiplied onto the current rotation, so a second call on the same car would
// turn the parts back; the wheel position is set outright.
void LevelManager::DebugTurnEnemyParts(GameObject* enemy) {
    if (!specialbuildenemytransform) return;
    engine::Transform* effects = enemy->transform()->Find("TransformEffects");
    if (!effects) effects = enemy->transform()->Find("Effects");
    if (effects)
        effects->SetLocalRotation(effects->localRotation() *
                                  engine::Quaternion::Euler({0, 180, 0}));
    if (engine::Transform* wheels = enemy->transform()->Find("Wheels/Normal")) {
        wheels->SetLocalRotation(wheels->localRotation() * engine::Quaternion::Euler({180, 0, 0}));
        wheels->SetLocalPosition({0.0f, 0.8f, 0.0f});
    }
}

// The transformation case is tested first, so a boss level played in that mode gets rivals from
// the transformation pool and no boss.
void LevelManager::EnemySpawner() {
    if (!levelObject) return;
    const int count = EnemyCountInLevel();
    if (count == 0) return;
    const int names = static_cast<int>(nameDatas.size());
    // One name more than rivals is required because Range leaves out its upper bound: with equal
    // numbers there would be nothing to draw. With 3 rivals and 10 names s is 3 to 9, so the
    // lowest index read is 3 - 2 = 1.
    if (names <= count) {
        engine::Log::Error("RACE", "{} rivals need more than {} rival names", count, names);
        return;
    }
    // 1. Names count down from a random start, so one race never repeats a name.
    const int s = engine::Random::Range(count, names);
    // 2. Prototypes not yet used on this level.
    enemiesTempList.clear();
    for (const content::CarRecord& r : levelObject->enemyPrefabs) enemiesTempList.push_back(&r);

    const int level = GameManager::Level();
    const float lane = RaceModes::DragActivation ? -4.0f : -5.0f;
    // 3. Wheel-transformation rivals: untuned, one unit ahead of the start line.
    if (CarRemote().wheelTransformSystem && level != 1) {
        const auto& pool = levelObject->enemyTransformWheelPrefabs;
        // The draw below spans 7 entries whatever the pool holds, so a shorter pool would be read
        // past its end.
        if (static_cast<int>(pool.size()) < kTransformRivalChoices) {
            engine::Log::Error("RACE", "LevelData.enemyTransformWheelPrefabs has {} cars, needs {}",
                               pool.size(), kTransformRivalChoices);
            return;
        }
        for (int j = 0; j < count; ++j) {
            // Cars are drawn with replacement, so two rivals may share a record; their lanes, at x
            // offsets -5, -10, -15, keep them apart.
            const auto& record = pool[engine::Random::Range(0, kTransformRivalChoices)];
            if (GameObject* e = SpawnRival(record, {-5.0f * (j + 1), 0, 1}, nameDatas[s - j]))
                CreateProgressBar(e);
        }
        return;
    }
    // 4. A boss level: one boss in lane 1.
    if (bossLevel) {
        const auto& bosses = levelObject->bossPrefabs;
        if (bosses.empty()) {
            engine::Log::Error("RACE", "LevelData.bossPrefabs is empty: level {} needs a boss",
                               level);
            return;
        }
        const auto& record =
            bosses[content::BossPrefabIndex(level, static_cast<int>(bosses.size()))];
        GameObject* boss = SpawnRival(record, {lane, 0, 2}, "Boss " + nameDatas[s], true);
        if (!boss) return;
        EnemyDataSenqronizer(boss, true);
        CreateProgressBar(boss);
        DebugTurnEnemyParts(boss);
        return;
    }
    // 5. Ordinary rivals: different cars, never from the first three prototypes.
    for (int j = 0; j < count; ++j) {
        // Tested again each round because every pick shortens the list. Five prototypes give two
        // rivals; at the third the error is logged and the two already spawned stay in the race.
        if (static_cast<int>(enemiesTempList.size()) <= kFirstDrawnRival) {
            engine::Log::Error("RACE", "LevelData.enemyPrefabs ran out of rivals at rival {} of {}",
                               j + 1, count);
            return;
        }
        const int pick =
            engine::Random::Range(kFirstDrawnRival, static_cast<int>(enemiesTempList.size()));
        const content::CarRecord& record = *enemiesTempList[pick];
        // Erasing keeps the order, so the three excluded entries stay at the front. The record
        // reference points into the level data and remains valid after the erase.
        enemiesTempList.erase(enemiesTempList.begin() + pick);
        GameObject* enemy = SpawnRival(record, {lane * (j + 1), 0, 2}, nameDatas[s - j]);
        if (!enemy) continue;
        EnemyDataSenqronizer(enemy, false);
        CreateProgressBar(enemy);
        DebugTurnEnemyParts(enemy);
    }
}

// Returns the zero-based place. A car already listed keeps its first place, so the third car to
// arrive gets 2 however often it is added.
int LevelManager::AddToLeaderboard(GameObject* car) {
    auto it = std::find(leaderboardList.begin(), leaderboardList.end(), car);
    if (it != leaderboardList.end()) return static_cast<int>(it - leaderboardList.begin());
    leaderboardList.push_back(car);
    return static_cast<int>(leaderboardList.size()) - 1;
}

// Takes the bar with the greatest value out of the list until none is left, appending its car to
// the leaderboard. Values 0.4, 0.9, 0.7 rank the second car first, then the third, then the first.
// Cars already on the leaderboard keep their places ahead of these, and a tie goes to the earlier
// bar.
void LevelManager::EnemyFinalAranger() {
    while (!enemyProgressBars.empty()) {
        auto best = enemyProgressBars.begin();
        for (auto it = enemyProgressBars.begin(); it != enemyProgressBars.end(); ++it)
            if ((*it)->value > (*best)->value) best = it;
        if ((*best)->carTransform) AddToLeaderboard((*best)->carTransform->gameObject());
        enemyProgressBars.erase(best);
    }
}
