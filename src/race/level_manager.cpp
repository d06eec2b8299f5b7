// LevelManager: statics, the first frame and the level build (road, lanes,
// environment, finish line, player car). Rival spawning and the finishing
// order are in level_manager_enemies.cpp, rival tuning in level_manager_rivals.cpp.
#include "race/level_manager.h"

#include <algorithm>
#include <array>

#include "content/content_indexing.h"
#include "content/hex_color.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/skybox.h"
#include "engine/resources/resources.h"
#include "race/camera_controller.h"
#include "race/car_builder.h"
#include "race/car_context.h"
#include "race/environment_look.h"
#include "race/level_structure_panel.h"
#include "race/play_area.h"
#include "race/prefab.h"
#include "race/race_content.h"
#include "race/race_modes.h"
#include "race/race_screens.h"
#include "race/road_builder.h"

using engine::GameObject;
using engine::Vector3;

LevelManager* LevelManager::instance = nullptr;
GameState LevelManager::gameState = GameState::BeforeStart;
bool LevelManager::LevelTwoOnTheRunOn = false;
bool LevelManager::colorChanger = false;
bool LevelManager::specialbuildcartransform = false;
bool LevelManager::specialbuildenemytransform = false;
bool LevelManager::emptyGearArea = false;
std::string LevelManager::debugSkyColor1;
std::string LevelManager::debugSkyColor2;
std::string LevelManager::debugFogColor;
// Initialising this member is what registers the reset, so no start-up code has to call it. The
// lambda may name the private ResetStatics because it stands in a member's initialiser.
bool LevelManager::staticsRegistered_ =
    engine::AppStatics::Register([] { LevelManager::ResetStatics(); });

namespace {

// Lanes run toward negative x: lane 2 lies 10 m from lane 0 on ordinary roads and 8 m on drag
// roads.
constexpr float kLaneSpacing = -5.0f;      // m along x between lanes
constexpr float kDragLaneSpacing = -4.0f;  // on drag roads
constexpr float kFinishProbeMetres = 10.0f;
constexpr float kFinishRaise = 2.0f;
// Shift of the finish line along x by rival count 0..3, so it spans the lanes.
constexpr std::array<float, 4> kFinishLineShift = {7.1f, 3.95f, 0.1f, -3.25f};

}  // namespace

void LevelManager::ResetStatics() {
    instance = nullptr;
    gameState = GameState::BeforeStart;
    LevelTwoOnTheRunOn = false;
    colorChanger = specialbuildcartransform = specialbuildenemytransform = emptyGearArea = false;
    debugSkyColor1.clear();
    debugSkyColor2.clear();
    debugFogColor.clear();
}

void LevelManager::Awake() {
    instance = this;
}

void LevelManager::OnDestroy() {
    // The test keeps a controller that woke after this one and already took the pointer; clearing
    // it unconditionally would drop the live one.
    if (instance == this) instance = nullptr;
}

// The members are filled in order, so a load that throws leaves the later ones untouched. Start
// catches the ResourceError.
void LevelManager::LoadContentAssets() {
    levelObject = engine::Resources::Load<content::LevelAssetCreate>(RaceContent::kLevelDataPath);
    mapPool = engine::Resources::Load<content::MapPoolAssetCreate>(RaceContent::kMapPoolPath);
    enemyData = engine::Resources::Load<content::EnemyAssetCreate>(RaceContent::kEnemyDataPath);
}

void LevelManager::Start() {
    // The static outlives a scene reload, so the last race's result would still stand here. It is
    // set before loading so that a failed load also leaves the race unstarted.
    gameState = GameState::BeforeStart;
    try {
        LoadContentAssets();
    } catch (const engine::ResourceError& e) {
        engine::Log::Error("RACE", "no level is built: {}", e.what());
        return;
    }
    const int level = GameManager::Level();
    bossLevel = level % 5 == 0;
    // Points into levelObject, so it is valid only while that asset is held.
    nameData = &levelObject->textFile;
    nameDatas = content::SplitNameLines(nameData->text);

    const RemoteConfigManager& remote = CarRemote();
    // Assigned on every start, since the static would otherwise carry over from the previous
    // level. It must precede the choice of build below, and skyboxUpdate reads it again during
    // that build.
    LevelTwoOnTheRunOn = remote.ontherunopenleveltwo && level == 2;
    if (RaceModes::OnTheRunActive || LevelTwoOnTheRunOn)
        OntheRunLevelDesigner();
    else
        LevelDesigner(true);

    // The event scene has no rate prompt.
    if (Rateus) Rateus->SetActive(remote.rateUsActivation);
}

