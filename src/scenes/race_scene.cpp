/*
 * Builds the whole race scene in code, from the managers to the last panel. BuildRaceScene
 * installs the content, registers templates and sprites, then checks the content: a single
 * violation gives an error screen in place of the race. Otherwise it creates the managers, the
 * level controller with its camera, and one canvas that the panel builders fill in turn. Their
 * order matters, because some look up objects that earlier ones made. The functions in
 * race_scene_parts open single builders to other code.
 */
#include "scenes/race_scene.h"

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"
#include "engine/render/light.h"
#include "engine/render/motion_blur.h"
#include "engine/render/skybox.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "outcome/cash_panel.h"
#include "presentation/audio_manager.h"
#include "presentation/localization/localization_manager.h"
#include "presentation/vibration.h"
#include "race/camera_controller.h"
#include "race/level_manager.h"
#include "race/level_structure_panel.h"
#include "race/play_area.h"
#include "race/pre_load.h"
#include "race/race_content.h"
#include "race/race_screens.h"
#include "race/start_countdown.h"
#include "scenes/ad_free_zone_ui.h"
#include "scenes/ads_ui.h"
#include "scenes/bonus_level_ui.h"
#include "scenes/car_offers_ui.h"
#include "scenes/chase_ui.h"
#include "scenes/chest_room_ui.h"
#include "scenes/drag_mode_ui.h"
#include "scenes/environment_ui.h"
#include "scenes/event_ui.h"
#include "scenes/explosion_ui.h"
#include "scenes/gear_gate_ui.h"
#include "scenes/gift_box_ui.h"
#include "scenes/hazards_ui.h"
#include "scenes/localized_ui.h"
#include "scenes/nitro_ui.h"
#include "scenes/outcome_ui.h"
#include "scenes/pedals_ui.h"
#include "scenes/progress_ui.h"
#include "scenes/race_art.h"
#include "scenes/race_prefabs.h"
#include "scenes/race_scene_parts.h"
#include "scenes/rate_us_ui.h"
#include "scenes/scene_ui.h"
#include "scenes/settings_ui.h"
#include "scenes/shift_feedback_ui.h"
#include "scenes/shop_ui.h"
#include "scenes/store_ui.h"
#include "scenes/upgrade_ui.h"
#include "scenes/wheel_selector_ui.h"

using namespace engine;

namespace {

using scene_ui::Fill;
using scene_ui::Place;

// ---- small UI builders ----------------------------------------------------

Text* Label(const char* name, GameObject* parent, const std::string& text, int fontSize,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
    // The text gets a child of its own stretched over `parent`, which leaves the parent free to
    // hold an Image. It is not bold; the countdown sets that on the result.
    return scene_ui::Label(Fill(name, parent), text, fontSize, false, alignment);
}

// A slider with a fill, display only (the player's bar, the level strip).
Slider* DisplaySlider(GameObject* go, const char* fillSprite) {
    auto* track = go->AddComponent<Image>();
    track->sprite = "Other/SliderBack";
    track->raycastTarget = false;
    auto* slider = go->AddComponent<Slider>();
    slider->interactable = false;
    RectTransform* area = Fill("Fill Area", go);
    RectTransform* fill = RectTransform::Create("Fill", area->gameObject());
    fill->SetAnchors({0, 0}, {0, 1});  // full height: the slider sets only the x anchors
    // Both x anchors start at 0 and the size delta adds nothing, so the fill has no width until
    // the slider moves its right anchor.
    fill->SetSizeDelta({0, 0});
    auto* fillImage = fill->gameObject()->AddComponent<Image>();
    fillImage->sprite = fillSprite;
    fillImage->raycastTarget = false;
    slider->SetFillRect(fill);
    return slider;
}

// ---- the 3-D side ---------------------------------------------------------

void BuildManagers() {
    // The managers come before any UI: the start screen reads the level number and its localized
    // lines while it is being built.
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    BuildLocalization();
    // The shared sound player; the first scene's copy lives for the whole run.
    GameObject::Create("GameAudioSource")->AddComponent<GameAudioSource>();
    // Linked through Get() and not through the component just added, because after a scene is
    // built again the surviving player is the first scene's.
    RaceScreens::links().sound.Set(&SharedSoundPlayer::Get());
    RaceScreens::links().haptics.Set(&Vibration::Get());
    GameObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    GameObject::Create("PreLoad")->AddComponent<PreLoad>();
}

// Returns the sky, still disabled, so that BuildRaceScene can hand it to the LevelManager.
Skybox* BuildCamera() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0.0f, 3.2f, -2.0f});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->farClipPlane = 1500.0f;
    auto* follow = cam->AddComponent<FollowCamera>();
    // The lens repeats the camera's field of view and far plane; change both pairs together so the
    // two components agree.
    follow->lens.fieldOfView = 60.0f;
    follow->lens.farClipPlane = 1500.0f;
    cam->AddComponent<MotionBlur>();
    auto* sky = cam->AddComponent<Skybox>();
    sky->SetEnabled(false);  // on only for a country environment
    cam->AddComponent<CameraController>();

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
    auto* light = sun->AddComponent<Light>();
    light->intensity = 1.1f;
    light->shadows = LightShadows::Soft;
    return sky;
}

