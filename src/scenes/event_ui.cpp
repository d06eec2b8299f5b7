/*
 * Builds the event's button on the start screen and its popup, and hands both to one EventPanel
 * component. The panel sits on a root under the canvas that is left active, while the button, the
 * live badge and the popup start hidden. Taps on the button, Join and Close all end in calls on
 * that panel, which keeps pointers to the objects built here.
 */
#include "scenes/event_ui.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "modes/event/event_screens.h"
#include "presentation/localization/mode_lines.h"
#include "scenes/localized_ui.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"

using namespace engine;

namespace {

using scene_ui::Fill;
using scene_ui::Place;
namespace lines = mode_lines;

// Each name must match the sprite string used further down, and the recipes are registered before
// any of those objects is built.
constexpr SpriteRecipe kRecipes[] = {
    {"Event/Button", "flat:rounded:#1F618D"}, {"Event/Live", "flat:rounded:#E74C3C"},
    {"Event/Popup", "flat:rounded:#154360"},  {"Event/Join", "flat:rounded:#27AE60"},
    {"Event/Close", "flat:rounded:#7F8C8D"},
};

}  // namespace

void BuildEventPanelUi(GameObject* canvas, GameObject* startScreen) {
    RegisterSpriteRecipes(kRecipes);
    // The root is not deactivated with the rest: the panel on it needs a running first frame to
    // decide about the button.
    RectTransform* root = Fill("EventPanel", canvas);
    auto* panel = root->gameObject()->AddComponent<EventPanel>();

    Button* button = scene_ui::SpriteButton("EventButton", startScreen, {0.5f, 1}, {0, -700},
                                            {340, 230}, "Event/Button");
    // The listener keeps a raw pointer to the panel, which lives under the canvas while the button
    // lives under the start screen, so the panel must exist for as long as the button can be
    // tapped.
    button->onClick.AddListener("EventPanel.EventButtonTapped",
                                [panel] { panel->EventButtonTapped(); });
    GameObject* go = button->gameObject();
    LocalizedLabel(Place("Title", go, {0.5f, 1}, {0, -38}, {320, 60}), lines::kEvent, 44, true);
    RectTransform* caption = Place("Caption", go, {0.5f, 0.5f}, {0, 10}, {320, 40});
    LocalizedLabel(caption, lines::kStartsIn, 28);
    panel->countdownCaption = caption->gameObject();
    panel->countdownText = scene_ui::FitToRect(
        scene_ui::Label(Place("Countdown", go, {0.5f, 0}, {0, 55}, {320, 80}), "", 28, true), 28);
    // The badge has the same anchor and position as the countdown text, so the two are meant to
    // show one at a time.
    RectTransform* live = Place("Live", go, {0.5f, 0}, {0, 55}, {170, 70});
    live->gameObject()->AddComponent<Image>()->sprite = "Event/Live";
    LocalizedLabel(Fill("Text", live->gameObject()), lines::kLive, 40, true);
    panel->liveBadge = live->gameObject();
    live->gameObject()->SetActive(false);
    panel->eventButton = go;
    panel->button = button;
    go->SetActive(false);  // the panel decides on its first frame

    // The popup object carries the dark backdrop itself and the box hangs below it, so one
    // SetActive hides or shows both.
    RectTransform* popup = Fill("Popup", root->gameObject());
    popup->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 0.6f};
    RectTransform* box = Place("Box", popup->gameObject(), {0.5f, 0.5f}, {0, 0}, {900, 900});
    box->gameObject()->AddComponent<Image>()->sprite = "Event/Popup";
    LocalizedLabel(Place("Title", box->gameObject(), {0.5f, 1}, {0, -110}, {820, 120}),
                   lines::kWinterEvent, 80, true);
    scene_ui::Picture(Place("Prize", box->gameObject(), {0.5f, 0.5f}, {0, 120}, {600, 260}),
                      "BossSprites/Boss12");
    LocalizedLabel(Place("Text", box->gameObject(), {0.5f, 0.5f}, {0, -60}, {820, 80}),
                   lines::kWinFourRaces, 40);
    Button* join = LocalizedButton("Join", box->gameObject(), {0.5f, 0}, {0, 250}, {600, 150},
                                   "Event/Join", lines::kJoin, 64, true);
    join->onClick.AddListener("EventPanel.EventSceneLoader",
                              [panel] { panel->EventSceneLoader(); });
    Button* close = LocalizedButton("Close", box->gameObject(), {0.5f, 0}, {0, 90}, {400, 100},
                                    "Event/Close", lines::kLater, 40);
    close->onClick.AddListener("EventPanel.PopupCloser", [panel] { panel->PopupCloser(); });
    panel->popup = popup->gameObject();
    popup->gameObject()->SetActive(false);
}