void LevelManager::LevelDesigner(bool levelon) {
    if (!levelon) return;
    if (!levelObject || !mapPool) {
        engine::Log::Error("RACE", "LevelDesigner: the content assets are not loaded");
        return;
    }
    const RemoteConfigManager& remote = CarRemote();
    const bool drag = RaceModes::DragActivation;
    const bool bonus = RaceModes::BonusActivation;

    // 1. The road list of this kind of level.
    content::RoadListUse use = content::RoadListUse::Ordinary;
    // The order is a priority: the wheel-transform list wins even in a drag or bonus race, and
    // `use` then stays Ordinary. The drag and bonus flags still steer the lane spacing, ground and
    // sky steps further down.
    if (remote.wheelTransformSystem) {
        goroad = &levelObject->RoadTransformWheelPrefabs;
    } else if (drag) {
        goroad = &levelObject->DragRoadPrefabs;
        use = content::RoadListUse::Drag;
    } else if (bonus) {
        goroad = &levelObject->BonusRoads;
        use = content::RoadListUse::Bonus;
    } else {
        goroad = &levelObject->roadPrefabs;
    }
    if (goroad->empty()) {
        engine::Log::Error("RACE", "LevelDesigner: the road list of this level is empty");
        return;
    }

    // 2-4. The road piece of the level, one copy per lane under "RoadHolder".
    const int level = GameManager::Level();
    const int listSize = static_cast<int>(goroad->size());
    roadPieceIndex = content::RoadPieceIndex(level, listSize, use, GameManager::DragLevel(),
                                             GameManager::BonusLevel());
    const bool pastTheList = level > listSize;
    // With a list of 40 pieces, level 40 leaves levelIndex as it was, while level 41 stores the
    // piece chosen for it.
    if (pastTheList) levelIndex = roadPieceIndex;
    // Checked before the list is indexed and before any object is created, so a bad index leaves
    // no half-built road.
    if (roadPieceIndex < 0 || roadPieceIndex >= listSize) {
        engine::Log::Error("RACE", "level {} needs road piece {} of a list of {}", level,
                           roadPieceIndex, listSize);
        return;
    }
    const content::RoadPiece& piece = (*goroad)[roadPieceIndex];
    roadHolder = GameObject::Create("RoadHolder");
    // One lane for each rival plus the player's: two rivals give three lanes.
    const int lanes = EnemyCountInLevel() + 1;
    BuildLanes(piece, lanes);

    // 5. Drag lanes: lane 1's texture is offset and its barriers moved aside or removed.
    if (drag && roadHolder->transform()->childCount() > 1) {
        GameObject* lane1 = roadHolder->transform()->GetChild(1)->gameObject();
        if (auto* r = lane1->GetComponent<engine::MeshRenderer>())
            r->material()->SetMainTextureOffset({0.0f, 1.06f});
        // Walks a copy of the child list, because DestroyImmediate removes a child from the
        // original while the loop is still running.
        for (auto* t : std::vector<engine::Transform*>(lane1->transform()->children())) {
            GameObject* part = t->gameObject();
            if (part->CompareTag("Bariyer"))
                t->SetPosition({-6.0f, 1.25f, t->position().z});
            else if (part->CompareTag("Bariyer2"))
                engine::World::instance().DestroyImmediate(part);
        }
    }

    // 6. The ground plane under each lane (not on drag and bonus roads of the list).
    if ((!drag && !bonus) || pastTheList) {
        // Uses the same step as BuildLanes, so that each plane shares the x of its lane. The drag
        // step matters here only once the level is past the end of the list.
        const float spacing = drag ? kDragLaneSpacing : kLaneSpacing;
        const engine::Quaternion rotation = engine::Quaternion::Euler(piece.rotation);
        for (int i = 0; i < lanes; ++i)
            Prefabs::Instantiate("Chrismas/Plane",
                                 levelObject->firstRoadPos + Vector3(spacing * i, 0, 0), rotation);
    }

    // 7. Environment.
    if (!drag) {
        if (colorChanger)
            DebugColorOverride();
        else
            skyboxUpdate();
    }

    // 8. Finish line and the player's car.
    FinishLineSpawner(roadHolder);
    // Has to come before the class multipliers in step 9, which are applied to the spawned car.
    PlayerSpawner();

    // 9. The player car's per-gear multipliers from its class.
    const bool customise = remote.playerCustomization && ExpectLevelCustomization() != 1;
    if (remote.newShopPanel ? (PlayArea::lockactive && customise) : customise)
        VehicleCustomization();

    // 10. Rivals and the level strip.
    EnemySpawner();
    if (LevelStructurePanel::instance) LevelStructurePanel::instance->Activater(true);
    if (level > 1) RaceScreens::Activate(RacePanelKind::UpgradeTiles, true);
}

