/*
 * Builds the coin counter, the level-end screen and the explosion panel under the race canvas.
 * Each panel component is published through RaceScreens::links() and gets pointers to the widgets
 * it will drive, while button clicks call back into it. The panel roots stay active and their
 * parts start hidden, so a part appears only once something switches it on. The level-end parts
 * are filed in CompletePanel::elements by Element value. The victory part has to build the
 * multiplier bar before the next button, which uses the bar's component.
 */
#include "scenes/outcome_ui.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "outcome/cash_panel.h"
#include "outcome/complete_panel.h"
#include "outcome/dynamic_rewarded.h"
#include "outcome/explode_panel.h"
#include "outcome/finish_times.h"
#include "race/prefab.h"
#include "race/race_screens.h"
#include "scenes/localized_ui.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"
#include "services/rewarded_ad_gate.h"

using namespace engine;
using Element = CompletePanel::Element;

namespace {

// The row sprite is plain white because BuildBoard tints it with kRowColor. The backdrop is opaque
// here, and each panel that uses it sets its own alpha.
constexpr SpriteRecipe kRecipes[] = {
    {"Outcome/Backdrop", "flat:rect:#0B1220"},   {"Outcome/Row", "flat:rounded:#FFFFFF"},
    {"Outcome/AdButton", "flat:pill:#F39C12"},   {"Outcome/GreenButton", "flat:pill:#27AE60"},
    {"Outcome/SkipButton", "flat:pill:#8E44AD"}, {"Outcome/PlainButton", "flat:pill:#7F8C8D"},
    {"Outcome/Zone2", "flat:rect:#E74C3C"},      {"Outcome/Zone3", "flat:rect:#E67E22"},
    {"Outcome/Zone4", "flat:rect:#F1C40F"},      {"Outcome/Zone5", "flat:rect:#2ECC71"},
    {"Outcome/Indicator", "flat:rect:#FFFFFF"},  {"Outcome/Ring", "flat:ring:#F5B041"},
};

const Color kRowColor{0.17f, 0.24f, 0.31f, 1.0f};
const Color kRowText{0.8f, 0.84f, 0.88f, 1.0f};

// ---- small builders ------------------------------------------------------------

using scene_ui::FitToRect;

// The shared helpers, with the anchor last: most of this screen hangs off its centre.
RectTransform* Rect(const char* name, GameObject* parent, Vector2 position, Vector2 size,
                    Vector2 anchor = {0.5f, 0.5f}) {
    return scene_ui::Place(name, parent, anchor, position, size);
}

RectTransform* Fill(const char* name, GameObject* parent) {
    return scene_ui::Fill(name, parent);
}

Image* Picture(GameObject* go, const std::string& sprite, Color color = Color::white()) {
    return scene_ui::Picture(go->GetComponent<RectTransform>(), sprite, color);
}

Text* Label(RectTransform* rt, const std::string& text, int fontSize, bool bold = false,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
    return scene_ui::Label(rt, text, fontSize, bold, alignment);
}

// A pill button with a caption that shrinks to fit its rectangle (a longer
// translation stays inside); `adIcon` makes it a watch-an-ad button: the ad
// mark sits at its left, the caption keeps clear of it on both sides, and it
// is usable only while a rewarded ad is ready.
Button* MakeButton(const char* name, GameObject* parent, Vector2 position, Vector2 size,
                   const char* sprite, const std::string& caption, bool adIcon = false) {
    // Worked example for a 600 x 130 ad button: side starts at 58.5 and the icon is min(72, 71.5)
    // = 71.5, centred 70.85 from the left end. Side then becomes 35.1 + 71.5 + 16 = 122.6, which
    // leaves the caption 354.8 wide. Without the icon the caption would get 483.
    RectTransform* rt = Rect(name, parent, position, size);
    Image* backdrop = rt->gameObject()->AddComponent<Image>();
    backdrop->sprite = sprite;
    backdrop->type = Image::Type::Sliced;
    backdrop->sliceScale = size.y / 128.0f;  // the pill's ends are half its height
    float side = size.y * 0.45f;             // the round end's inner margin
    if (adIcon) {
        // The cap of 72 takes over at heights of about 131 and more, so the mark on a 170 high
        // button is no larger than on a 150 high one.
        const float icon = std::min(72.0f, size.y * 0.55f);
        Picture(Rect("Ads", rt->gameObject(), {side * 0.6f + icon / 2, 0}, {icon, icon}, {0, 0.5f})
                    ->gameObject(),
                "Other/Ads");
        rt->gameObject()->AddComponent<RewardedAdGate>();
        // Must follow the icon's placement, which still needs the old margin. The caption is
        // centred and loses this amount at both ends, so it stays in the middle of the button.
        side = side * 0.6f + icon + 16.0f;
    }
    Text* label = Label(Rect("Caption", rt->gameObject(), {0, 0}, {size.x - 2 * side, size.y}),
                        caption, 56, true);
    FitToRect(label, 56);
    return rt->gameObject()->AddComponent<Button>();
}

// Hands the same object back, so a part can be switched off and stored in one expression.
GameObject* Hidden(GameObject* go) {
    go->SetActive(false);
    return go;
}

// ---- the coin counter ------------------------------------------------------------

void BuildCashPanel(GameObject* canvas) {
    // Anchored to the top left corner, unlike the centred parts of the other panels, and left
    // active from the start.
    RectTransform* root = Rect("CashPanel", canvas, {210, -90}, {340, 100}, {0, 1});
    auto* cash = root->gameObject()->AddComponent<CashPanel>();
    RaceScreens::links().coinCounter.Set(cash);
    cash->cashImage = Picture(
        Rect("Icon", root->gameObject(), {50, 0}, {80, 80}, {0, 0.5f})->gameObject(), "UI/Coin");
    cash->cashText = Label(Rect("Text", root->gameObject(), {40, 0}, {220, 100}), "0", 56, true,
                           TextAnchor::MiddleRight);
    cash->cashText->gameObject()->tag = "Money";  // keeps its own font in every language
    // A coin first bursts out quickly and slows, before it heads for the counter.
    cash->cashSendCurve = AnimationCurve{{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
}

// ---- the level-end screen ---------------------------------------------------------

void BuildBoard(CompletePanel* panel, GameObject* root) {
    GameObject* board = Rect("FinishingBoard", root, {0, 420}, {760, 440})->gameObject();
    // The board and each of its rows are hidden separately: showing the board alone reveals no
    // row, and a row switched on stays unseen until the board is shown too.
    panel->elements[static_cast<int>(Element::FinishingBoard)] = Hidden(board);
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Row" + std::to_string(i + 1);
        // Row centres fall at 165, 55, -55 and -165. The step of 110 leaves a gap of 10 between
        // rows 100 high, and the four together take 430 of the board's 440.
        RectTransform* row = Rect(name.c_str(), board, {0, 165.0f - 110.0f * i}, {740, 100});
        CompletePanel::BoardRow r;
        r.row = Hidden(row->gameObject());
        r.image = Picture(row->gameObject(), "Outcome/Row", kRowColor);
        r.image->type = Image::Type::Sliced;
        // The place number is fixed text and is not kept in the BoardRow, so a row belongs to its
        // place and only its name, time and picture can be reached through the record.
        Label(Rect("Place", row->gameObject(), {60, 0}, {90, 100}, {0, 0.5f}),
              std::to_string(i + 1), 52, true);
        r.name = Label(Rect("Name", row->gameObject(), {-50, 0}, {360, 100}), "", 48, false,
                       TextAnchor::MiddleLeft);
        r.name->color = kRowText;
        FitToRect(r.name, 48);
        r.time = Label(Rect("Time", row->gameObject(), {-130, 0}, {220, 100}, {1, 0.5f}), "", 44,
                       true, TextAnchor::MiddleRight);
        r.time->color = kRowText;
        FitToRect(r.time, 44);
        // Pushed from the top down, so index 0 is first place and index 3 is fourth.
        panel->leaderboardPoses.push_back(r);
    }
}

void BuildMultiplierBar(CompletePanel* panel, GameObject* root) {
    GameObject* bar = Rect("MultiplierBar", root, {0, -180}, {800, 320})->gameObject();
    panel->elements[static_cast<int>(Element::MultiplierBar)] = bar;
    auto* dynamic = bar->AddComponent<DynamicRewarded>();
    // BuildVictoryElements reads this field for the next button, so it has to be set by the time
    // this function returns.
    panel->dynamicrewarded = dynamic;
    // The zones in the pointer's own units (-125..125), drawn 2.8 times larger.
    RectTransform* track = Rect("Track", bar, {0, 90}, {250, 40});
    // The scale applies to the zones and the indicator alike, as they are children of the track.
    // The 250 x 40 track appears as 700 x 112, and the pointer can be moved in its own units
    // without converting them.
    track->transform()->SetLocalScale({2.8f, 2.8f, 1.0f});
    struct Zone {
        const char* name;
        const char* sprite;
        float from, to;
    };
    // Each zone starts where the one before it ends, with widths 53, 70, 72 and 55 adding up to
    // the track's 250. The edges are used only for drawing and are not passed to DynamicRewarded,
    // so changing them here moves the picture alone.
    for (const Zone& z :
         {Zone{"X2", "Outcome/Zone2", -125, -72}, Zone{"X3", "Outcome/Zone3", -72, -2},
          Zone{"X4", "Outcome/Zone4", -2, 70}, Zone{"X5", "Outcome/Zone5", 70, 125}}) {
        RectTransform* zone =
            Rect(z.name, track->gameObject(), {(z.from + z.to) / 2, 0}, {z.to - z.from, 40});
        Picture(zone->gameObject(), z.sprite);
        // Skips the capital X of the object's name: "X3" gives "3" and the label reads "x3". The
        // font size of 16 is enlarged by the track's scale to about 45.
        Label(Fill("Label", zone->gameObject()), std::string("x") + (z.name + 1), 16, true);
    }
    // Starts at -125, the left edge of the X2 zone. At 56 high it stands out 8 units above and
    // below the track before scaling.
    dynamic->indicator = Rect("Indicator", track->gameObject(), {-125, 0}, {4, 56});
    Picture(dynamic->indicator->gameObject(), "Outcome/Indicator");
    dynamic->multiplieReward = Label(Rect("Amount", bar, {0, -20}, {600, 100}), "", 72, true);
    // Both components hold the same label, so text written by one replaces what the other wrote.
    panel->dynamicTextVictory = dynamic->multiplieReward;
    Button* watch = Localize(
        MakeButton("WatchButton", bar, {0, -120}, {600, 130}, "Outcome/AdButton", "CLAIM", true),
        33);
    // Stopping the pointer is registered ahead of the level-pass handler, so the bar is halted
    // before the reward is handled. The next button keeps the same order.
    watch->onClick.AddListener("DynamicRewarded.StopIndicator",
                               [dynamic] { dynamic->StopIndicator(); });
    watch->onClick.AddListener(
        "CompletePanel.LevelPassVictoryHandleEvent",
        [panel] { panel->LevelPassVictoryHandleEvent(1); }, 1);
    dynamic->rewardedButton = watch;
    Hidden(bar);
}

void BuildVictoryElements(CompletePanel* panel, GameObject* root) {
    // The reward: title, coin and amount.
    GameObject* reward = Rect("RewardDisplay", root, {0, 80}, {760, 260})->gameObject();
    panel->elements[static_cast<int>(Element::RewardDisplay)] = Hidden(reward);
    FitToRect(
        Localize(Label(Rect("Title", reward, {0, 80}, {760, 100}), "LEVEL COMPLETED", 80, true),
                 23),
        80);
    Picture(Rect("Coin", reward, {-150, -50}, {110, 110})->gameObject(), "UI/Coin");
    panel->levelMoneyText = Label(Rect("Amount", reward, {90, -50}, {320, 120}), "0", 100, true,
                                  TextAnchor::MiddleLeft);
    panel->levelMoneyText->gameObject()->tag = "Money";

    // Has to come before the next button below, whose listener captures the DynamicRewarded
    // created here.
    BuildMultiplierBar(panel, root);

    Button* triple = MakeButton("TripleButton", root, {0, -250}, {640, 180}, "Outcome/AdButton",
                                "CLAIM x3", true);
    panel->watchAdsButton = triple;
    // MakeButton centres its caption, so it is lifted by 30 to make room for the amount under it.
    // The lookup depends on the child name "Caption" given there; renaming it on one side only
    // would leave this chain without an object.
    triple->transform()
        ->Find("Caption")
        ->gameObject()
        ->GetComponent<RectTransform>()
        ->SetAnchoredPosition({0, 30});
    RectTransform* amount = Rect("Amount", triple->gameObject(), {0, -45}, {400, 70});
    panel->multiplierTextVictory = Label(amount, "0", 48);
    triple->onClick.AddListener(
        "CompletePanel.LevelPassVictoryHandleEvent",
        [panel] { panel->LevelPassVictoryHandleEvent(1); }, 1);
    // Stored and hidden on its own, next to the multiplier bar rather than inside it, so either
    // can be shown without the other.
    panel->elements[static_cast<int>(Element::TripleButton)] = Hidden(triple->gameObject());

    // The next button's first child is the coin shown when there are no ads.
    RectTransform* next = Rect("NextButton", root, {0, -520}, {420, 130});
    Image* nextBackdrop = next->gameObject()->AddComponent<Image>();
    nextBackdrop->sprite = "Outcome/GreenButton";
    nextBackdrop->type = Image::Type::Sliced;
    Hidden(Picture(Rect("Coin", next->gameObject(), {0, -25}, {56, 56})->gameObject(), "UI/Coin")
               ->gameObject());
    panel->nextButtonText = Localize(
        Label(Rect("Caption", next->gameObject(), {0, 0}, {340, 80}), "NEXT", 56, true), 25);
    FitToRect(panel->nextButtonText, 56);
    auto* nextButton = next->gameObject()->AddComponent<Button>();
    // The pointer is copied into the listener when the button is built, so replacing
    // panel->dynamicrewarded later would not change what the button stops.
    DynamicRewarded* dynamic = panel->dynamicrewarded;
    // On a bar level the next button collects the bar's plain reward and freezes it first.
    nextButton->onClick.AddListener("DynamicRewarded.StopIndicator", [dynamic] {
        // Tested at the moment of the click, not while building: on a level where the pointer is
        // not running, the button goes straight to the level-pass handler.
        if (dynamic->_indicatorAnim) dynamic->StopIndicator();
    });
    // Passes 0 for the plain reward, where the two ad buttons pass 1 to the same handler.
    nextButton->onClick.AddListener(
        "CompletePanel.LevelPassVictoryHandleEvent",
        [panel] { panel->LevelPassVictoryHandleEvent(0); }, 0);
    dynamic->collectButton = nextButton;
    dynamic->levelmoney = panel->levelMoneyText;
    panel->nextButton = nextButton;
    panel->elements[static_cast<int>(Element::NextButton)] = Hidden(next->gameObject());

    // Centred on the same point as the finishing board, so the two would overlap if they were
    // shown together.
    panel->chasePicture = Picture(Rect("ChasePicture", root, {0, 420}, {640, 320})->gameObject(),
                                  "OntherRunCar/Boss1");
    panel->elements[static_cast<int>(Element::ChasePicture)] =
        Hidden(panel->chasePicture->gameObject());
}

void BuildFailureElements(CompletePanel* panel, GameObject* root) {
    RectTransform* title = Rect("FailureTitle", root, {0, 80}, {900, 160});
    panel->failureTitle = Localize(Label(title, "LEVEL FAILED", 96, true), 26);
    FitToRect(panel->failureTitle, 96);
    panel->elements[static_cast<int>(Element::FailureTitle)] = Hidden(title->gameObject());
    // Under the title (or the skip button after repeated losses): who won, by how much.
    panel->failureReason = Label(Rect("FailureReason", root, {0, -40}, {900, 80}), "", 48);
    panel->failureReason->color = kRowText;
    FitToRect(panel->failureReason, 48);
    Hidden(panel->failureReason->gameObject());
    // Takes the same rectangle and font size as the failure title, so only one of the two can be
    // readable at a time. Its text starts empty and has to be filled before it is shown.
    panel->lossHeading = Label(Rect("LossHeading", root, {0, 80}, {900, 160}), "", 96, true);
    FitToRect(panel->lossHeading, 96);
    Hidden(panel->lossHeading->gameObject());

    // Only this holder is hidden; both buttons inside stay active, so a single switch shows the
    // pair. It reaches down to -510, and the skip button's top edge at -545 lies clear of it.
    GameObject* retry = Rect("RetryButtons", root, {0, -300}, {900, 420})->gameObject();
    Button* speedUp = MakeButton("SpeedUpRetry", retry, {0, 90}, {760, 170}, "Outcome/AdButton",
                                 "SPEED UP & RETRY", true);
    // Passes 1 for the retry that costs an ad, while the plain retry below passes 0 to the same
    // handler.
    speedUp->onClick.AddListener(
        "CompletePanel.LevelPassFailHandleEvent", [panel] { panel->LevelPassFailHandleEvent(1); },
        1);
    Button* plain = Localize(
        MakeButton("Retry", retry, {0, -110}, {420, 130}, "Outcome/GreenButton", "RETRY"), 27);
    plain->onClick.AddListener(
        "CompletePanel.LevelPassFailHandleEvent", [panel] { panel->LevelPassFailHandleEvent(0); },
        0);
    panel->elements[static_cast<int>(Element::RetryButtons)] = Hidden(retry);

    // Under the retries: the title's place keeps the heading.
    Button* skip = Localize(MakeButton("SkipButton", root, {0, -620}, {600, 150},
                                       "Outcome/SkipButton", "SKIP LEVEL", true),
                            29);
    skip->onClick.AddListener("CompletePanel.Skiplevel", [panel] { panel->Skiplevel(); });
    panel->elements[static_cast<int>(Element::SkipButton)] = Hidden(skip->gameObject());

    // Shares its centre with the finishing board and the chase picture, so at most one of the
    // three should be visible.
    panel->robberPicture = Picture(Rect("RobberPicture", root, {0, 420}, {460, 460})->gameObject(),
                                   "OntherRunCar/Robber");
    panel->elements[static_cast<int>(Element::RobberPicture)] =
        Hidden(panel->robberPicture->gameObject());
}

void BuildCompletePanel(GameObject* canvas) {
    GameObject* root = Fill("CompletePanel", canvas)->gameObject();
    auto* panel = root->AddComponent<CompletePanel>();
    root->AddComponent<FinishTimes>();
    RaceScreens::links().levelEnd.Set(panel);
    // Created first, so the backdrop comes before the other parts among the root's children and
    // lies behind them.
    GameObject* base = Fill("Base", root)->gameObject();
    // With raycastTarget on, the visible backdrop catches taps that miss a button, so they do not
    // reach the race controls under it.
    Picture(base, "Outcome/Backdrop", Color{1, 1, 1, 0.85f})->raycastTarget = true;
    panel->elements[static_cast<int>(Element::Base)] = Hidden(base);
    // Each builder fills its own slots of panel->elements and leaves its parts hidden. A new
    // Element value needs its slot filled in one of them.
    BuildBoard(panel, root);
    BuildVictoryElements(panel, root);
    BuildFailureElements(panel, root);
}

// ---- the explosion panel ---------------------------------------------------------

void BuildExplodePanel(GameObject* canvas) {
    GameObject* root = Fill("ExplodePanel", canvas)->gameObject();
    auto* panel = root->AddComponent<ExplodePanel>();
    RaceScreens::links().explosionSmoke.Set(panel);

    // The frame, the countdown and the two buttons are siblings that are hidden one by one, so the
    // panel can bring them up at different moments. The title is inside the frame and appears with
    // it.
    GameObject* frame = Fill("Frame", root)->gameObject();
    Picture(frame, "Outcome/Backdrop", Color{1, 1, 1, 0.8f})->raycastTarget = true;
    FitToRect(
        Localize(Label(Rect("Title", frame, {0, 450}, {900, 160}), "ENGINE BLOWN!", 96, true), 30),
        96);
    panel->frame = Hidden(frame);

    RectTransform* ring = Rect("Countdown", root, {0, 120}, {300, 300});
    // A filled radial picture, so the ring can be drawn in part to show the time left. The number
    // is its child and is hidden and shown with it.
    panel->progressBar = Picture(ring->gameObject(), "Outcome/Ring");
    panel->progressBar->type = Image::Type::Filled;
    panel->progressBar->fillMethod = Image::FillMethod::Radial360;
    panel->progressBar->fillOrigin = 2;
    panel->progressText = Label(Fill("Number", ring->gameObject()), "5", 140, true);
    panel->countdown = Hidden(ring->gameObject());

    // Offered through a rewarded ad, so MakeButton gives it the ad mark and the gate; the refusal
    // below has neither and can be used without an ad.
    Button* resume = Localize(MakeButton("ContinueButton", root, {0, -240}, {640, 170},
                                         "Outcome/AdButton", "CONTINUE", true),
                              31);
    resume->onClick.AddListener("ExplodePanel.ExplodePanelContinueHandleEvent",
                                [panel] { panel->ExplodePanelContinueHandleEvent(); });
    panel->bonusTryAgainButton = Hidden(resume->gameObject());

    Button* retry = Localize(MakeButton("NoThanksButton", root, {0, -440}, {520, 120},
                                        "Outcome/PlainButton", "NO THANKS"),
                             32);
    retry->onClick.AddListener("ExplodePanel.ExplodePanelNoThanksHandleEvent",
                               [panel] { panel->ExplodePanelNoThanksHandleEvent(); });
    panel->tryAgainButton = Hidden(retry->gameObject());
}

// The warning flame over an overheating engine: a long orange jet.
GameObject* FlameStreamLong(GameObject* parent) {
    GameObject* go = GameObject::Create("FlameStreamLong", parent);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.looping = true;
    ps->main.duration = 1.0f;
    ps->main.startColor = Color{1.0f, 0.55f, 0.15f, 1.0f};
    ps->main.startLifetime = 0.55f;
    ps->main.startSpeed = 5.0f;
    ps->main.startSize = 0.9f;
    ps->main.playOnAwake = true;
    ps->emission.rateOverTime = 90.0f;
    ps->shape.angle = 18.0f;
    ps->shape.radius = 0.35f;
    go->transform()->SetLocalEulerAngles(Vector3{-90.0f, 0.0f, 0.0f});  // up out of the bonnet
    return go;
}

}  // namespace

void BuildOutcomeUi(GameObject* canvas) {
    // Registered before any panel is built, so the sprite names used by the builders already have
    // their recipes.
    RegisterSpriteRecipes(kRecipes);
    // Only the builder function is registered here; no flame is created yet. The check keeps a
    // repeated call from registering the name twice.
    if (!Prefabs::Exists("Particles/FlameStreamLong"))
        Prefabs::Register("Particles/FlameStreamLong", FlameStreamLong);
    BuildCompletePanel(canvas);
    BuildExplodePanel(canvas);
    BuildCashPanel(canvas);
}
