#include "scenes/nitro_ui.h"

#include <string>

#include "controls/nitro/gameplay_nitro_panel.h"
#include "controls/nitro/minimal_nitro.h"
#include "controls/nitro/nitro_locked.h"
#include "controls/nitro/nitro_panel.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "race/race_screens.h"
#include "scenes/localized_ui.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"
#include "services/rewarded_ad_gate.h"

using namespace engine;

namespace {

using scene_ui::Fill;
using scene_ui::Picture;
using scene_ui::Place;

constexpr SpriteRecipe kNitroRecipes[] = {
    {"Other/NitroBarFill", "flat:rect:#FF8A1F"},
    {"Other/NitroGlow", "flat:ring:#FFE14D"},
    {"Other/NitroPanelBack", "flat:rounded:#1B2631"},
    {"Other/NitroAdButton", "flat:rounded:#27AE60"},
};

Text* Label(RectTransform* rt, const std::string& text, int fontSize) {
    return scene_ui::Label(rt, text, fontSize, true);
}

Image* Bar(RectTransform* rt, const char* sprite) {
    Image* bar = Picture(rt, sprite);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    return bar;
}

// The switch as a button whose own image carries the on/off sprite.
Button* SwitchButton(const char* name, GameObject* parent, const char* offSprite) {
    RectTransform* rt = Place(name, parent, {1, 0}, {-128, 120}, {240, 240});
    rt->gameObject()->AddComponent<Image>()->sprite = offSprite;
    return rt->gameObject()->AddComponent<Button>();
}

// Children in the order the minimal layout moves them: caption, glow, bar, dial, needle.
Button* BuildClassicSwitch(GameObject* area, GameplayNitroPanel* panel, MinimalNitro* minimal) {
    Button* button = SwitchButton("NitroSwitch", area, "Other/NitroOff1");
    GameObject* go = button->gameObject();
    Localize(Label(Place("Caption", go, {0.5f, 0}, {0, -26}, {220, 48}), "NITRO", 38), 15);
    Image* glow = Picture(Fill("NitroFull", go), "Other/NitroGlow");
    glow->color = Color{1, 1, 1, 0.35f};
    Image* bar =
        Bar(Place("NitroProgress", go, {0.5f, 0}, {0, 22}, {170, 14}), "Other/NitroBarFill");
    Picture(Place("Dial", go, {0.5f, 1}, {0, -52}, {120, 120}), "UI/Dial");
    // The needle picture is centred on its hub: it turns about the dial's centre.
    RectTransform* needle = Place("Needle", go, {0.5f, 1}, {0, -52}, {16, 104});
    Picture(needle, "UI/Needle");
    panel->nitroFuelBar = needle->transform();
    minimal->NitroMain = go->GetComponent<Image>();
    minimal->NitroFull = glow;
    minimal->NitroProgress = bar;
    return button;
}

// Children in the order the minimal layout moves them: seconds, glow, bar, icon, caption.
Button* BuildNewStyleSwitch(GameObject* area, GameplayNitroPanel* panel, MinimalNitro* minimal) {
    Button* button = SwitchButton("NitroSwitchNew", area, "Other/NitroOff");
    GameObject* go = button->gameObject();
    panel->NitroText = Label(Place("NitroText", go, {0.5f, 1}, {0, 24}, {160, 52}), "3", 44);
    Image* glow = Picture(Fill("NitroFull", go), "Other/NitroGlow");
    glow->color = Color{1, 1, 1, 0.35f};
    Image* bar =
        Bar(Place("NitroProgress", go, {0.5f, 0}, {0, 22}, {170, 16}), "Other/NitroBarFill");
    panel->newnitrobar = bar;
    Picture(Place("Icon", go, {0, 1}, {30, -30}, {56, 56}), "Other/NitroGlow");
    Localize(Label(Place("Caption", go, {0.5f, 0}, {0, -26}, {220, 48}), "NOS", 38), 16);
    minimal->NitroMain = go->GetComponent<Image>();
    minimal->NitroFull = glow;
    minimal->NitroProgress = bar;
    return button;
}

// The refill panel of the start screen: countdown, progress bar, watch-ad button.
void BuildRefillPanel(GameObject* startScreen, GameplayNitroPanel* panel) {
    RectTransform* rt =
        Place("NitroAds", startScreen, {0, 0}, {200, 1160}, {340, 300});  // above the upgrade tiles
    Picture(rt, "Other/NitroPanelBack");
    GameObject* go = rt->gameObject();
    Localize(Label(Place("Title", go, {0.5f, 1}, {0, -36}, {300, 56}), "NITRO", 44), 15);
    panel->nitroAdsText = Label(Place("Text", go, {0.5f, 1}, {0, -96}, {300, 56}), "", 48);
    RectTransform* track = Place("ProgressBar", go, {0.5f, 1}, {0, -150}, {280, 26});
    Picture(track, "Other/SliderBack");
    panel->nitroMainProgressBar = Bar(Fill("Fill", track->gameObject()), "Other/NitroBarFill");
    panel->nitroMainProgressBar->SetFillAmount(0.0f);

    RectTransform* adButton = Place("WatchAdButton", go, {0.5f, 0}, {0, 62}, {260, 90});
    adButton->gameObject()->AddComponent<Image>()->sprite = "Other/NitroAdButton";
    // Clear of the ad mark on its right end, in every language.
    RectTransform* caption =
        Place("Caption", adButton->gameObject(), {0.5f, 0.5f}, {-25, 0}, {190, 80});
    scene_ui::FitToRect(Localize(Label(caption, "REFILL", 40), 17), 40);
    auto* button = adButton->gameObject()->AddComponent<Button>();
    adButton->gameObject()->AddComponent<RewardedAdGate>();
    button->onClick.AddListener("GameplayNitroPanel.NitroFillerHandleEvent",
                                [panel] { panel->NitroFillerHandleEvent(); });
    panel->nitroAdsButton = adButton->gameObject();
    RectTransform* mark = Place("AdIcon", go, {1, 0}, {-36, 100}, {60, 60});
    Picture(mark, "Other/Ads");
    panel->nitroAdsBadge = mark->gameObject();
    panel->nitroAds = go;
}

// The finish boost: a full-screen tap area over a gauge, hidden until a win.
void BuildBoostPanel(GameObject* canvas) {
    RectTransform* root = Fill("NitroBoostPanel", canvas);
    auto* boost = root->gameObject()->AddComponent<NitroPanel>();
    RaceScreens::links().nitroFinish.Set(boost);
    RectTransform* screen = Fill("Boost", root->gameObject());
    boost->boostScreen = screen->gameObject();

    RectTransform* tap = Fill("TapArea", screen->gameObject());
    tap->gameObject()->AddComponent<Image>()->color = Color{0, 0, 0, 0};  // clear: a hit area
    auto* button = tap->gameObject()->AddComponent<Button>();
    button->onClick.AddListener("NitroPanel.NitroTapTapTap", [boost] { boost->NitroTapTapTap(); });

    RectTransform* gauge = Place("Gauge", screen->gameObject(), {0.5f, 0}, {0, 520}, {320, 320});
    Picture(gauge, "UI/Dial");
    RectTransform* needle = Place("Needle", gauge->gameObject(), {0.5f, 0.5f}, {0, 0}, {32, 250});
    Picture(needle, "UI/Needle");
    boost->nitroIbre = needle->transform();
    Localize(Label(Place("Hint", screen->gameObject(), {0.5f, 0}, {0, 760}, {800, 110}),
                   "TAP TAP TAP!", 80),
             18);
    screen->gameObject()->SetActive(false);
}

// The switch's corner of the screen, 300 × 260 at the right edge.
RectTransform* NitroCorner(const char* name, GameObject* parent) {
    // Above the rev counter, clear of the ad banner.
    RectTransform* rt = Place(name, parent, {1, 0}, {-20, 900}, {300, 260});
    rt->SetPivot({1.0f, 0.0f});
    return rt;
}

}  // namespace