// Creates one new material per race and hands the same one to every lane, so a road texture set on
// roadMaterial reaches them all. It must therefore run before skyboxUpdate, which passes that
// material on. Three ordinary lanes start at x offsets 0, -5 and -10 from firstRoadPos.
void LevelManager::BuildLanes(const content::RoadPiece& piece, int laneCount) {
    roadMaterial = std::make_shared<engine::Material>("Standard");
    roadMaterial->name = mapPool->roadMaterial.name;
    roadMaterial->SetMainTexture(mapPool->roadMaterial.mainTex);
    const RoadGeometry geometry = RoadGeometry::Of(piece);
    const float spacing = RaceModes::DragActivation ? kDragLaneSpacing : kLaneSpacing;
    for (int i = 0; i < laneCount; ++i)
        RoadBuilder::Build(
            piece, geometry, roadMaterial, roadHolder,
            levelObject->firstRoadPos + Vector3(spacing * static_cast<float>(i), 0, 0));
}

void LevelManager::ApplySky(const content::SkyMaterial& sky) {
    engine::RenderSettings::skybox = EnvironmentLook::SkyMaterialOf(sky);
}

void LevelManager::skyboxUpdate() {
    EnvironmentLook::Targets targets;
    targets.mapPool = mapPool.get();
    targets.road = roadMaterial.get();
    // The level's own look leaves the camera's sky to whoever switched it on this frame.
    targets.cameraSky = GameManager::selectedCountryIndex == 0 ? nullptr : skybox;
    // Both flags are tested because the level-2 chase can run while OnTheRunActive is off.
    targets.chaseSky = RaceModes::OnTheRunActive || LevelTwoOnTheRunOn;
    // An index that Apply rejects leaves the current look in place, and Apply logs the reason
    // itself.
    EnvironmentLook::Apply(GameManager::selectedCountryIndex, GameManager::Level(), targets);
}

void LevelManager::DebugColorOverride() {
    if (!mapPool || mapPool->skyboxMaterials.empty()) return;
    const int g = content::EnvironmentGroup(GameManager::Level(),
                                            static_cast<int>(mapPool->skyboxMaterials.size()));
    const content::SkyMaterial& groupSky = mapPool->skyboxMaterials[g];
    // The fog list may be shorter than the sky list, so the group index is checked against it
    // separately. The colour is copied here, before eventFogColor is overwritten below.
    const engine::Color groupFog = g < static_cast<int>(mapPool->fogColors.size())
                                       ? mapPool->fogColors[g]
                                       : mapPool->eventFogColor;
    // A text that is not a six-digit colour falls back to the group's own colour.
    auto pick = [](const std::string& text, engine::Color fallback) {
        std::string html = "#" + text;
        // Six digits plus the "#" make 7 characters: "FF8800" goes on to the parser, while "F80"
        // gives 4 and falls back. Text of the right length that does not parse falls back through
        // value_or.
        if (html.size() != 7) return fallback;
        return content::ParseHexColor(html).value_or(fallback);
    };
    mapPool->eventSkyboxMaterial.color1 = pick(debugSkyColor1, groupSky.color1);
    mapPool->eventSkyboxMaterial.color2 = pick(debugSkyColor2, groupSky.color2);
    mapPool->eventFogColor = pick(debugFogColor, groupFog);
    ApplySky(mapPool->eventSkyboxMaterial);
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = mapPool->eventFogColor;
}

// The first pass keeps every vertex that reaches or raises the greatest z so far, so the
// candidates can include some overtaken later; the second pass skips those by comparing with the
// final maxZ. For (0,1,5), (2,3,9), (4,2,9) the result is (4,3,9): x comes from the last vertex at
// that z, y from the highest. As maxZ starts at 0, an empty list or one with only negative z gives
// the local origin.
Vector3 LevelManager::FindLastVerticOfRoad(const std::vector<Vector3>& list, GameObject* obj) {
    float maxZ = 0.0f, x = 0.0f, y = 0.0f;
    std::vector<size_t> candidates;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].z >= maxZ) {
            candidates.push_back(i);
            x = list[i].x;
            y = list[i].y;
            maxZ = list[i].z;
        }
    }
    for (size_t i : candidates)
        if (list[i].z == maxZ) y = std::max(y, list[i].y);
    const Vector3 local{x, y, maxZ};
    // Without an object there is no transform to apply, and the point is returned in local space.
    return obj ? obj->transform()->TransformPoint(local) : local;
}

void LevelManager::FinishLineSpawner(std::string_view roadParentName) {
    GameObject* parent = GameObject::Find(roadParentName);
    if (!parent) {
        engine::Log::Error("RACE", "FinishLineSpawner: no object \"{}\"", roadParentName);
        return;
    }
    FinishLineSpawner(parent);
}

