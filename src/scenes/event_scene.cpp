/*
 * Assembles the whole event scene in the given World. BuildEventScene installs and registers
 * content, prefabs and art, checks the content, and only then creates managers, camera and canvas;
 * a violation ends the build before any scene object is made. The event's own screens are built
 * here, while the race parts, gear gate, ads, nitro and outcome screens come from shared builders.
 * Order on the canvas is drawing order, so later parts lie over earlier ones.
 */
#include "scenes/event_scene.h"

#include <string>
#include <vector>

#include "core/canvas_reference.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "modes/event/event_screens.h"
#include "outcome/cash_panel.h"
#include "presentation/localization/mode_lines.h"
#include "race/race_content.h"
#include "scenes/ads_ui.h"
#include "scenes/car_offers_ui.h"
#include "scenes/gear_gate_ui.h"
#include "scenes/localized_ui.h"
#include "scenes/nitro_ui.h"
#include "scenes/outcome_ui.h"
#include "scenes/race_art.h"
#include "scenes/race_prefabs.h"
#include "scenes/race_scene_parts.h"
#include "scenes/scene_ui.h"

using namespace engine;

namespace {

using scene_ui::Fill;
using scene_ui::Place;
namespace lines = mode_lines;

constexpr SpriteRecipe kRecipes[] = {
    {"Event/Backdrop", "flat:rounded:#0B2447"}, {"Event/Stage", "flat:circle:#F4D03F"},
    {"Event/Tick", "flat:circle:#27AE60"},      {"Event/Start", "flat:rounded:#27AE60"},
    {"Event/Exit", "flat:rounded:#7F8C8D"},     {"Event/Upper", "flat:rounded:#1B2631"},
};

// The EventScenePanel sits on the very object it holds as startScreen. Labels created with empty
// text are slots it fills later through the stored pointers.
void BuildStartScreen(GameObject* canvas) {
    RectTransform* area = Fill("EventScenePanel", canvas);
    auto* panel = area->gameObject()->AddComponent<EventScenePanel>();
    panel->startScreen = area->gameObject();
    panel->background = area->gameObject()->AddComponent<Image>();
    panel->background->sprite = "Event/Backdrop";
    panel->background->color = {1, 1, 1, 0.85f};

    panel->endCountdownText = scene_ui::FitToRect(
        scene_ui::Label(Place("EndCountdown", area->gameObject(), {0.5f, 1}, {0, -330}, {1000, 90}),
                        "", 54, true),
        54);
    // A little above the middle: between the stages and the start button from
    // a landscape window's 1920 units of height to a tablet's 2732.
    RectTransform* prize = Place("Prize", area->gameObject(), {0.5f, 0.55f}, {0, 0}, {700, 350});
    // At a height of 1920 the picture covers 689 to 1039 units from the top, 29 below the stages,
    // and the amount under it ends at 1124, well above the start button at 1340.
    panel->prizePicture = scene_ui::Picture(prize, "BossSprites/Boss12");
    panel->prizeAmountText = scene_ui::Label(
        Place("Amount", prize->gameObject(), {0.5f, 0}, {0, -40}, {600, 90}), "", 64, true);

    RectTransform* stages = Place("Stages", area->gameObject(), {0.5f, 1}, {0, -560}, {960, 200});
    // The count must agree with the size of the panel's items. Names and numbers run from 1 and
    // the array from 0, so Stage1 is items[0]. The centres are at -360, -120, 120 and 360, which
    // leaves 60 units between the 180 wide discs.
    for (int i = 0; i < 4; ++i) {
        RectTransform* item = Place("Stage" + std::to_string(i + 1), stages->gameObject(),
                                    {0.5f, 0.5f}, {-360.0f + 240.0f * i, 0}, {180, 180});
        EventScenePanel::StageItem& s = panel->items[i];
        s.root = item->gameObject();
        s.picture = scene_ui::Picture(item, "Event/Stage");
        s.text = scene_ui::Label(Fill("Text", item->gameObject()), std::to_string(i + 1), 80, true);
        s.text->color = {0.1f, 0.1f, 0.15f, 1};
        RectTransform* tick = Place("Tick", item->gameObject(), {1, 1}, {-30, -30}, {70, 70});
        scene_ui::Picture(tick, "Event/Tick");
        s.tick = tick->gameObject();
        tick->gameObject()->SetActive(false);
    }

    // Given no caption, because the label has to leave room for the icon: the icon covers 40 to
    // 180 units of the width and the label starts at 180.
    Button* start = scene_ui::SpriteButton("StartButton", area->gameObject(), {0.5f, 0}, {0, 480},
                                           {600, 200}, "Event/Start", "");
    start->onClick.AddListener("EventScenePanel.HandleEventGameStart",
                               [panel] { panel->HandleEventGameStart(); });
    panel->startButton = start;
    panel->startButtonPicture = scene_ui::Picture(
        Place("Icon", start->gameObject(), {0, 0.5f}, {110, 0}, {140, 140}), "Other/Ads");
    LocalizedLabel(Place("Text", start->gameObject(), {0.5f, 0.5f}, {60, 0}, {360, 120}),
                   lines::kStart, 72, true);
    // Hangs from the button's bottom edge, covering 10 to 80 units below it. It is a child of the
    // button, so it moves and hides with it.
    panel->costText = scene_ui::Label(
        Place("Cost", start->gameObject(), {0.5f, 0}, {0, -45}, {300, 70}), "", 48, true);
    panel->costText->gameObject()->SetActive(false);

    Button* exit = LocalizedButton("ExitButton", area->gameObject(), {1, 1}, {-150, -190},
                                   {220, 110}, "Event/Exit", lines::kBack, 48, true);
    exit->onClick.AddListener("EventScenePanel.ExitButtonHandle",
                              [panel] { panel->ExitButtonHandle(); });
}

void BuildUpperPanel(GameObject* canvas) {
    RectTransform* bar = Place("EventUpperPanel", canvas, {0.5f, 1}, {0, -190}, {560, 110});
    auto* upper = bar->gameObject()->AddComponent<EventUpperPanel>();
    scene_ui::Picture(bar, "Event/Upper");
    // Level text is not known yet, so the label starts empty and is fitted to the bar.
    upper->t_Level =
        scene_ui::FitToRect(scene_ui::Label(Fill("t_Level", bar->gameObject()), "", 56, true), 56);
}

}  // namespace