// ---- the canvas -----------------------------------------------------------

void BuildStartScreen(GameObject* canvas) {
    RectTransform* area = Fill("PlayArea", canvas);
    auto* play = area->gameObject()->AddComponent<PlayArea>();
    // PlayArea's start screen is its own object, so everything parented to it, the level strip and
    // the store included, is shown and hidden with it.
    play->startScreen = area->gameObject();

    // The level number and the wording are read once, here, so GameManager and the localization
    // must already exist.
    Label("LevelText",
          Place("Level", area->gameObject(), {0.5f, 1}, {0, -330}, {700, 110})->gameObject(),
          LocalizationManager::Line(3, std::to_string(GameManager::Level())), 72);

    // The bottom row (shop, garage) sits just above the banner's strip, the start button above it.
    const float rowY = scene_ui::kBannerHeight + 150;
    // Positions are centres. The bottom row is 240 tall, so it ends at rowY + 120; this button is
    // 220 tall around rowY + 270, so it starts at rowY + 160, a gap of 40 units. The row itself
    // starts 150 - 120 = 30 units above the banner.
    Button* start =
        scene_ui::SpriteButton("StartButton", area->gameObject(), {0.5f, 0}, {0, rowY + 270},
                               {760, 220}, "Other/StartButton", LocalizationManager::Line(4));
    // The string names the listener and does not select the method; the lambda does. It can hold a
    // plain pointer because the button is a child of the object that owns `play`.
    start->onClick.AddListener("PlayArea.LevelStarter", [play] { play->LevelStarter(); });

    Button* shop =
        scene_ui::SpriteButton("ShopButton", area->gameObject(), {0, 0}, {170, rowY}, {240, 240},
                               "Other/ShopButton", LocalizationManager::Line(7));
    shop->onClick.AddListener("PlayArea.ShopButtonHandleEvent",
                              [play] { play->ShopButtonHandleEvent(); });
    play->shopButton = shop->gameObject();
    // Same anchor, position and size as the shop button, and created after it, so the lock covers
    // the button exactly when shown. Move or resize the two together.
    RectTransform* lock = Place("ShopLock", area->gameObject(), {0, 0}, {170, rowY}, {240, 240});
    lock->gameObject()->AddComponent<Image>()->sprite = "Other/ShopLock";
    play->shopLockText = Label("Text", lock->gameObject(), "", 40);
    play->shopLockBadge = lock->gameObject();
    lock->gameObject()->SetActive(false);

    Button* garage =
        scene_ui::SpriteButton("GarageButton", area->gameObject(), {1, 0}, {-170, rowY}, {240, 240},
                               "Other/GarageButton", LocalizationManager::Line(8));
    garage->onClick.AddListener("PlayArea.GarageButtonHandleEvent",
                                [play] { play->GarageButtonHandleEvent(); });

    // The level strip sits on the start screen and leaves with it.
    RectTransform* panel =
        Place("LevelStructurePanel", area->gameObject(), {0.5f, 1}, {0, -480}, {900, 170});
    auto* structure = panel->gameObject()->AddComponent<LevelStructurePanel>();
    structure->structureSprites = {"Other/BossCircle", "Other/LevelCurrent", "Other/LevelDone",
                                   "Other/BossCircleNext", "Other/LevelNext"};
    // The strip is a child so that it can be hidden while the LevelStructurePanel component above
    // it stays active. Inside it the slider is made before the circles, which are therefore drawn
    // over the bar.
    RectTransform* strip = Fill("Strip", panel->gameObject());
    RectTransform* bar = Place("Slider", strip->gameObject(), {0.5f, 0.5f}, {0, 0}, {780, 24});
    structure->structureSlider = DisplaySlider(bar->gameObject(), "Other/LevelStripFill");
    RectTransform* circles = Fill("Circles", strip->gameObject());
    auto* layout = circles->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->childAlignment = TextAnchor::MiddleLeft;
    structure->structureLayout = layout;
    strip->gameObject()->SetActive(false);  // shown once the level is built
}