void LevelManager::FinishLineSpawner(GameObject* roadParent) {
    if (!roadParent) return;
    // 1. The road mesh: the parent's own, else that of its first child (lane 0).
    GameObject* lane0 = roadParent->transform()->childCount() > 0
                            ? roadParent->transform()->GetChild(0)->gameObject()
                            : roadParent;
    auto* filter = roadParent->GetComponent<engine::MeshFilter>();
    // A filter without a mesh counts as no filter, so a bare holder such as "RoadHolder" falls
    // through to lane 0.
    if (!filter || !filter->mesh) filter = lane0->GetComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh) {
        engine::Log::Error("RACE", "FinishLineSpawner: '{}' has no road mesh", roadParent->name);
        return;
    }
    // 2-3. The road's end is the finish.
    Vector3 end = FindLastVerticOfRoad(filter->mesh->vertices, lane0);
    // Stored before any of the later returns, so the finish distance is known even when no line
    // can be placed.
    finishZPos = end.z;
    // 4. Something right behind the end (a ramp's lip, a barrier) would hide the line: raise it.
    float y = end.y;
    // The ray starts half a metre above the road's end and runs 10 m toward smaller z, back over
    // the road. A hit lifts only the line by 2 m; finishZPos does not change.
    if (engine::Physics::Raycast({end.x, end.y + 0.5f, end.z}, {0, 0, -1}, kFinishProbeMetres))
        y += kFinishRaise;
    // 5. The line itself, shifted by the rival count so it spans the lanes.
    const int rivals = EnemyCountInLevel();
    // kFinishLineShift has four entries and EnemyCountInLevel is virtual, so the count is checked
    // before it becomes an index. Returning here also means that no line is created.
    if (rivals < 0 || rivals > 3) return;
    finishLine = Prefabs::Instantiate("Other/FinishLine", {0.0f, y, end.z}, {}, roadParent);
    if (!finishLine) return;
    engine::Transform* line = finishLine->transform();
    line->SetPosition(line->position() + Vector3(kFinishLineShift[rivals], 0, 0));
    // Children 1 to 3 are moved below, so four are needed. On failure the line stays where it was
    // placed, with its markers unmoved.
    if (line->childCount() < 4) {
        engine::Log::Error("RACE",
                           "\"Other/FinishLine\" has {} parts, needs a base and three markers",
                           line->childCount());
        return;
    }
    // All three markers end at one point: world x 0, regardless of the rival shift just applied to
    // the line, at the height and z of child 1.
    const Vector3 first = line->GetChild(1)->position();
    for (int i = 1; i <= 3; ++i) line->GetChild(i)->SetPosition({0.0f, first.y, first.z});
}

// Used by both the ordinary and the chase spawner. A null car is stored too, so a failed build
// leaves no player and the camera keeps its previous target.
void LevelManager::AttachPlayer(GameObject* car) {
    player = car;
    if (!player) return;
    if (CameraController::instance && CameraController::instance->followCam) {
        CameraController::instance->followCam->SetFollow(player->transform());
        CameraController::instance->followCam->SetLookAt(player->transform());
    }
}

void LevelManager::PlayerSpawner() {
    if (!levelObject) return;
    // The old car goes and the index returns to -1 before the new selection is checked, so an
    // invalid selection ends with no player rather than with the previous car.
    if (player) {
        engine::World::instance().Destroy(player);
        player = nullptr;
        playerCarIndex = -1;
    }
    const int index = GameManager::SelectedCarIndex();
    if (index < 0 || index >= static_cast<int>(levelObject->playerPrefabs.size())) {
        engine::Log::Error("RACE", "selected car {} is not in LevelData.playerPrefabs ({} cars)",
                           index, levelObject->playerPrefabs.size());
        return;
    }
    AttachPlayer(CarBuilder::Build(levelObject->playerPrefabs[index], CarRole::Player,
                                   CarLook::OfPlayerCar(index)));
    if (!player) return;
    // Set only after the build succeeded, so that the index describes the car `player` points to.
    playerCarIndex = index;
    // Debug turn of the spawned car's parts: the wheels rotate half a turn about x on top of their
    // own rotation, but their local position is replaced outright. A car lacking either child
    // skips that step.
    if (specialbuildcartransform) {
        if (engine::Transform* wheels = player->transform()->Find("Wheels/Normal")) {
            wheels->SetLocalRotation(wheels->localRotation() *
                                     engine::Quaternion::Euler({180, 0, 0}));
            wheels->SetLocalPosition({0.0f, 0.8f, 0.0f});
        }
        if (engine::Transform* fx = player->transform()->Find("TransformEffects"))
            fx->SetLocalRotation(fx->localRotation() * engine::Quaternion::Euler({0, 180, 0}));
    }
}