void BuildEventScene(World& world) {
    RaceContent::Install();
    RegisterRacePrefabs();
    RegisterRaceArt();
    RegisterSpriteRecipes(kRecipes);
    // Has to follow Install, since it judges the content that was installed.
    const std::vector<std::string> violations = RaceContent::Check();
    // GameObject::Create takes no world, so this scope tells it where new objects belong. It must
    // stay a named local that lives to the end of the function.
    World::BuildScope build(world);
    if (!violations.empty()) {
        // Lists each violation before giving up, so they can all be corrected in one go.
        for (const std::string& v : violations) Log::Error("CONTENT", "{}", v);
        Log::Error("EVENT", "no event scene: the content has {} violation(s)", violations.size());
        return;
    }
    race_scene_parts::Managers();
    auto* level = GameObject::Create("EventLevelManager")->AddComponent<EventLevelManager>();
    // Camera() builds the camera and also returns the skybox that the level manager keeps.
    level->skybox = race_scene_parts::Camera();

    Canvas* canvas = Canvas::Create("Canvas");
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    // The screen size is read once, during the build; nothing here adjusts the reference to a
    // later resize.
    scaler->SetReferenceResolution(canvas_reference::ForScreen(
        engine::Device::screenWidth(), engine::Device::screenHeight(), {1080, 1920}));
    // The whole reference rectangle on screen, as in the race scene: a window
    // wider than the phones keeps the layout whole instead of cutting its height.
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    GameObject* root = canvas->gameObject();
    // From here the calls run from back to front. Moving one changes what it covers: the
    // countdown, for example, must stay after the start screen to be drawn over its backdrop.
    race_scene_parts::ProgressPanel(root);
    BuildGearGateUi(root);
    BuildStartScreen(root);
    BuildUpperPanel(root);  // over the start screen's backdrop
    race_scene_parts::Countdown(root);
    BuildAdsUi(root);
    BuildNitroUi(root);
    BuildOutcomeUi(root);
    BuildNewCarPanelUi(root, true);
}
