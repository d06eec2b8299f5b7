// LevelManager: the chase build. A chase has one lane, the chase car whatever
// car is selected, and one fleeing car that starts ahead and must be rammed
// before the chase clock runs out. The clock and the catch are the chase
// screens' (RaceScreens::Chase()).
#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/ui/image.h"
#include "race/car_builder.h"
#include "race/car_context.h"
#include "race/level_manager.h"
#include "race/level_structure_panel.h"
#include "race/progress_panel.h"
#include "race/race_modes.h"
#include "race/race_screens.h"

using engine::GameObject;
using engine::Log;

namespace {
constexpr int kChaseCarIndex = 34;     // playerPrefabs entry of the chase car
constexpr int kLevelTwoChaseRoad = 1;  // OnTheRunRoads entry of the level-2 chase
constexpr int kChaseSteps = 3;         // the ladder; later steps reuse the last car
constexpr float kLeads[kChaseSteps] = {30.0f, 40.0f, 50.0f};
}  // namespace

LevelManager::ChaseStep LevelManager::ChaseStepFor(const RemoteConfigManager& remote, int level,
                                                   int onTheRunLevel) {
    ChaseStep step;
    if (level == 2 && !RaceModes::OnTheRunActive) {
        step.countdown = remote.leveltwochallengetotaltime;
        step.slowDownAt = remote.leveltwochallengespeeddecreasetimer;
        step.power = remote.leveltwochallengeenemypower;
        step.enemyIndex = 0;
        step.ahead = kLeads[0];
        return step;
    }
    const int chase = std::max(1, onTheRunLevel);
    const int slot = std::min(chase, kChaseSteps) - 1;
    step.countdown = remote.ChallengeTotalTime(chase);
    step.slowDownAt = remote.ChallengeSpeedDecreaseTimer(chase);
    step.power = remote.ChallengeEnemyPower(chase);
    step.enemyIndex = slot;
    step.ahead = kLeads[slot];
    return step;
}

void LevelManager::OntheRunLevelDesigner() {
    if (!levelObject || !mapPool) {
        Log::Error("RACE", "OntheRunLevelDesigner: the content assets are not loaded");
        return;
    }
    // 1-2. One lane of the chase road under "RoadHolder".
    goroad = &levelObject->OnTheRunRoads;
    const int listSize = static_cast<int>(goroad->size());
    roadPieceIndex =
        RaceModes::OnTheRunActive ? GameManager::OnTheRunLevel() - 1 : kLevelTwoChaseRoad;
    if (roadPieceIndex < 0 || roadPieceIndex >= listSize) {
        Log::Error("RACE", "the chase needs OnTheRunRoads entry {} of a list of {}", roadPieceIndex,
                   listSize);
        return;
    }
    roadHolder = GameObject::Create("RoadHolder");
    BuildLanes((*goroad)[roadPieceIndex], 1);

    // 3. The chase sky, and the finish at the road's end.
    skyboxUpdate();
    FinishLineSpawner(roadHolder);

    // 4-5. The chase car and the car it chases.
    OnTheRunPlayerSpawn();
    OnTheRunEnemySpawner();

    // 6. The level strip, and the upgrades from level 2 on.
    if (LevelStructurePanel::instance) LevelStructurePanel::instance->Activater(true);
    if (GameManager::Level() > 1) RaceScreens::Activate(RacePanelKind::UpgradeTiles, true);
}

void LevelManager::OnTheRunPlayerSpawn() {
    if (player) {
        engine::World::instance().Destroy(player);
        player = nullptr;
    }
    if (static_cast<int>(levelObject->playerPrefabs.size()) <= kChaseCarIndex) {
        Log::Error("RACE", "LevelData.playerPrefabs has no chase car (entry {})", kChaseCarIndex);
        return;
    }
    AttachPlayer(CarBuilder::Build(levelObject->playerPrefabs[kChaseCarIndex], CarRole::Player,
                                   CarLook::OfPlayerCar(kChaseCarIndex)));
    if (player) playerCarIndex = kChaseCarIndex;
}

void LevelManager::OnTheRunEnemySpawner() {
    chaseStep = ChaseStepFor(CarRemote(), GameManager::Level(), GameManager::OnTheRunLevel());
    const auto& pool = levelObject->onTheRunEnemyPrefabs;
    if (chaseStep.enemyIndex >= static_cast<int>(pool.size())) {
        Log::Error("RACE", "LevelData.onTheRunEnemyPrefabs has no entry {}", chaseStep.enemyIndex);
        return;
    }
    Log::Info("RACE", "TİMERRR countdown {} s, slow-down from {} s, power {}", chaseStep.countdown,
              chaseStep.slowDownAt, chaseStep.power);
    const std::string name =
        nameDatas.empty() ? std::string("Runner")
                          : nameDatas[engine::Random::Range(0, static_cast<int>(nameDatas.size()))];
    fleeingCar = SpawnRival(pool[chaseStep.enemyIndex], {0, 0, chaseStep.ahead}, name);
    if (!fleeingCar) return;
    HardEnemy(fleeingCar, static_cast<float>(chaseStep.power));
    if (ProgressPanel::instance)
        if (auto* image =
                ProgressPanel::instance->gameObject()->GetComponentInChildren<engine::Image>(true))
            image->sprite = "OntherRunCar/Bar";
    CreateProgressBar(fleeingCar);
    RaceScreens::Chase().FleeingCarBuilt(fleeingCar);
    RaceScreens::BonusTimer().SetChaseClock(chaseStep.countdown, chaseStep.slowDownAt);
}
