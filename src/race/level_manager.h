#pragma once
// The level controller of the race scene. On its first frame it loads the
// three content assets, builds the road of the current level one lane per
// car, applies the environment, places the finish line, spawns the player's
// car and the rivals, and leaves the race in `BeforeStart` behind the start
// screen. It also keeps the finishing order that decides who won.
//
// [SECTION] statics and fields      [SECTION] level build (level_manager.cpp)
// [SECTION] rivals: count, spawning, order (level_manager_enemies.cpp)
// [SECTION] rivals: tuning (level_manager_rivals.cpp)
// [SECTION] the chase build (level_manager_chase.cpp)
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/car_record.h"
#include "content/enemy_asset_create.h"
#include "content/level_asset_create.h"
#include "content/map_pool_asset_create.h"
#include "content/road_piece.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "race/game_state.h"

namespace engine {
class GameObject;
class Material;
class Skybox;
}  // namespace engine
class ProgressBarHandle;
class RemoteConfigManager;

class LevelManager : public engine::Behaviour {
  public:
    // ---- statics: they survive scene reloads ----
    static LevelManager* instance;
    static GameState gameState;  // reset to BeforeStart by every first frame
    // Level 2 is played as the chase variant (remote `ontherunopenleveltwo` and Level 2).
    static bool LevelTwoOnTheRunOn;
    // Debug switches set by the debug options before they reload the scene; never cleared.
    static bool colorChanger, specialbuildcartransform, specialbuildenemytransform, emptyGearArea;
    // The debug options' three six-digit hex colour texts (no "#"): sky top,
    // sky horizon, fog. Read by the colour override while `colorChanger` is on.
    static std::string debugSkyColor1, debugSkyColor2, debugFogColor;

    // ---- scene wiring (set by the scene builder before the object wakes) ----
    engine::Skybox* skybox = nullptr;      // the camera's own sky, for country environments
    engine::GameObject* Rateus = nullptr;  // the rate prompt's root; null in the event scene

    // ---- per race ----
    std::shared_ptr<content::LevelAssetCreate> levelObject;  // "Scriptables/LevelData"
    std::shared_ptr<content::MapPoolAssetCreate> mapPool;    // "Scriptables/MapPool"
    std::shared_ptr<content::EnemyAssetCreate> enemyData;    // "Scriptables/EnemyData"
    int levelIndex = 0;      // road piece past the end of the list; also the rival-data row
    bool bossLevel = false;  // Level is a multiple of 5 (the constant, not bossLevelDensity)
    engine::GameObject* player = nullptr;  // the spawned player car
    int playerCarIndex = -1;               // the player car list entry `player` was built from
    float finishZPos = 0.0f;               // world z of the road's end: the finish
    std::vector<engine::GameObject*> enemyList;               // spawned rivals, in spawn order
    std::vector<const content::CarRecord*> enemiesTempList;   // rival prototypes not yet used
    std::vector<ProgressBarHandle*> enemyProgressBars;        // bars of the rivals still racing
    std::vector<engine::GameObject*> leaderboardList;         // cars in finishing order
    const content::TextAsset* nameData = nullptr;             // the rival-names text
    std::vector<std::string> nameDatas;                       // its lines
    const std::vector<content::RoadPiece>* goroad = nullptr;  // the road list of this level
    bool isCheatBuild = false;                                // carried, unused

    // Built by this controller, for the other race components and tests.
    engine::GameObject* roadHolder = nullptr;        // "RoadHolder": one road copy per lane
    engine::GameObject* finishLine = nullptr;        // the "Other/FinishLine" copy, or null
    std::shared_ptr<engine::Material> roadMaterial;  // shared by every lane of this race
    int roadPieceIndex = -1;                         // the piece of goroad this level built

