#include "scenes/gift_box_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "garage/gift_box.h"
#include "garage/upper_panel.h"
#include "presentation/localization/garage_lines.h"
#include "scenes/localized_ui.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"

using namespace engine;

namespace {

using scene_ui::Fill;
using scene_ui::Place;

constexpr SpriteRecipe kRecipes[] = {
    {"GiftBox/Popup", "flat:rounded:#6C3483"},
    {"GiftBox/Collect", "flat:rounded:#27AE60"},
    {"Upper/Retry", "flat:rounded:#1B2631"},
};

// The start-screen entries the popup hides while it is open.
constexpr const char* kOtherIcons[] = {
    "PlayArea/DragButton",         "PlayArea/OnTheRunButton",  "PlayArea/EventButton",
    "PlayArea/AdFreeZone",         "PlayArea/RemoveAdsButton", "PlayArea/BundleButton",
    "PlayArea/SettingsButton",     "PlayArea/DragStart",       "PlayArea/CompletedDrag",
    "PlayArea/OnTheRunLockButton",
};

GiftBox* Gift(GameObject* canvas) {
    Transform* t = canvas->transform()->Find("GiftBoxPopup");  // the controller
    return t ? t->gameObject()->GetComponent<GiftBox>() : nullptr;
}

}  // namespace

void BuildGiftBoxUi(GameObject* canvas) {
    RegisterSpriteRecipes(kRecipes);
    Transform* start = canvas->transform()->Find("PlayArea");
    if (!start) {
        Log::Error("SCENE", "the gift box needs the start screen (Canvas/PlayArea) built first");
        return;
    }
    // At the left edge, between the shop button and the nitro panel, clear of the
    // upgrade tiles in a portrait and a landscape window alike.
    Button* box = scene_ui::SpriteButton("GiftBox", start->gameObject(), {0, 0}, {66, 700},
                                         {110, 110}, "UI/Gift");

    // The controller stays active (its wait for an ad runs there); the popup and
    // its backdrop come and go under it.
    RectTransform* root = Fill("GiftBoxPopup", canvas);
    auto* gift = root->gameObject()->AddComponent<GiftBox>();
    RectTransform* bg = Fill("BG", root->gameObject());
    scene_ui::Picture(bg, "", Color(0, 0, 0, 0.7f))->raycastTarget = true;
    RectTransform* popup = Place("Popup", root->gameObject(), {0.5f, 0.5f}, {0, 0}, {860, 760});
    scene_ui::Picture(popup, "GiftBox/Popup")->raycastTarget = true;
    gift->Box = box->gameObject();
    gift->Giftbox = box;
    gift->Popup = popup->gameObject();
    gift->BG = bg->gameObject();
    box->onClick.AddListener("GiftBox.WatchAdHandleEvent", [gift] { gift->WatchAdHandleEvent(); });

    GameObject* go = popup->gameObject();
    LocalizedLabel(Place("Title", go, {0.5f, 1}, {0, -110}, {800, 100}), garage_lines::kFreeCoins,
                   64, true);
    RectTransform* amount = Place("Amount", go, {0.5f, 0.5f}, {0, 40}, {600, 200});
    scene_ui::Picture(Place("Coin", amount->gameObject(), {0, 0.5f}, {90, 0}, {150, 150}),
                      "UI/Coin");
    gift->watchAdGainCashText = scene_ui::Label(
        Place("Text", amount->gameObject(), {0.5f, 0.5f}, {80, 0}, {400, 180}), "+0", 110, true);
    gift->watchAdGainCashText->gameObject()->tag = "Money";
    gift->amountElement = amount->gameObject();
    Button* collect =
        Localize(scene_ui::SpriteButton("Collect", go, {0.5f, 0}, {0, 130}, {520, 150},
                                        "GiftBox/Collect", "COLLECT", 60, true),
                 28);
    collect->onClick.AddListener("GiftBox.PopUp", [gift] { gift->PopUp(); });
    bg->gameObject()->SetActive(false);
    popup->gameObject()->SetActive(false);
}

void LinkGiftBoxIcons(GameObject* canvas) {
    GiftBox* gift = Gift(canvas);
    if (!gift) return;
    for (const char* path : kOtherIcons)
        if (Transform* t = canvas->transform()->Find(path))
            gift->OtherIcons.push_back(t->gameObject());
}

void BuildUpperPanelUi(GameObject* canvas) {
    RegisterSpriteRecipes(kRecipes);
    RectTransform* bar = Place("UpperPanel", canvas, {0.5f, 1}, {0, -60}, {1080, 110});
    auto* upper = bar->gameObject()->AddComponent<UpperPanel>();
    GameObject* go = bar->gameObject();
    // 0: the start screen's part of the bar, empty: the start screen carries
    // its own caption and settings button.
    Fill("Start", go);
    // 1: the race's part, from the start to the finish: the caption between
    // the coin counter and the corner, and the retry button in the corner.
    RectTransform* race = Fill("Race", go);
    upper->levelText = scene_ui::Label(
        Place("LevelText", race->gameObject(), {0.5f, 0.5f}, {40, 0}, {320, 100}), "", 46, true);
    scene_ui::FitToRect(upper->levelText, 46);
    Button* retry =
        Localize(scene_ui::SpriteButton("RetryButton", race->gameObject(), {1, 0.5f}, {-125, 0},
                                        {210, 90}, "Upper/Retry", "RETRY", 40, true),
                 27);
    retry->onClick.AddListener("UpperPanel.RetryButtonHandleEvent",
                               [upper] { upper->RetryButtonHandleEvent(); });
    race->gameObject()->SetActive(false);
}