// "3", "2", "1", "GO" pop up in turn; the race starts as "GO" leaves.
void BuildCountdown(GameObject* canvas) {
    RectTransform* root = Fill("StartCountdown", canvas);
    auto* countdown = root->gameObject()->AddComponent<StartCountdown>();
    auto* animator = root->gameObject()->AddComponent<Animator>();
    // Off from the start, so building the scene does not start the countdown; StartCountdown keeps
    // the pointer to switch it on.
    animator->SetEnabled(false);
    countdown->animator = animator;

    constexpr float kStep = 0.6f;
    const Color kCountDisc{0.06f, 0.08f, 0.12f, 0.85f};
    const Color kGoDisc{0.15f, 0.6f, 0.3f, 0.9f};
    const char* texts[] = {"3", "2", "1", "GO"};
    AnimatorState state("StartCountdown");
    // Four steps of 0.6 make 2.4, and GameStarter fires at that very end. Both event times and the
    // tracks below derive from or fit kStep, so check the 0.1 sound cue if the step gets shorter.
    state.SetLength(4 * kStep)
        .AddEvent(0.1f, "TrafficSoundPlay")
        .AddEvent(4 * kStep, "GameStarter");
    // Each step is a large number on a dark disc under the progress bars, clear of the car.
    for (int i = 0; i < 4; ++i) {
        // All four discs share one place; only their scales decide which is visible. The object
        // keeps the name "GO" even when its text is localized.
        RectTransform* rt = Place(texts[i], root->gameObject(), {0.5f, 1}, {0, -600}, {440, 440});
        scene_ui::Picture(rt, "UI/Circle", i == 3 ? kGoDisc : kCountDisc);
        Text* t = Label("Text", rt->gameObject(), texts[i], i == 3 ? 180 : 260);
        if (i == 3) Localize(t, 77);
        t->bold = true;
        // Hidden by hand as well, since the tracks set no scale while the animator is off.
        rt->gameObject()->transform()->SetLocalScale({0, 0, 0});
        Transform* tr = rt->gameObject()->transform();
        const float a = i * kStep;
        // Each disc waits at zero, overshoots to 1.15, settles at 1 and shrinks away as the next
        // begins. For "1" (i = 2) the keys fall at 1.2, 1.3, 1.4, 1.72 and 1.8, and "GO" starts at
        // 1.8. For "3" the first two keys both lie at 0 with equal values, so they do not
        // conflict.
        state.AddTrack(AnimationTrack::Of<Vector3>(std::string(texts[i]) + ".scale",
                                                   [tr](Vector3 s) { tr->SetLocalScale(s); },
                                                   {{0.0f, {0, 0, 0}},
                                                    {a, {0, 0, 0}},
                                                    {a + 0.1f, {1.15f, 1.15f, 1.15f}},
                                                    {a + 0.2f, {1, 1, 1}},
                                                    {a + kStep - 0.08f, {1, 1, 1}},
                                                    {a + kStep, {0, 0, 0}}}));
    }
    // Idle has no tracks and no events, so being in it neither moves a disc nor starts the race.
    animator->AddState(AnimatorState("Idle"));
    animator->AddState(std::move(state));
}

// Needs at least one violation, since it reads front(). The screen shows the count and the first
// problem only; the caller logs them all. It makes its own canvas, as the race's canvas is not
// built in this case.
void BuildContentErrorScreen(const std::vector<std::string>& violations) {
    Canvas* canvas = Canvas::Create("Canvas");
    canvas->gameObject()->AddComponent<CanvasScaler>()->SetReferenceResolution({1080, 1920});
    std::string text = "The game content has " + std::to_string(violations.size()) +
                       (violations.size() == 1 ? " problem" : " problems") + ":\n" +
                       violations.front();
    Label("ContentError", canvas->gameObject(), text, 36, TextAnchor::UpperLeft);
}

}  // namespace