    // ---- level build (level_manager.cpp) ----
    // Builds the level (returns at once when `levelon` is false).
    void LevelDesigner(bool levelon);
    // Applies the environment of the level: sky, fog, road texture, country sky.
    void skyboxUpdate();
    // The debug colour override: the debug texts (else the group's colours) on the event sky and
    // fog.
    void DebugColorOverride();
    // Finds the road's end on `roadParent` (or its first child), sets
    // `finishZPos` and places "Other/FinishLine" there by the rival count.
    void FinishLineSpawner(engine::GameObject* roadParent);
    void FinishLineSpawner(std::string_view roadParentName);
    // End point of a road mesh: the vertex of greatest z (the highest of those
    // at that z), from `obj`'s local space to world space.
    static engine::Vector3 FindLastVerticOfRoad(const std::vector<engine::Vector3>& list,
                                                engine::GameObject* obj);
    // Destroys the player car if any and spawns the selected car in its place.
    void PlayerSpawner();

    // ---- rivals: count, spawning, order (level_manager_enemies.cpp) ----
    // Rivals on this level, 0..3 (also the lane count - 1).
    virtual int EnemyCountInLevel() const;
    // Spawns, names, places and tunes the rivals and creates their progress bars.
    void EnemySpawner();
    // Appends the rivals still racing to `leaderboardList` by their progress (the player's finish).
    void EnemyFinalAranger();
    // Appends `car` to the finishing order unless it is there; its place, 0 for the winner.
    int AddToLeaderboard(engine::GameObject* car);

    // ---- rivals: tuning (level_manager_rivals.cpp) ----
    // Tunes one rival from the rival data row of the level and the remote table.
    void EnemyDataSenqronizer(engine::GameObject* enemy, bool isBoss);
    // Remote `coefficientOfEnemyPower` entry of the level / 100; 1 beyond the list.
    float GetEnemyDataCoefficient() const;
    // The hard rival preset: mass 2000, 6 gears, 160 km/h, 1 s hold, torque, multipliers 2.
    void HardEnemy(engine::GameObject* enemy, float enginetorq);
    // Entries of the remote customisation lists for the level, 0 beyond them.
    int CustomizationEnemy() const;
    int ExpectLevelCustomization() const;
    // The player car's per-gear multipliers from its class tag.
    void VehicleCustomization();
    // Stops every rival.
    void EnemyStop();
    // The chase rival's power for the current chase step.
    int EnemyPower() const;

    // ---- the chase build (level_manager_chase.cpp) ----
    // One step of the chase: its clock, the slow-down moment, the fleeing car and its lead.
    struct ChaseStep {
        int countdown = 0;   // s to catch the fleeing car
        int slowDownAt = 0;  // s left from which the fleeing car is weakened
        int enemyIndex = 0;  // entry of onTheRunEnemyPrefabs
        float ahead = 0.0f;  // m it starts ahead of its stored position
        int power = 0;       // its engine torque
    };
    // The level-2 chase first, then the chase step `onTheRunLevel`.
    static ChaseStep ChaseStepFor(const RemoteConfigManager& remote, int level, int onTheRunLevel);
    ChaseStep chaseStep;                       // the step this race built
    engine::GameObject* fleeingCar = nullptr;  // the chase's one rival
    // Builds a chase instead of LevelDesigner: one lane, the chase car, the fleeing car.
    void OntheRunLevelDesigner();
    // Spawns the chase car (playerPrefabs[34]) whatever car is selected.
    void OnTheRunPlayerSpawn();
    // Spawns, places and tunes the fleeing car and gives it a progress bar.
    void OnTheRunEnemySpawner();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // Statics back to a fresh application's values (an application restart).
    static void ResetStatics();
    static bool staticsRegistered_;

  protected:
    // Shared with the event scene's controller.
    void LoadContentAssets();
    void AttachPlayer(engine::GameObject* car);
    void BuildLanes(const content::RoadPiece& piece, int laneCount);
    void ApplySky(const content::SkyMaterial& sky);
    engine::GameObject* SpawnRival(const content::CarRecord& record, engine::Vector3 offset,
                                   const std::string& name, bool boss = false);
    void CreateProgressBar(engine::GameObject* enemy);

  private:
    void DebugTurnEnemyParts(engine::GameObject* enemy);
};
