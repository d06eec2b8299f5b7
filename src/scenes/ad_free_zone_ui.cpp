/*
 * Builds the button, countdown and popup of the ad-free offer, then hands their objects and labels
 * to one NoAdsZone and one TimeDebug that sit together on a logic object. Taps travel back through
 * click listeners that hold the zone's pointer. Button and countdown share one spot on the start
 * screen, while the popup and its dimmer hang directly on the canvas. PlayArea must exist first,
 * and the zone button must be built before TimeDebug is linked to it. Button, countdown, dimmer
 * and popup all start inactive.
 */
#include "scenes/ad_free_zone_ui.h"

#include <string>

#include "core/controller_time.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/localized_ui.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"
#include "services/no_ads_zone.h"
#include "services/time_debug.h"

using namespace engine;

namespace {

using scene_ui::Fill;
using scene_ui::Place;

// The left-hand names are the ones the builders assign as sprites, so a rename has to be made in
// both places.
constexpr SpriteRecipe kRecipes[] = {
    {"AdFree/Button", "flat:rounded:#8E44AD"}, {"AdFree/TimerBG", "flat:rounded:#1B2631"},
    {"AdFree/Popup", "flat:rounded:#2C3E50"},  {"AdFree/Watch", "flat:rounded:#27AE60"},
    {"AdFree/Close", "flat:circle:#F4F6F7"},
};

Text* Label(RectTransform* rt, const std::string& text, int fontSize, bool bold = false) {
    return scene_ui::Label(rt, text, fontSize, bold);
}

// The zone button: "AD FREE" over the minutes it gives, shown while an ad is ready.
void BuildZoneButton(NoAdsZone* zone, GameObject* startScreen) {
    // On the right, across from the nitro refill panel.
    Button* button = scene_ui::SpriteButton("AdFreeZone", startScreen, {1, 1}, {-160, -720},
                                            {240, 240}, "AdFree/Button");
    // The lambda keeps a plain pointer to the zone, so the zone component has to live at least as
    // long as this button.
    button->onClick.AddListener("NoAdsZone.TapAdFreeZoneButton",
                                [zone] { zone->TapAdFreeZoneButton(); });
    GameObject* go = button->gameObject();
    scene_ui::FitToRect(
        Localize(Label(Place("Title", go, {0.5f, 1}, {0, -42}, {200, 56}), "AD FREE", 40, true),
                 38),
        40);
    RectTransform* time = Place("Time", go, {0.5f, 0.5f}, {0, -10}, {220, 80});
    zone->ButtonMıns = Label(time, "1", 64, true);
    RectTransform* mins = Place("Mins", go, {0.5f, 0}, {0, 45}, {220, 60});
    Localize(Label(mins, "MINS", 36), 42);
    zone->AdFreeZone = go;
    zone->AdFreeZoneButton = button;
    zone->Time = time->gameObject();
    zone->Mins = mins->gameObject();
    go->SetActive(false);  // the zone shows it on its first frame when the offer is on
}

// The countdown in the button's place while a zone runs.
void BuildTimer(NoAdsZone* zone, TimeDebug* timer, GameObject* startScreen) {
    // Same anchor and offset as the zone button, 160 left and 720 down from the top right corner;
    // move one and the other has to follow.
    RectTransform* root = Place("AdFreeTimer", startScreen, {1, 1}, {-160, -720}, {260, 150});
    RectTransform* bg = Fill("TimerBG", root->gameObject());
    bg->gameObject()->AddComponent<Image>()->sprite = "AdFree/TimerBG";
    Localize(Label(Place("Caption", bg->gameObject(), {0.5f, 1}, {0, -35}, {250, 60}), "NO ADS", 36,
                   true),
             43);
    // The digits are a sibling of TimerBG, not its child: switching the background off takes the
    // "NO ADS" caption with it but leaves the digits up.
    RectTransform* text = Place("TextTimer", root->gameObject(), {0.5f, 0}, {0, 50}, {250, 80});
    timer->TextTimer = Label(text, "", 56, true);
    timer->TimerBG = bg->gameObject();
    // The zone gets the root, which hides caption and digits together; the timer above holds only
    // the two parts inside it.
    zone->Timer = root->gameObject();
    root->gameObject()->SetActive(false);
}

// The popup: title, "watched / needed", the watch button and the close button.
void BuildPopup(NoAdsZone* zone, GameObject* canvas) {
    // The dimmer is a sibling of the popup and is made first so that it lies beneath. Neither
    // hides the other, so BG and Popups have to be switched as a pair.
    RectTransform* bg = Fill("AdFreeBG", canvas);
    bg->gameObject()->AddComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.7f);
    bg->gameObject()->SetActive(false);
    zone->BG = bg->gameObject();

