/*
 * Builds the chase mode's screens around two components that share one full-screen holder:
 * OnTheRunControl for the entry on the start screen and OnTheRun for the offer and the claim
 * panel. The holder stays active, while the buttons and panels they switch lie under other parents
 * and start hidden. Presses reach the components through listeners that capture them, so both are
 * created before any button. The catch layer has a component of its own and is given no links
 * here.
 */
#include "scenes/chase_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "modes/chase/on_the_run.h"
#include "presentation/localization/mode_lines.h"
#include "scenes/localized_ui.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"

using namespace engine;

namespace {

using scene_ui::Fill;
using scene_ui::Place;
namespace lines = mode_lines;

constexpr SpriteRecipe kRecipes[] = {
    {"OnTheRun/Button", "flat:rounded:#C0392B"},    {"OnTheRun/Lock", "flat:rounded:#5D6D7E"},
    {"OnTheRun/Back", "flat:rounded:#2471A3"},      {"OnTheRun/Popup", "flat:rounded:#1C2833"},
    {"OnTheRun/Watch", "flat:rounded:#27AE60"},     {"OnTheRun/NoThanks", "flat:rounded:#7F8C8D"},
    {"OnTheRun/Claim", "flat:rounded:#F39C12"},     {"OnTheRun/TimerBG", "flat:rounded:#1B2631"},
    {"OnTheRun/TimerFill", "flat:rounded:#E74C3C"},
};

Text* Label(RectTransform* rt, const std::string& text, int fontSize, bool bold = false) {
    return scene_ui::Label(rt, text, fontSize, bold);
}

// The chase button, the locked badge and the back button share one place and size in the upper
// right corner. They are alternatives, so `control` gets all three as objects and should show at
// most one.
void BuildEntry(OnTheRunControl* control, GameObject* startScreen) {
    Button* chase = scene_ui::SpriteButton("OnTheRunButton", startScreen, {1, 1}, {-160, -960},
                                           {220, 220}, "OnTheRun/Button");
    chase->onClick.AddListener("OnTheRunControl.TabOnTheRun",
                               [control] { control->TabOnTheRun(); });
    control->OnTheRunButton = chase->gameObject();
    control->OntheRunBtn = chase;
    control->OntheRunText =
        LocalizedLabel(Fill("Text", chase->gameObject()), lines::kOnTheRun, 44, true);

    // A picture without a Button component, so tapping the badge calls nothing. Its text is left
    // for the control to fill in through `lockText`.
    RectTransform* lock =
        Place("OnTheRunLockButton", startScreen, {1, 1}, {-160, -960}, {220, 220});
    lock->gameObject()->AddComponent<Image>()->sprite = "OnTheRun/Lock";
    control->lockText =
        scene_ui::FitToRect(Label(Fill("Text", lock->gameObject()), "", 32, true), 32);
    control->OnTheRunLockButton = lock->gameObject();

    Button* back = LocalizedButton("NormalButton", startScreen, {1, 1}, {-160, -960}, {220, 220},
                                   "OnTheRun/Back", lines::kNormalLevels, 40, true);
    back->onClick.AddListener("OnTheRunControl.NormalModePanel",
                              [control] { control->NormalModePanel(); });
    control->NormalButton = back->gameObject();
    for (GameObject* go :
         {control->OnTheRunButton, control->OnTheRunLockButton, control->NormalButton})
        go->SetActive(false);  // the entry decides on its first frame
}

// The stored `popup` is the dim layer around the box, so showing or hiding it covers both.
// NoThanks is stored separately, which lets it be hidden while the rest of the offer is on screen.
void BuildPopup(OnTheRun* run, GameObject* canvas) {
    RectTransform* root = Fill("OnTheRunWrapper", canvas);
    root->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 0.6f};
    RectTransform* box = Place("Popup", root->gameObject(), {0.5f, 0.5f}, {0, 0}, {900, 900});
    box->gameObject()->AddComponent<Image>()->sprite = "OnTheRun/Popup";
    LocalizedLabel(Place("Title", box->gameObject(), {0.5f, 1}, {0, -110}, {820, 120}),
                   lines::kOnTheRun, 84, true);
    scene_ui::Picture(Place("Car", box->gameObject(), {0.5f, 0.5f}, {0, 120}, {600, 260}),
                      "OntherRunCar/Robber");
    LocalizedLabel(Place("Text", box->gameObject(), {0.5f, 0.5f}, {0, -60}, {820, 80}),
                   lines::kCatchHim, 40);
    // Counted from the box's lower edge, Watch covers 175 to 325 and NoThanks 40 to 140, so 35
    // units keep the two taps apart.
    Button* watch = LocalizedButton("Watch", box->gameObject(), {0.5f, 0}, {0, 250}, {600, 150},
                                    "OnTheRun/Watch", lines::kWatchAd, 56, true);
    watch->onClick.AddListener("OnTheRun.WatchRewardedOntherun",
                               [run] { run->WatchRewardedOntherun(); });
    Button* no = LocalizedButton("NoThanks", box->gameObject(), {0.5f, 0}, {0, 90}, {400, 100},
                                 "OnTheRun/NoThanks", lines::kNoThanks, 40);
    no->onClick.AddListener("OnTheRun.NoThanksTab", [run] { run->NoThanksTab(); });
    run->popup = root->gameObject();
    run->NoThanks = no->gameObject();
    root->gameObject()->SetActive(false);
}

