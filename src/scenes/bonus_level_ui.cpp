/*
 * Builds the bonus level's interface from code and hands the pieces to two components, BonusTimer
 * and BonusLevel. The timer strip comes first and is also linked into the countdown that already
 * stands on the canvas. BonusLevel then gets a root object of its own, and the popup is built last
 * because its buttons capture that component. A press therefore runs from the button through its
 * listener into a BonusLevel method, which has to be alive as long as the buttons are.
 */
#include "scenes/bonus_level_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "modes/bonus/bonus_level.h"
#include "modes/bonus/bonus_timer.h"
#include "presentation/localization/mode_lines.h"
#include "race/start_countdown.h"
#include "scenes/localized_ui.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"

using namespace engine;

namespace {

using scene_ui::Fill;
using scene_ui::Place;
namespace lines = mode_lines;

// Each name is a sprite string used by the builders below; a renamed entry has to be renamed where
// it is used too.
constexpr SpriteRecipe kRecipes[] = {
    {"Bonus/Popup", "flat:rounded:#1E8449"},     {"Bonus/Free", "flat:rounded:#F4D03F"},
    {"Bonus/Watch", "flat:rounded:#2D7FF9"},     {"Bonus/Close", "flat:circle:#F4F6F7"},
    {"Bonus/TimerBack", "flat:rounded:#1B2631"}, {"Bonus/TimerFill", "flat:rounded:#F5B041"},
};

// Fills the fields of `bonus` while the popup is still active and hides it at the end. What is
// stored as `popup` is the full-screen dim layer, so hiding it takes the panel and its buttons
// along.
void BuildPopup(BonusLevel* bonus, GameObject* canvas) {
    RectTransform* root = Fill("BonusLevelPopup", canvas);
    root->gameObject()->AddComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.7f);
    bonus->popup = root->gameObject();
    RectTransform* panel = Place("Panel", root->gameObject(), {0.5f, 0.5f}, {0, 0}, {900, 860});
    panel->gameObject()->AddComponent<Image>()->sprite = "Bonus/Popup";
    GameObject* go = panel->gameObject();
    // Clear of the close button in the corner, however long the title runs.
    LocalizedLabel(Place("Caption", go, {0.5f, 1}, {0, -120}, {600, 110}), lines::kBonusLevel, 72,
                   true);
    LocalizedLabel(Place("Text", go, {0.5f, 0.5f}, {0, 110}, {820, 100}), lines::kGrabTheCoins, 50);
    bonus->HeaderText = scene_ui::FitToRect(
        scene_ui::Label(Place("Header", go, {0.5f, 0.5f}, {0, 10}, {820, 100}), "", 56, true), 56);

    Button* free = LocalizedButton("PlayFree", go, {0.5f, 0}, {0, 170}, {620, 170}, "Bonus/Free",
                                   lines::kPlay, 60, true);
    // Relies on the button having been built with a Text below it: the result of the lookup is
    // used without a check.
    free->GetComponentInChildren<Text>()->color = Color::black();
    free->onClick.AddListener("BonusLevel.BonusRewardTrigger",
                              [bonus] { bonus->BonusRewardTrigger(); });
    bonus->PlayFree = free->gameObject();
    // Same anchor, offset and size as PlayFree, so the two cover each other exactly. Both are left
    // active here, and both are stored so that one can be hidden.
    Button* watch = LocalizedButton("PlayRw", go, {0.5f, 0}, {0, 170}, {620, 170}, "Bonus/Watch",
                                    lines::kWatchAd, 56, true);
    watch->onClick.AddListener("BonusLevel.WatchRw", [bonus] { bonus->WatchRw(); });
    bonus->PlayRw = watch->gameObject();
    Button* close = scene_ui::SpriteButton("Nothank", go, {1, 1}, {-70, -70}, {120, 120},
                                           "Bonus/Close", "X", 64);
    close->GetComponentInChildren<Text>()->color = Color::black();
    close->onClick.AddListener("BonusLevel.Normal", [bonus] { bonus->Normal(); });
    bonus->Nothank = close->gameObject();
    root->gameObject()->SetActive(false);
}

// Under the progress bars: the bar drains over the race, the seconds beside it.
void BuildTimer(GameObject* canvas) {
    RectTransform* root = Place("BonusTimer", canvas, {0.5f, 1}, {0, -420}, {760, 110});
    auto* group = root->gameObject()->AddComponent<CanvasGroup>();
    // Invisible through alpha rather than SetActive(false), so the object stays active and the
    // timer component on it can keep running.
    group->alpha = 0.0f;  // opaque while a timed race runs
    auto* timer = root->gameObject()->AddComponent<BonusTimer>();
    timer->group = group;

    // The bar spans 20 to 540 of the 760-unit strip and the seconds 550 to 750, so widening either
    // one soon makes them touch.
    RectTransform* bar = Place("TimerSlider", root->gameObject(), {0, 0.5f}, {280, 0}, {520, 44});
    scene_ui::Picture(bar, "Bonus/TimerBack");
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    slider->interactable = false;
    RectTransform* area = Fill("Fill Area", bar->gameObject());
    RectTransform* fill = RectTransform::Create("Fill", area->gameObject());
    // The slider sets the fill's horizontal anchors; vertically it spans the bar.
    fill->SetAnchors({0, 0}, {1, 1});
    // The size delta is added to the anchored span, so zero keeps the fill exactly as large as the
    // part of the area the slider assigns to it.
    fill->SetSizeDelta({0, 0});
    timer->FillColor = scene_ui::Picture(fill, "Bonus/TimerFill");
    slider->SetFillRect(fill);
    timer->timerSlider = slider;

    RectTransform* text = Place("TimerText", root->gameObject(), {1, 0.5f}, {-110, 0}, {200, 100});
    timer->timerText = scene_ui::Label(text, "00:0", 60, true);

    Transform* countdown = canvas->transform()->Find("StartCountdown");
    // A missing countdown object and a missing component end in the same error. The timer itself
    // is built either way.
    if (StartCountdown* c =
            countdown ? countdown->gameObject()->GetComponent<StartCountdown>() : nullptr)
        c->BonesShow = group;
    else
        Log::Error("SCENE",
                   "the bonus timer needs the countdown (Canvas/StartCountdown) built first");
}

}  // namespace

void BuildBonusLevelUi(GameObject* canvas) {
    RegisterSpriteRecipes(kRecipes);
    BuildTimer(canvas);
    auto* bonus = GameObject::Create("BonusLevel")->AddComponent<BonusLevel>();
    // Optional: without this caption the field keeps its default and the popup is still built.
    if (Transform* caption = canvas->transform()->Find("PlayArea/Level/LevelText"))
        bonus->levelCaption = caption->gameObject()->GetComponent<Text>();
    BuildPopup(bonus, canvas);
}
