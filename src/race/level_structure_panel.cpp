/*
 * Builds a strip of circles that shows how far the player is through a cycle of levels, with the
 * larger last circle standing for the boss. Start works out the boss picture offset from the level
 * and the boss density, then has BuildCircles create the circles, choose their sprites and spread
 * them over the strip. The offset has to be in index before the circles are built, because the
 * picture number is derived from it there. Without a picture number the boss circle falls back to
 * a plain sprite.
 */
#include "race/level_structure_panel.h"

#include <optional>
#include <string>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "race/car_context.h"
#include "race/prefab.h"
#include "race/race_modes.h"
#include "race/race_screens.h"

LevelStructurePanel* LevelStructurePanel::instance = nullptr;

namespace {

constexpr float kBossCircleSize = 160.0f;
constexpr int kFirstBossCar = 6;

// The boss pictures of the boss circles: the chase target in the chase mode,
// else the car the new-car panel counts from plus `index`; none where the
// scene built no new-car panel.
std::optional<int> BossPictureNumber(int index) {
    if (RaceModes::OnTheRunActive) return 25;
    const std::optional<int> base = RaceScreens::NewCar().BossPictureBase();
    if (!base) return std::nullopt;
    // Below the first threshold the offset is 0, yet the first boss offers the
    // first epic car: its picture, not the starting car's.
    return *base + (index > 0 ? index : kFirstBossCar);
}

}  // namespace

void LevelStructurePanel::Awake() {
    instance = this;
}

void LevelStructurePanel::OnDestroy() {
    // A newer panel may already have taken over instance, and that one must stay.
    if (instance == this) instance = nullptr;
}

void LevelStructurePanel::Activater(bool status) {
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(status);
}

int LevelStructurePanel::CyclePosition(int level, int cycle) {
    // The remainder 0 stands for the last place: level 10 in a cycle of 5 is at 5, level 7 is at
    // 2.
    int p = level % cycle;
    return p == 0 ? cycle : p;
}

int LevelStructurePanel::BossPictureIndex(int level, int density) {
    // Thresholds k·d + 1 for k = 1..11 and the offset each one sets.
    static constexpr int kOffsets[] = {7, 8, 9, 10, 11, 12, 13, 14, 18, 19, 20};
    int index = 0;
    // The thresholds rise with k, so the last one passed sets the offset. With density 5, level 5
    // gives 0, level 11 gives 8 and level 46 jumps to 18.
    for (int k = 1; k <= 11; ++k)
        if (level >= k * density + 1) index = kOffsets[k - 1];
    return index;
}

void LevelStructurePanel::Start() {
    const int level = GameManager::Level();
    const int density = CarRemote().bossLevelDensity;
    index = BossPictureIndex(level, density);
    // Has to come before BuildCircles, which reads this setting; with density 5 it applies from
    // level 61 on.
    if (level >= 12 * density + 1 && RemoteConfigManager::instance)
        RemoteConfigManager::instance->levelStructerShowCar = false;
    BuildCircles();
}

void LevelStructurePanel::BuildCircles() {
    if (!structureLayout) {
        engine::Log::Error("RACE", "LevelStructurePanel on '{}' has no layout for its circles",
                           gameObject()->name);
        return;
    }
    const bool chase = RaceModes::OnTheRunActive;
    const int cycle = chase ? 3 : 5;
    const int p = CyclePosition(chase ? GameManager::OnTheRunLevel() : GameManager::Level(), cycle);
    const int last = cycle - 1;
    // Place 1 gives 0, place 3 of 5 gives 0.5 and the last place gives 1.
    if (structureSlider)
        structureSlider->SetValue(static_cast<float>(p - 1) / static_cast<float>(last));

    const bool showCar = CarRemote().levelStructerShowCar;
    std::optional<int> bossNumber = showCar ? BossPictureNumber(index) : std::nullopt;

    engine::GameObject* holder = structureLayout->gameObject();
    float firstWidth = 0.0f, lastWidth = 0.0f;
    for (int i = 0; i < cycle; ++i) {
        engine::GameObject* circle = Prefabs::Instantiate("Other/LevelCircleKnob", holder);
        if (!circle) return;
        circle->name = "Circle" + std::to_string(i + 1);
        auto* image = circle->GetComponent<engine::Image>();
        auto* rect = circle->GetComponent<engine::RectTransform>();
        const bool isLast = i == last;
        std::string sprite;
        if (isLast) {
            rect->SetSizeDelta({kBossCircleSize, kBossCircleSize});
            if (bossNumber)
                sprite = "BossSprites/Boss" + std::to_string(*bossNumber);
            else
                sprite = structureSprites[i == p - 1 ? 0 : 3];
        }
        if (i == p - 1) {
            // On the boss circle the sprite chosen above is kept and just the pulse is added.
            if (!isLast) sprite = structureSprites[1];
            engine::tweens::Scale(circle->transform(), 0.9f, 0.55f)
                ->SetLoops(-1, engine::LoopType::Yoyo);
        } else if (i < p - 1) {
            sprite = structureSprites[2];
        } else if (!isLast) {
            sprite = structureSprites[4];
        }
        if (image) image->sprite = sprite;
        if (i == 0) firstWidth = rect->sizeDelta().x;
        if (isLast) lastWidth = rect->sizeDelta().x;
    }

    // Circles spread so the first and last sit on the strip's ends.
    const int halfFirst = static_cast<int>(firstWidth / 2.0f);
    const int halfLast = static_cast<int>(lastWidth / 2.0f);
    structureLayout->padding.left = static_cast<float>(-halfFirst);
    structureLayout->padding.right = static_cast<float>(-halfFirst);
    auto* layoutRect = holder->GetComponent<engine::RectTransform>();
    const float width = layoutRect ? layoutRect->size().x : 0.0f;
    // The gaps fill what the circles leave between the outer centres, with the middle ones taken
    // to be as wide as the first. For a width of 800, circles of 100 and a last one of 160: (800 -
    // 50 - 80 - 300) / 4 = 92.5.
    structureLayout->spacing =
        (width - static_cast<float>(halfFirst) - static_cast<float>(halfLast) -
         static_cast<float>(cycle - 2) * firstWidth) /
        static_cast<float>(last);
    structureLayout->LayoutNow();
}
