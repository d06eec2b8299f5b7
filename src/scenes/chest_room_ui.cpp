/*
 * Builds two independent things: the row of key slots shown during the race, driven by ChestKeyUI,
 * and the chest room, driven by KeyPanelController. The room's component sits on an active root
 * while everything visible hangs on a child that is hidden at the end. Nine chests are made last
 * among the room's parts, because each copies pointers to the key row, the button group and the
 * prize picture from the controller. The room is finally tied to screens already on the canvas: it
 * borrows the coin counter's text and gives its own object to the level-end panel.
 */
#include "scenes/chest_room_ui.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "garage/car_model_view.h"
#include "garage/chest_key_ui.h"
#include "garage/chest_room.h"
#include "outcome/cash_panel.h"
#include "outcome/complete_panel.h"
#include "presentation/localization/garage_lines.h"
#include "scenes/localized_ui.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"

using namespace engine;

namespace {

using scene_ui::Fill;
using scene_ui::Place;

constexpr SpriteRecipe kRecipes[] = {
    {"Chest/Open", "flat:rounded:#5D3A1A"},     {"Chest/OpenAll", "flat:rounded:#F39C12"},
    {"Chest/Continue", "flat:rounded:#27AE60"}, {"Chest/NoThanks", "flat:rounded:#566573"},
    {"Chest/Cover", "flat:rounded:#1B2631"},    {"Chest/Slot", "flat:circle:#1B2631"},
    {"Chest/Card", "flat:rounded:#17212E"},
};

// BuildChest lays the chests out in three columns around a middle row, so another count also needs
// a new layout and a new size for the card.
constexpr int kChests = 9;
// Sized so the room fits the shortest canvas (1920 units) between its title and buttons.
constexpr float kChestSize = 230.0f;
// Distance between the centres of neighbouring chests; with chests of 230 units it leaves a gap of
// 35.
constexpr float kChestStep = 265.0f;
const Color kDim{0.02f, 0.03f, 0.06f, 0.95f};
const Color kKeyDark{0.35f, 0.35f, 0.38f, 1.0f};

GameObject* Hidden(GameObject* go) {
    go->SetActive(false);
    return go;
}

// Three keys in a row, `step` apart; returns the row.
RectTransform* KeyRow(const char* name, GameObject* parent, Vector2 anchor, Vector2 position,
                      float icon, float step) {
    // The middle key sits on the row's centre. With a step of 150 the keys stand at -150, 0 and
    // 150, and icons of 110 units leave 40 between them.
    RectTransform* row = Place(name, parent, anchor, position, {step * 3, icon});
    for (int i = 0; i < 3; ++i) {
        const std::string key = "Key" + std::to_string(i + 1);
        scene_ui::Picture(Place(key, row->gameObject(), {0.5f, 0.5f},
                                {(static_cast<float>(i) - 1.0f) * step, 0}, {icon, icon}),
                          "UI/Key");
    }
    return row;
}

// ---- the race screen's key row --------------------------------------------------------

void BuildKeyRow(GameObject* canvas) {
    // Under the progress rows, clear of the car; it fades out after each pickup.
    RectTransform* row = Place("ChestKeys", canvas, {0.5f, 1}, {0, -340}, {480, 140});
    // Alpha hides the row while its object stays active for the component. Raycasts are off so
    // that the row takes no taps meant for what lies beneath it, whether visible or not.
    auto* group = row->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    auto* keys = row->gameObject()->AddComponent<ChestKeyUI>();
    keys->allKeys = row->gameObject();
    keys->rectTransform = row;
    keys->canvasGroup = group;
    // Read after the row has been placed, so it holds the resting position and the component can
    // bring the row back after moving it.
    keys->initialPos = row->anchoredPosition();
    // Slots are centred on the second one, which suits three of them: 130 units wide and 150
    // apart, they fill 430 of the row's 480. Another kSlots would shift the row off centre.
    for (int i = 0; i < ChestKeyUI::kSlots; ++i) {
        const std::string name = "Slot" + std::to_string(i + 1);
        RectTransform* slot = Place(name, row->gameObject(), {0.5f, 0.5f},
                                    {(static_cast<float>(i) - 1.0f) * 150.0f, 0}, {130, 130});
        scene_ui::Picture(slot, "Chest/Slot", Color(1, 1, 1, 0.8f));
        // The dark key is always there, and the bright one lies exactly over it at zero alpha.
        // Raising the alpha of `fills[i]` is thus enough to fill a slot.
        scene_ui::Picture(Place("Empty", slot->gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 100}),
                          "UI/Key", kKeyDark);
        keys->fills[i] =
            scene_ui::Picture(Place("Fill", slot->gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 100}),
                              "UI/Key", Color(1, 1, 1, 0));
    }
}

// ---- the chest room --------------------------------------------------------------------