    RectTransform* popup = Place("AdFreePopup", canvas, {0.5f, 0.5f}, {0, 0}, {900, 900});
    popup->gameObject()->AddComponent<Image>()->sprite = "AdFree/Popup";
    zone->Popups = popup->gameObject();
    GameObject* go = popup->gameObject();
    // Clear of the close button in the corner; a longer title takes two lines.
    zone->PopupsText = Label(Place("Title", go, {0.5f, 1}, {0, -170}, {540, 180}), "", 60, true);
    // Best fit shrinks a long title from 60 down to 30 at the smallest, instead of letting it
    // spill out of the 540 by 180 box.
    zone->PopupsText->resizeTextForBestFit = true;
    zone->PopupsText->resizeTextMinSize = 30;
    zone->PopupsText->resizeTextMaxSize = 60;
    // Three separate labels, so a new number never moves the slash: in this row of 600 their
    // pivots sit at 150, 300 and 450.
    RectTransform* count = Place("Count", go, {0.5f, 0.5f}, {0, 60}, {600, 160});
    zone->currenttext =
        Label(Place("Current", count->gameObject(), {0, 0.5f}, {150, 0}, {260, 160}), "0", 96);
    Label(Place("Slash", count->gameObject(), {0.5f, 0.5f}, {0, 0}, {80, 160}), "/", 96);
    zone->totaltext =
        Label(Place("Total", count->gameObject(), {1, 0.5f}, {-150, 0}, {260, 160}), "6", 96);
    Button* watch =
        scene_ui::SpriteButton("Watch", go, {0.5f, 0}, {0, 170}, {620, 170}, "AdFree/Watch");
    Localize(Label(Fill("Caption", watch->gameObject()), "WATCH AD", 56, true), 44);
    watch->onClick.AddListener("NoAdsZone.WatchRewarded", [zone] { zone->WatchRewarded(); });
    Button* close =
        scene_ui::SpriteButton("NoThanks", go, {1, 1}, {-70, -70}, {120, 120}, "AdFree/Close");
    Label(Fill("Caption", close->gameObject()), "X", 64)->color = Color::black();
    // Closing goes through the zone rather than just deactivating the popup here, because the
    // dimmer is a separate object.
    close->onClick.AddListener("NoAdsZone.CloseAdFreeZone", [zone] { zone->CloseAdFreeZone(); });
    zone->NoThanks = close->gameObject();
    go->SetActive(false);
}

}  // namespace

void BuildAdFreeZoneUi(GameObject* canvas) {
    RegisterSpriteRecipes(kRecipes);
    Transform* play = canvas->transform()->Find("PlayArea");
    if (!play) {
        // Leaves before any object is created, so a missing PlayArea gives no zone at all instead
        // of clocks without a screen.
        Log::Error("SCENE",
                   "the ad-free zone needs the start screen (Canvas/PlayArea) built first");
        return;
    }
    GameObject* startScreen = play->gameObject();
    // The clocks live outside the start screen: the countdown runs on through the race.
    GameObject::Create("ControllerTime")->AddComponent<ControllerTime>();
    GameObject* logic = GameObject::Create("NoAdsZone");
    auto* zone = logic->AddComponent<NoAdsZone>();
    auto* timer = logic->AddComponent<TimeDebug>();
    BuildZoneButton(zone, startScreen);
    BuildTimer(zone, timer, startScreen);
    // Reads the pointer that BuildZoneButton stored, so this line has to stay after that call.
    timer->NoAdsZoneButton = zone->AdFreeZone;
    zone->AlLmdoes = startScreen;
    // Parented to the canvas rather than the start screen, so hiding PlayArea does not hide an
    // open popup.
    BuildPopup(zone, canvas);
}
