/*
 * Creates the row of upgrade tiles on the start screen and connects it to an UpgradePanel. Each
 * tile sends its click to the panel's handler for that kind, and the panel in turn gets the tile's
 * button, images and texts in arrays indexed by kind, through which it can update them. The panel
 * is also published through RaceScreens::links(), so other race code can reach it. PlayArea must
 * already exist under the canvas; without it an error is logged and nothing is built.
 */
#include "scenes/upgrade_ui.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "garage/upgrade_panel.h"
#include "presentation/localization/localization_manager.h"
#include "race/race_screens.h"
#include "scenes/localized_ui.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"
#include "services/rewarded_ad_gate.h"

using namespace engine;

namespace {

using scene_ui::Picture;
using scene_ui::Place;

constexpr SpriteRecipe kRecipes[] = {
    {"Other/UpgradeTile", "flat:rounded:#FFFFFF"},  // white, so the state tint is the colour
    {"Other/UpgradeGlow", "flat:rounded:#FFFFFF"},
};

// Canvas units. The row's centre is 720 above the bottom edge: the start
// button reaches up to 530, the level strip starts far above.
constexpr float kRowY = 830.0f;  // above the start button, which sits above the banner
// Also the size of the glow, and its height is the height of the row. Tiles stand 350 apart, so a
// width of 300 leaves gaps of 50, and the three columns span -500 to 500 inside the row's 1080.
constexpr Vector2 kTileSize{300.0f, 280.0f};
constexpr float kCostTextX = 30.0f;  // right of the price icon

struct TileLayout {
    UpgradeKind kind;
    const char* name;
    int title;  // line of the tile's name
    float x;    // the engine on the left, a layout's two other tiles in the middle and on the right
};

// Several kinds share a column: transmission, acceleration and speed of gear all stand at 0,
// cooler, brake and nitro at 350. Tiles of one column cover each other, so a layout may show one
// kind per column. If kUpgradeKindCount grows, a row must be added here: the array would still
// compile, but its last entry would be zero-filled and have a null name.
constexpr TileLayout kTiles[kUpgradeKindCount] = {
    {UpgradeKind::Engine, "EngineUpgrade", 9, -350.0f},
    {UpgradeKind::Transmission, "TransmissionUpgrade", 10, 0.0f},
    {UpgradeKind::Cooler, "CoolerUpgrade", 11, 350.0f},
    {UpgradeKind::Brake, "BrakeUpgrade", 12, 350.0f},
    {UpgradeKind::Acceleration, "AccelerationUpgrade", 13, 0.0f},
    {UpgradeKind::SpeedOfGear, "SpeedOfGearUpgrade", 14, 0.0f},
    {UpgradeKind::Nitro, "NitroUpgrade", 15, 350.0f},
};

// Starts with empty text: the title is filled through Localize, the level and the price through
// the pointers handed to the panel.
Text* Label(RectTransform* rt, int fontSize, bool bold = false) {
    return scene_ui::Label(rt, "", fontSize, bold);
}

// Connects a tile to the handler of its kind. The engine, speed-of-gear and nitro handlers take a
// number, which is 0 here and is given to AddListener as well. There is no default case, so a kind
// without a case would leave its button with no listener.
void Bind(Button* button, UpgradePanel* panel, UpgradeKind kind) {
    switch (kind) {
        case UpgradeKind::Engine:
            button->onClick.AddListener(
                "UpgradePanel.HandleEventClickEngineUpgrade",
                [panel] { panel->HandleEventClickEngineUpgrade(0); }, 0);
            return;
        case UpgradeKind::Transmission:
            button->onClick.AddListener("UpgradePanel.HandleEventClickTransmissionUpgrade",
                                        [panel] { panel->HandleEventClickTransmissionUpgrade(); });
            return;
        case UpgradeKind::Cooler:
            button->onClick.AddListener("UpgradePanel.HandleEventClickCoolerUpgrade",
                                        [panel] { panel->HandleEventClickCoolerUpgrade(); });
            return;
        case UpgradeKind::Brake:
            button->onClick.AddListener("UpgradePanel.HandleEventClickBrakeUpgrade",
                                        [panel] { panel->HandleEventClickBrakeUpgrade(); });
            return;
        case UpgradeKind::Acceleration:
            button->onClick.AddListener("UpgradePanel.HandleEventClickAccelerationUpgrade",
                                        [panel] { panel->HandleEventClickAccelerationUpgrade(); });
            return;
        case UpgradeKind::SpeedOfGear:
            button->onClick.AddListener(
                "UpgradePanel.HandleEventClickSpeedOfGearUpgrade",
                [panel] { panel->HandleEventClickSpeedOfGearUpgrade(0); }, 0);
            return;
        case UpgradeKind::Nitro:
            button->onClick.AddListener(
                "UpgradePanel.HandleEventClickNitroUpgrade",
                [panel] { panel->HandleEventClickNitroUpgrade(0); }, 0);
            return;
    }
}

// Builds one tile and stores its parts in the panel. The position comes from the layout row, the
// array slot from the kind's enum value, so reordering kTiles does not change which slot a tile
// fills.
void BuildTile(UpgradePanel* panel, GameObject* row, const TileLayout& layout) {
    const int k = static_cast<int>(layout.kind);
    RectTransform* tile = Place(layout.name, row, {0.5f, 0.5f}, {layout.x, 0.0f}, kTileSize);
    Image* fill = tile->gameObject()->AddComponent<Image>();
    fill->sprite = "Other/UpgradeTile";
    fill->color = {0.5f, 0.5f, 0.5f, 1.0f};
    Button* button = tile->gameObject()->AddComponent<Button>();
    Bind(button, panel, layout.kind);
    const UpgradeKind kind = layout.kind;
    // The question goes to the panel whenever the gate calls it, so the answer can change with the
    // panel's state after the tile is built.
    tile->gameObject()->AddComponent<RewardedAdGate>()->asksForAd = [panel, kind] {
        return panel->OffersAd(kind);
    };

    RectTransform* glow = Place("Signal", tile->gameObject(), {0.5f, 0.5f}, {0, 0}, kTileSize);
    // Alpha 0 makes the glow invisible at first; the panel gets the image through signalImages and
    // can raise it.
    Image* signal = Picture(glow, "Other/UpgradeGlow", {1.0f, 1.0f, 1.0f, 0.0f});

    Localize(Label(Place("Title", tile->gameObject(), {0.5f, 1.0f}, {0, -40}, {280, 60}), 36),
             layout.title);
    Text* level =
        Label(Place("Level", tile->gameObject(), {0.5f, 0.5f}, {0, 10}, {280, 90}), 64, true);

    RectTransform* cost = Place("Cost", tile->gameObject(), {0.5f, 0.0f}, {0, 45}, {280, 70});
    Image* icon = Picture(Place("Icon", cost->gameObject(), {0.5f, 0.5f}, {-85, 0}, {56, 56}),
                          "Other/Cash", Color::white());
    Text* price = Label(Place("Text", cost->gameObject(), {0.5f, 0.5f}, {kCostTextX, 0}, {200, 70}),
                        44, true);
    // Lets the price text carry markup, such as a colour for part of it.
    price->supportRichText = true;

    panel->upgradeButtons[k] = button;
    panel->insideImages[k] = fill;
    panel->signalImages[k] = signal;
    panel->upgradeLevlTexts[k] = level;
    panel->upgradeCostTexts[k] = price;
    panel->upgradeCostImages[k] = icon;
    // The panel shows its layout's tiles once the level is built.
    tile->gameObject()->SetActive(false);
}

}  // namespace

void BuildUpgradeUi(GameObject* canvas) {
    Transform* start = canvas ? canvas->transform()->Find("PlayArea") : nullptr;
    GameObject* playArea = start ? start->gameObject() : nullptr;
    if (!playArea) {
        Log::Error("SCENE", "upgrade tiles: no start screen (Canvas/PlayArea) to put them on");
        return;
    }
    // A static hook, shared by all panels: it gives UpgradePanel its localized lines without the
    // panel having to know LocalizationManager.
    UpgradePanel::localText = [](int line) { return LocalizationManager::Line(line); };
    RegisterSpriteRecipes(kRecipes);
    RectTransform* row =
        Place("UpgradePanel", playArea, {0.5f, 0.0f}, {0.0f, kRowY}, {1080.0f, kTileSize.y});
    auto* panel = row->gameObject()->AddComponent<UpgradePanel>();
    RaceScreens::links().panel(RacePanelKind::UpgradeTiles).Set(panel);
    for (const TileLayout& layout : kTiles) BuildTile(panel, row->gameObject(), layout);
}