void BuildNitroUi(GameObject* canvas) {
    RegisterSpriteRecipes(kNitroRecipes);
    // The menu's parts leave with the start screen when a race starts.
    Transform* startScreen = canvas->transform()->Find("PlayArea");
    GameObject* menu = startScreen ? startScreen->gameObject() : canvas;

    // Above the gear gate and the rev counter, at the right edge of the race screen.
    RectTransform* area = NitroCorner("NitroArea", canvas);
    auto* panel = area->gameObject()->AddComponent<GameplayNitroPanel>();
    RaceScreens::links().nitroGauge.Set(panel);
    RaceScreens::links().panel(RacePanelKind::Nitro).Set(panel);
    auto* classicLayout = area->gameObject()->AddComponent<MinimalNitro>();
    auto* newStyleLayout = area->gameObject()->AddComponent<MinimalNitro>();

    Button* classic = BuildClassicSwitch(area->gameObject(), panel, classicLayout);
    Button* newStyle = BuildNewStyleSwitch(area->gameObject(), panel, newStyleLayout);
    for (Button* b : {classic, newStyle}) {
        b->onClick.AddListener("GameplayNitroPanel.NitroSwitchHandleEvent",
                               [panel] { panel->NitroSwitchHandleEvent(); });
        b->gameObject()->SetActive(false);  // the race start shows the variant in use
    }
    panel->classicSwitch = classic->gameObject();
    panel->newStyleSwitch = newStyle->gameObject();
    panel->nitroSwitch = panel->classicSwitch;

    // The lock icon stands where the switch will, on the start screen.
    RectTransform* lockArea = NitroCorner("NitroLockArea", menu);
    RectTransform* lock =
        Place("NitroLock", lockArea->gameObject(), {1, 0}, {-128, 120}, {200, 200});
    lock->gameObject()->AddComponent<Image>()->sprite = "UI/Lock";
    lock->gameObject()->AddComponent<Button>()->onClick.AddListener(
        "GameplayNitroPanel.NitroLockTab", [panel] { panel->NitroLockTab(); });
    lock->gameObject()->SetActive(false);  // set-up shows it on the early levels
    panel->nitroLock = lock->gameObject();
    area->gameObject()->AddComponent<NitroLocked>()->NitroLock =
        lock->gameObject()->GetComponent<Image>();

    BuildRefillPanel(menu, panel);
    BuildBoostPanel(canvas);
}