// "Open" punches the room's title when a chest opens.
Animator* BuildAnimator(GameObject* room, Transform* title) {
    // The trigger and the state it leads to are both called "Open", and the transition finds them
    // by these strings. The setter captures the title's transform, so the title must live as long
    // as the animator; both belong to the room.
    auto* animator = room->AddComponent<Animator>();
    animator->AddState(AnimatorState("Idle"));
    AnimatorState open("Open");
    auto scale = [title](Vector3 s) { title->SetLocalScale(s); };
    // The title grows to 1.12 at 0.12 seconds and is back at 1 at 0.3, which is also the state's
    // length, so it is not left enlarged when the punch ends.
    open.SetLength(0.3f).AddTrack(AnimationTrack::Of<Vector3>(
        "Title.scale", scale,
        {{0.0f, {1, 1, 1}}, {0.12f, {1.12f, 1.12f, 1.12f}}, {0.3f, {1, 1, 1}}}));
    animator->AddState(std::move(open));
    animator->AddParameter("Open", AnimatorParameterType::Trigger);
    animator->AddTransition(AnimatorTransition::To("Open").When("Open"));
    return animator;
}

// Turns an index from 0 to 8 into a grid cell, row by row from the top left. Chest 0 lands at
// (-265, 265), chest 5 in column 2 of row 1 at (265, 0) and chest 8 at (265, -265). The
// controller's keyBase, FinalButton and BestPrizeIcon must be set before the call.
ChestButton* BuildChest(int index, GameObject* grid, KeyPanelController* room) {
    const int column = index % 3;
    const int row = index / 3;
    const std::string name = "Chest" + std::to_string(index + 1);
    RectTransform* rt = Place(name, grid, {0.5f, 0.5f},
                              {(static_cast<float>(column) - 1.0f) * kChestStep,
                               (1.0f - static_cast<float>(row)) * kChestStep},
                              {kChestSize, kChestSize});
    GameObject* go = rt->gameObject();
    auto* press = go->AddComponent<Image>();
    press->color = Color(1, 1, 1, 0);  // the press area, drawn by its parts
    auto* button = go->AddComponent<Button>();
    auto* chest = go->AddComponent<ChestButton>();
    chest->button = button;

    // The closed chest is a child of the open picture. Hiding `closedPicture` uncovers the open
    // one, and hiding `chestGo` removes both to make way for the prize.
    RectTransform* picture = Fill("Chest", go);
    scene_ui::Picture(picture, "Chest/Open");
    chest->chestGo = picture->gameObject();
    chest->closedPicture =
        scene_ui::Picture(Fill("Closed", picture->gameObject()), "UI/Chest")->gameObject();

    // The cash prize starts hidden, and its cover has a second hidden state of its own. Being the
    // last child, the cover dims the coin and the amount together once both it and the area are
    // active.
    RectTransform* cash = Fill("Cash", go);
    chest->cashAreaGo = Hidden(cash->gameObject());
    scene_ui::Picture(Place("Coin", cash->gameObject(), {0.5f, 0.5f}, {0, 45}, {130, 130}),
                      "UI/Coin");
    chest->CashCountText = scene_ui::Label(
        Place("Amount", cash->gameObject(), {0.5f, 0}, {0, 45}, {240, 80}), "", 60, true);
    chest->CashCountText->gameObject()->tag = "Money";
    chest->imagefade = Hidden(
        scene_ui::Picture(Fill("Cover", cash->gameObject()), "Chest/Cover", Color(1, 1, 1, 0.55f))
            ->gameObject());

    RectTransform* best =
        Place("BestPrize", go, {0.5f, 0.5f}, {0, 0}, {kChestSize, kChestSize / 2});
    chest->BestPrize = Hidden(best->gameObject());
    chest->BestPrizeImage = scene_ui::Picture(best, "");
    chest->BestPrizeImage->preserveAspect = true;
    best->gameObject()->AddComponent<CarModelView>();

    // Copies of the controller's pointers as they are now; setting the controller's fields later
    // would not reach the chests.
    chest->KeyBase = room->keyBase;
    chest->OpenAllRw = room->FinalButton;
    chest->BestPrizeIcon = room->BestPrizeIcon;
    return chest;
}