// Shares the popup's box sprite but belongs to the end of the chase. It starts hidden as a whole,
// like the offer.
void BuildClaimPanel(OnTheRun* run, GameObject* canvas) {
    RectTransform* root = Fill("OnTheRunClaim", canvas);
    root->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 0.7f};
    RectTransform* box = Place("Panel", root->gameObject(), {0.5f, 0.5f}, {0, 0}, {900, 900});
    box->gameObject()->AddComponent<Image>()->sprite = "OnTheRun/Popup";
    LocalizedLabel(Place("Title", box->gameObject(), {0.5f, 1}, {0, -110}, {820, 120}),
                   lines::kCaughtThemAll, 64, true);
    scene_ui::Picture(Place("Car", box->gameObject(), {0.5f, 0.5f}, {0, 20}, {600, 260}),
                      "OntherRunCar/Boss3");
    Button* claim = LocalizedButton("Claim", box->gameObject(), {0.5f, 0}, {0, 160}, {600, 160},
                                    "OnTheRun/Claim", lines::kClaimCar, 60, true);
    claim->onClick.AddListener("OnTheRun.ClaimCar", [run] { run->ClaimCar(); });
    // The line has its own hidden state inside the panel: showing the panel does not reveal it
    // until `Item` is activated too. It sits 190 to 270 units below the box's top, under the
    // title, which ends at 170.
    RectTransform* item = Place("Item", box->gameObject(), {0.5f, 1}, {0, -230}, {820, 80});
    LocalizedLabel(item, lines::kChaseCarIsYours, 44, true);
    item->gameObject()->SetActive(false);
    run->Item = item->gameObject();
    run->claimPanel = root->gameObject();
    root->gameObject()->SetActive(false);
}

// Creates just a stretched object with the component on it; no fields are set and no visible parts
// are made here.
void BuildCatch(GameObject* canvas) {
    Fill("OnTheRunCatch", canvas)->gameObject()->AddComponent<OnTheRunCatch>();
}

}  // namespace

// Within the canvas the order matters: the catch layer is made before the popup and the claim
// panel, so those two, as later siblings, are drawn over it.
void BuildChaseUi(GameObject* canvas, GameObject* startScreen) {
    RegisterSpriteRecipes(kRecipes);
    GameObject* holder = Fill("OnTheRun", canvas)->gameObject();
    auto* run = holder->AddComponent<OnTheRun>();
    auto* control = holder->AddComponent<OnTheRunControl>();
    BuildEntry(control, startScreen);
    // Optional: if the start screen has no such caption, the control's field keeps its default and
    // building goes on.
    if (Transform* caption = startScreen->transform()->Find("Level/LevelText"))
        control->levelCaption = caption->gameObject()->GetComponent<Text>();
    BuildCatch(canvas);
    BuildPopup(run, canvas);
    BuildClaimPanel(run, canvas);
}