void BuildRaceScene(World& world) {
    RaceContent::Install();
    RegisterRacePrefabs();
    RegisterRaceArt();
    std::vector<std::string> violations = RaceContent::Check();
    // Opened before the check's result is used, because the error screen creates objects too. It
    // must stay alive until the function returns, so that both outcomes are built inside it.
    World::BuildScope build(world);
    if (!violations.empty()) {
        for (const std::string& v : violations) Log::Error("CONTENT", "{}", v);
        Log::Error("RACE", "the race is not built: the content has {} violation(s)",
                   violations.size());
        BuildContentErrorScreen(violations);
        return;
    }
    BuildManagers();
    // The level controller first: its first frame builds the level the panels then read.
    GameObject* levelObject = GameObject::Create("LevelManager");
    auto* level = levelObject->AddComponent<LevelManager>();
    level->skybox = BuildCamera();

    // Later children are drawn over earlier ones, so moving a builder in this list can change
    // which panel covers which.
    Canvas* canvas = Canvas::Create("Canvas");
    scene_ui::AddScaler(canvas);
    BuildProgressPanel(canvas->gameObject());
    BuildShiftFeedbackUi(canvas->gameObject());
    // Must precede BuildPedalsUi, which looks up GearPanel/Gearbox to line its brake button up
    // with the gearbox; without it the button stays at its default place.
    BuildGearGateUi(canvas->gameObject());
    BuildStartScreen(canvas->gameObject());
    BuildUpperPanelUi(canvas->gameObject());
    BuildCountdown(canvas->gameObject());
    BuildHazards(canvas->gameObject());
    BuildAdsUi(canvas->gameObject());
    // Goes under PlayArea, not the canvas. BuildStartScreen has to run first, here and for the
    // chase, event and special car builders, which are also given that object.
    BuildStoreUi(canvas->transform()->Find("PlayArea")->gameObject());
    BuildWheelSelectorUI(canvas->gameObject());
    BuildNitroUi(canvas->gameObject());
    BuildUpgradeUi(canvas->gameObject());
    BuildPedalsUi(canvas->gameObject());
    // Creates the CashPanel whose text becomes PlayArea's coin counter in the last statement, so
    // it cannot be dropped or moved below that.
    BuildOutcomeUi(canvas->gameObject());
    BuildExplosionUi(canvas->gameObject());
    BuildChestRoomUi(canvas->gameObject());
    BuildAdFreeZoneUi(canvas->gameObject());
    BuildRateUsUi(canvas->gameObject(), level);
    BuildGiftBoxUi(canvas->gameObject());
    BuildDragModeUi(canvas->gameObject());
    BuildBonusLevelUi(canvas->gameObject());
    BuildChaseUi(canvas->gameObject(), canvas->transform()->Find("PlayArea")->gameObject());
    BuildEventPanelUi(canvas->gameObject(), canvas->transform()->Find("PlayArea")->gameObject());
    BuildEnvironmentUi(canvas->gameObject());
    BuildTryThisCarUi(canvas->gameObject());
    BuildSpecialCarUi(canvas->gameObject(), canvas->transform()->Find("PlayArea")->gameObject());
    BuildNewCarPanelUi(canvas->gameObject(), false);
    BuildSettingsUi(canvas->gameObject());
    LinkGiftBoxIcons(canvas->gameObject());
    BuildShopUi(canvas->gameObject());
    // The start screen shows the balance on the one coin counter every screen animates.
    canvas->transform()->Find("PlayArea")->GetComponent<PlayArea>()->coinCounter =
        canvas->transform()->Find("CashPanel")->GetComponent<CashPanel>()->cashText;
}

namespace race_scene_parts {
// These wrappers reach the file-local builders without the rest of the scene. None opens a
// World::BuildScope, so that is left to the caller.
void Managers() {
    BuildManagers();
}
Skybox* Camera() {
    return BuildCamera();
}
// Works without RegisterRacePrefabs, because BuildProgressPanel registers its own row template and
// skips it if it exists.
void ProgressPanel(GameObject* canvas) {
    BuildProgressPanel(canvas);
}
// The result is invisible at first: its animator is off and its discs have scale zero.
void Countdown(GameObject* canvas) {
    BuildCountdown(canvas);
}
}  // namespace race_scene_parts