// With its pivot moved to the bottom edge the group stands on the canvas's lower edge, so the
// buttons inside count their height from there and add the banner's height to stay above it.
void BuildFinalButtons(KeyPanelController* room, GameObject* parent) {
    RectTransform* group = Place("OpenAllRw", parent, {0.5f, 0}, {0, 0}, {1080, 500});
    group->SetPivot({0.5f, 0});
    room->FinalButton = Hidden(group->gameObject());
    const float base = scene_ui::kBannerHeight;
    Button* openAll =
        LocalizedButton("OpenAll", group->gameObject(), {0.5f, 0}, {0, base + 200}, {640, 140},
                        "Chest/OpenAll", garage_lines::kThreeMoreKeys, 56, true);
    scene_ui::Picture(Place("Ads", openAll->gameObject(), {0, 0.5f}, {70, 0}, {80, 80}),
                      "Other/Ads");
    // The caption keeps to the right of the ad icon: the line runs longer in some languages.
    if (Transform* caption = openAll->transform()->Find("Caption")) {
        auto* rt = caption->gameObject()->GetComponent<RectTransform>();
        // The negative size delta takes 200 units off a caption stretched over the 640-unit
        // button, leaving 440. Shifted right by 60, it spans 100 to 540 less... from the button's
        // left edge it begins at 160, while the icon ends at 110.
        rt->SetAnchoredPosition({60, 0});
        rt->SetSizeDelta({-200, 0});
    }
    openAll->onClick.AddListener("KeyPanelController.WatchForChest",
                                 [room] { room->WatchForChest(); });
    // Has the same centre as OpenAll, so one must be hidden before the other is shown.
    Button* cont =
        Localize(scene_ui::SpriteButton("Continue", group->gameObject(), {0.5f, 0}, {0, base + 200},
                                        {520, 140}, "Chest/Continue", "CONTINUE", 56, true),
                 31);
    cont->onClick.AddListener("KeyPanelController.Continue", [room] { room->Continue(); });
    Button* noThanks =
        Localize(scene_ui::SpriteButton("NoThanks", group->gameObject(), {0.5f, 0}, {0, base + 65},
                                        {400, 96}, "Chest/NoThanks", "NO THANKS", 44),
                 32);
    noThanks->onClick.AddListener("KeyPanelController.NoThanks", [room] { room->NoThanks(); });
    // Hidden one by one besides the group, so that showing the group brings up OpenAll alone.
    cont->gameObject()->SetActive(false);
    noThanks->gameObject()->SetActive(false);
}

// The order of steps carries the links: the prize picture, the key row and the button group are
// stored in the controller before the chests that copy them are built.
void BuildRoom(GameObject* canvas) {
    RectTransform* root = Fill("ChestRoom", canvas);
    auto* room = root->gameObject()->AddComponent<KeyPanelController>();
    RectTransform* shown = Fill("Room", root->gameObject());
    scene_ui::Picture(shown, "", kDim)->raycastTarget = true;  // nothing behind takes a tap
    GameObject* go = shown->gameObject();
    room->room = go;

    Text* title = LocalizedLabel(Place("Title", go, {0.5f, 1}, {0, -200}, {900, 100}),
                                 garage_lines::kOpenTheChests, 64, true);
    room->ChestAnim = BuildAnimator(go, title->transform());
    RectTransform* prize = Place("Prize", go, {0.5f, 1}, {0, -355}, {400, 170});
    room->BestPrizeIcon = scene_ui::Picture(prize, "BossSprites/Boss0");
    room->BestPrizeIcon->preserveAspect = true;
    prize->gameObject()->AddComponent<CarModelView>();
    LocalizedLabel(Place("Caption", prize->gameObject(), {0.5f, 0}, {0, -30}, {640, 50}),
                   garage_lines::kOneChestHoldsThisCar, 36);

    room->keyBase = KeyRow("KeyBase", go, {0.5f, 0}, {0, 460}, 110, 150)->gameObject();
    BuildFinalButtons(room, go);

    // The chests on a card of their own, clear of the screen behind the room.
    scene_ui::Picture(
        Place("Card", go, {0.5f, 0.5f}, {0, 20}, {3 * kChestStep + 60, 3 * kChestStep + 60}),
        "Chest/Card");
    RectTransform* grid =
        Place("Chests", go, {0.5f, 0.5f}, {0, 20}, {3 * kChestStep, 3 * kChestStep});
    // Pushed in index order, so a chest's place in the list matches its cell and its name: entry 0
    // is Chest1.
    for (int i = 0; i < kChests; ++i)
        room->chestButtons.push_back(BuildChest(i, grid->gameObject(), room));

    // The room's coins count up on the scene's one counter, drawn over the room.
    if (Transform* counter = canvas->transform()->Find("CashPanel")) {
        if (auto* cash = counter->gameObject()->GetComponent<CashPanel>()) {
            // Both fields point at the same text, the scene's counter, which the room does not
            // own.
            room->CashPanel = cash->cashText;
            room->MainCashPanel = cash->cashText;
        }
        // Taking over the counter's index pushes the counter one place further: with the counter
        // at 4 and the room after it, the room moves to 4 and the counter to 5, so the coins are
        // drawn on top.
        root->transform()->SetSiblingIndex(counter->GetSiblingIndex());
    } else {
        Log::Error("SCENE", "the chest room needs the coin counter (Canvas/CashPanel) built first");
    }
    // Optional, and skipped without a message. The panel receives the hidden child and not the
    // root, so activating `Chest` is what opens the room.
    if (Transform* end = canvas->transform()->Find("CompletePanel"))
        if (auto* panel = end->gameObject()->GetComponent<CompletePanel>()) panel->Chest = go;
    go->SetActive(false);
}

}  // namespace

void BuildChestRoomUi(GameObject* canvas) {
    RegisterSpriteRecipes(kRecipes);
    BuildKeyRow(canvas);
    BuildRoom(canvas);
}
