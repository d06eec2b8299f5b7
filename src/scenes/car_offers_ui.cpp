/*
 * Builds the car offers and wires them to their components. The popups follow one pattern: a
 * component on a full-screen root that stays active, and under it a child that is hidden once
 * built, so the component can run and show the child later. Builders store texts, images and
 * buttons in the component's fields and add listeners that call back into it. The special car
 * differs in that its start-screen button is shared by two components, SpecialCar and
 * SpecialNewCar. The car-29 tile stands apart: it is returned to the caller and ties a showroom
 * model to a shop tile.
 */
#include "scenes/car_offers_ui.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "garage/car33_button.h"
#include "garage/car33_offer.h"
#include "garage/car_model_view.h"
#include "garage/new_car_panel.h"
#include "garage/try_this_car.h"
#include "garage/unic_control.h"
#include "presentation/localization/garage_lines.h"
#include "race/race_screens.h"
#include "scenes/localized_ui.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"
#include "services/rewarded_ad_gate.h"

using namespace engine;
using scene_ui::Fill;
using scene_ui::Place;

namespace {

// Names used by the popups, pill buttons and the special car's buttons. The car-29 tile takes its
// sprites from elsewhere, which is why its builder does not register this table.
constexpr SpriteRecipe kRecipes[] = {
    {"Offers/Popup", "flat:rounded:#1B2631"},   {"Offers/Claim", "flat:pill:#27AE60"},
    {"Offers/Plain", "flat:pill:#7F8C8D"},      {"Offers/Glow", "flat:ring:#F5B041"},
    {"Offers/Special", "flat:rounded:#D35400"}, {"Offers/Keep", "flat:pill:#2E86C1"},
    {"Offers/Stage", "flat:circle:#0B1118"},
};

const Color kDim{0.0f, 0.0f, 0.0f, 0.8f};

// Returns its argument, so an object can be hidden and stored in one expression.
GameObject* Hidden(GameObject* go) {
    go->SetActive(false);
    return go;
}

// A pill button whose caption shrinks to fit; `icon` puts a picture at its left.
Button* PillButton(const char* name, GameObject* parent, Vector2 anchor, Vector2 position,
                   Vector2 size, const char* sprite, int line, Image** icon, Text** label) {
    // `side` is the room kept free at both ends of the caption. For a 620 by 170 button without an
    // icon it is 76.5, leaving the caption 467 units. With an icon the picture is 93.5 units wide,
    // `side` grows to 155.4 and the caption shrinks to 309.2. The caption stays centred, so the
    // icon's room is taken off on the right as well.
    RectTransform* rt = Place(name, parent, anchor, position, size);
    Image* back = rt->gameObject()->AddComponent<Image>();
    back->sprite = sprite;
    back->type = Image::Type::Sliced;
    // The slices scale with the height: a button 128 units high gets 1, one of 170 gets about 1.33
    // and one of 120 about 0.94.
    back->sliceScale = size.y / 128.0f;
    float side = size.y * 0.45f;
    // A non-null `icon` is both the request for the ad picture and the place its pointer is
    // returned in; with null no picture is made.
    if (icon) {
        const float s = size.y * 0.55f;
        *icon = scene_ui::Picture(
            Place("Icon", rt->gameObject(), {0, 0.5f}, {side * 0.6f + s / 2, 0}, {s, s}),
            "Other/Ads");
        side = side * 0.6f + s + 16.0f;
    }
    Text* t = scene_ui::Label(
        Place("Text", rt->gameObject(), {0.5f, 0.5f}, {0, 0}, {size.x - 2 * side, size.y}), "", 52,
        true);
    scene_ui::FitToRect(t, 52);
    if (line >= 0) Localize(t, line);
    if (label) *label = t;
    return rt->gameObject()->AddComponent<Button>();
}

}  // namespace

// Builds one panel for both kinds of scene; `eventScene` changes nothing but the method the close
// button calls.
void BuildNewCarPanelUi(GameObject* canvas, bool eventScene) {
    RegisterSpriteRecipes(kRecipes);
    // The component stays awake on the root; the panel it shows is the child.
    RectTransform* root = Fill("NewCarPanel", canvas);
    auto* panel = root->gameObject()->AddComponent<NewCarPanel>();
    // Publishes the panel in the shared race-screen links, so other screens can reach it without
    // searching the canvas.
    RaceScreens::links().newCarOffer.Set(panel);
    GameObject* go = Fill("Panel", root->gameObject())->gameObject();
    panel->panel = go;

    RectTransform* backdrop = Fill("Backdrop", go);
    scene_ui::Picture(backdrop, "", kDim)->raycastTarget = true;  // nothing under it is tapped
    panel->backdrop = backdrop->gameObject();

    // Stored, like the congratulation line below it, so that the panel can change either text
    // separately.
    panel->t_newCar = Localize(
        scene_ui::Label(Place("Title", go, {0.5f, 1}, {0, -330}, {960, 130}), "NEW CAR!", 96, true),
        0);
    panel->t_newCarCon =
        LocalizedLabel(Place("Congratulation", go, {0.5f, 1}, {0, -480}, {960, 130}),
                       garage_lines::kNewCar, 88, true);
    panel->t_newCarCon->color = Color(1.0f, 0.84f, 0.2f, 1.0f);

    // The first ring is 980 units wide at 0.35 alpha, the second 760 at 0.6, so the glow gets
    // stronger towards the car. `decorations` needs a slot for each. The order of building matters
    // from here on: rings, then the 700-unit disc that fits inside the smaller ring, then the car
    // on top.
    for (int i = 0; i < 2; ++i) {
        const float size = i == 0 ? 980.0f : 760.0f;
        RectTransform* glow =
            Place("Glow" + std::to_string(i + 1), go, {0.5f, 0.5f}, {0, 170}, {size, size});
        scene_ui::Picture(glow, "Offers/Glow", Color(1, 1, 1, i == 0 ? 0.35f : 0.6f));
        panel->decorations[static_cast<size_t>(i)] = glow->gameObject();
    }
    // A dark disc inside the rings: the race behind the dimmed panel does not show
    // through around the turning car.
    scene_ui::Picture(Place("Stage", go, {0.5f, 0.5f}, {0, 170}, {700, 700}), "Offers/Stage",
                      Color(1, 1, 1, 0.92f));
    // The car turns on its platform over the glow; the picture stays for the event's coins.
    panel->carSpriteHolder = scene_ui::Picture(Place("Car", go, {0.5f, 0.5f}, {0, 170}, {900, 450}),
                                               "BossSprites/Boss6");
    panel->carSpriteHolder->gameObject()->AddComponent<CarModelView>();

    // The icon and the caption are handed to the panel as well, so the claim button's look can
    // change after it is built.
    Button* claim =
        PillButton("ClaimButton", go, {0.5f, 0.5f}, {0, -330}, {620, 170}, "Offers/Claim",
                   garage_lines::kClaim, &panel->b_gainIcon, &panel->b_gainText);
    claim->onClick.AddListener("NewCarPanel.NewCarClaimHandleEvent",
                               [panel] { panel->NewCarClaimHandleEvent(); });
    // Usable while an ad is ready, or at once where the claim asks for none.
    claim->gameObject()->AddComponent<RewardedAdGate>()->asksForAd = [panel] {
        // Evaluated when the gate calls it, not now, so later changes to the panel's fields count.
        // All three conditions must hold: with adsActive true and moneyReward also true the answer
        // is false, and the claim asks for no ad.
        return panel->adsActive && !panel->freeClaim() && !panel->moneyReward;
    };
    panel->b_gain = claim;

    Button* no = PillButton("NoThanks", go, {0.5f, 0.5f}, {0, -560}, {480, 120}, "Offers/Plain",
                            garage_lines::kNoThanks, nullptr, nullptr);
    no->onClick.AddListener("NewCarPanel.NewCarPanelNoThanks",
                            [panel] { panel->NewCarPanelNoThanks(); });
    panel->noThanks = no->gameObject();

    // Lies exactly over the claim button, with the same place, size and sprite. The two are meant
    // to take turns, so the panel keeps a pointer to both.
    Button* close = PillButton("CloseButton", go, {0.5f, 0.5f}, {0, -330}, {620, 170},
                               "Offers/Claim", garage_lines::kContinue, nullptr, nullptr);
    // The choice is made once, at build time, so the button carries a single closer and a press
    // never runs both.
    if (eventScene)
        close->onClick.AddListener("NewCarPanel.EventNewCarPanelCloser",
                                   [panel] { panel->EventNewCarPanelCloser(); });
    else
        close->onClick.AddListener("NewCarPanel.NewCarPanelCloser",
                                   [panel] { panel->NewCarPanelCloser(); });
    panel->b_CloserAfterClaim = close->gameObject();
    // Hides the child and not the root, because the component on the root has to stay active to
    // open the panel.
    Hidden(go);
}

// ---- try this car ----------------------------------------------------------------

void BuildTryThisCarUi(GameObject* canvas) {
    // Each popup builder registers the table itself, so none depends on another having run first.
    RegisterSpriteRecipes(kRecipes);
    RectTransform* root = Fill("TryThisCar", canvas);
    auto* offer = root->gameObject()->AddComponent<TryThisCar>();
    RectTransform* wrapper = Fill("Wrapper", root->gameObject());
    scene_ui::Picture(wrapper, "", kDim)->raycastTarget = true;
    offer->Wrapper = Hidden(wrapper->gameObject());  // the first frame decides
    RectTransform* box = Place("Popup", wrapper->gameObject(), {0.5f, 0.5f}, {0, 0}, {920, 1100});
    scene_ui::Picture(box, "Offers/Popup");
    GameObject* go = box->gameObject();
    // Wide for the turning model.
    offer->Icon =
        scene_ui::Picture(Place("Icon", go, {0.5f, 0.5f}, {0, 150}, {800, 420}), "UniqCarIcon/27");
    offer->Icon->gameObject()->AddComponent<CarModelView>();
    // Both headings occupy the same spot and are stored as objects rather than texts, because they
    // are switched by showing one and hiding the other.
    offer->Text1 = LocalizedLabel(Place("Text1", go, {0.5f, 1}, {0, -110}, {840, 120}),
                                  garage_lines::kTryThisCar, 80, true)
                       ->gameObject();
    offer->Text2 = LocalizedLabel(Place("Text2", go, {0.5f, 1}, {0, -110}, {840, 120}),
                                  garage_lines::kKeepThisCar, 80, true)
                       ->gameObject();

    // The group sits where the TakeCar button is placed below, and its own two buttons cover each
    // other too. So of OneAd, SeveralAds and TakeCar no more than one should be visible at a time.
    RectTransform* kinds = Place("ClaimRwType", go, {0.5f, 0}, {0, 300}, {620, 170});
    offer->ClaimRwType = kinds->gameObject();
    // A throwaway target: passing its address is what makes PillButton draw the ad picture. Each
    // call overwrites it and nothing reads it.
    Image* icon = nullptr;
    Button* one = PillButton("OneAd", kinds->gameObject(), {0.5f, 0.5f}, {0, 0}, {620, 170},
                             "Offers/Claim", garage_lines::kTryIt, &icon, nullptr);
    one->onClick.AddListener("TryThisCar.WatchRWOpenCar", [offer] { offer->WatchRWOpenCar(); });
    one->gameObject()->AddComponent<RewardedAdGate>();
    offer->oneAdButton = one->gameObject();
    // No caption line, because the counter built below takes the caption's place. Its press goes
    // to the same method as OneAd, so the method has to work out for itself which case it is in.
    Button* several = PillButton("SeveralAds", kinds->gameObject(), {0.5f, 0.5f}, {0, 0},
                                 {620, 170}, "Offers/Claim", -1, &icon, nullptr);
    several->onClick.AddListener("TryThisCar.WatchRWOpenCar", [offer] { offer->WatchRWOpenCar(); });
    several->gameObject()->AddComponent<RewardedAdGate>();
    GameObject* counter = several->gameObject();
    // The three parts touch without overlapping: measured from the button's centre, the current
    // count spans -60 to 40, the slash 40 to 80 and the total 80 to 180. The count is aligned
    // right and the total left, so both hug the slash whatever their width. The whole lies right
    // of centre, clear of the ad icon.
    offer->currenttext =
        scene_ui::Label(Place("Current", counter, {0.5f, 0.5f}, {-10, 0}, {100, 120}), "0", 60,
                        true, TextAnchor::MiddleRight);
    scene_ui::Label(Place("Slash", counter, {0.5f, 0.5f}, {60, 0}, {40, 120}), "/", 60, true);
    offer->totaltext = scene_ui::Label(Place("Total", counter, {0.5f, 0.5f}, {130, 0}, {100, 120}),
                                       "2", 60, true, TextAnchor::MiddleLeft);
    offer->severalAdsButton = counter;

    Button* keep = PillButton("TakeCar", go, {0.5f, 0}, {0, 300}, {620, 170}, "Offers/Keep",
                              garage_lines::kKeepIt, &icon, nullptr);
    // Keeping the car has its own handler; the two buttons in the group above open it for a try.
    keep->onClick.AddListener("TryThisCar.WatchRWSetCar", [offer] { offer->WatchRWSetCar(); });
    keep->gameObject()->AddComponent<RewardedAdGate>();
    offer->TakeCar = keep->gameObject();

    Button* no = PillButton("Nothank", go, {0.5f, 0}, {0, 120}, {480, 120}, "Offers/Plain",
                            garage_lines::kNoThanks, nullptr, nullptr);
    no->onClick.AddListener("TryThisCar.CloseWrapper", [offer] { offer->CloseWrapper(); });
    offer->Nothank = no->gameObject();
}

// ---- the special car ---------------------------------------------------------------

void BuildSpecialCarUi(GameObject* canvas, GameObject* startScreen) {
    // Builds the start-screen part first, since the popup's component then copies the pointers to
    // its button and text.
    RegisterSpriteRecipes(kRecipes);
    // The button group, in the start screen's left column above the nitro panel.
    RectTransform* groupRt = Place("SpecialCar", startScreen, {0, 0}, {160, 1440}, {220, 220});
    // Awake while its group is hidden: the group's first frame is the component's.
    auto* special = GameObject::Create("SpecialCar")->AddComponent<SpecialCar>();
    special->group = groupRt->gameObject();
    Button* button = scene_ui::SpriteButton("SpecialButton", groupRt->gameObject(), {0.5f, 0.5f},
                                            {0, 0}, {220, 220}, "Offers/Special");
    special->SpecialButton = button;
    special->SpecialText =
        LocalizedLabel(Fill("Text", button->gameObject()), garage_lines::kSpecialCar, 44, true);
    // Covers the special button exactly and starts hidden, so the group shows one or the other.
    // Its listener calls a static method and so needs no component to be captured.
    Button* after = LocalizedButton("AfterSpecial", groupRt->gameObject(), {0.5f, 0.5f}, {0, 0},
                                    {220, 220}, "Offers/Special", garage_lines::kYourCar, 44, true);
    after->onClick.AddListener("SpecialCar.OpenShop", [] { SpecialCar::OpenShop(); });
    special->secondElement = Hidden(after->gameObject());
    Hidden(groupRt->gameObject());  // the group's first frame decides

    RectTransform* root = Fill("SpecialCarPopup", canvas);
    auto* offer = root->gameObject()->AddComponent<SpecialNewCar>();
    RectTransform* wrapper = Fill("Wrapper", root->gameObject());
    scene_ui::Picture(wrapper, "", kDim)->raycastTarget = true;
    offer->Wrapper = wrapper->gameObject();
    // SpecialNewCar holds the same button, second button and text as the start-screen part. A
    // change made through either component shows in both, and the text must already be set when it
    // is copied here.
    offer->SpecialButton = button;
    offer->AfterSpecial = after;
    offer->SpecialText = special->SpecialText;
    // Added here and not where the button is made, because the listener captures the popup's
    // component, which did not exist yet.
    button->onClick.AddListener("SpecialNewCar.SpecialCarActivator",
                                [offer] { offer->SpecialCarActivator(); });
    RectTransform* box = Place("Popup", wrapper->gameObject(), {0.5f, 0.5f}, {0, 0}, {920, 1000});
    scene_ui::Picture(box, "Offers/Popup");
    GameObject* go = box->gameObject();
    LocalizedLabel(Place("Title", go, {0.5f, 1}, {0, -110}, {840, 120}),
                   garage_lines::kSpecialCarTitle, 80, true);
    Image* car = scene_ui::Picture(Place("Car", go, {0.5f, 0.5f}, {0, 120}, {800, 400}),
                                   "BossSprites/Boss33");
    auto* model = car->gameObject()->AddComponent<CarModelView>();
    Image* icon = nullptr;
    Button* claim = PillButton("Claim", go, {0.5f, 0}, {0, 290}, {620, 170}, "Offers/Claim",
                               garage_lines::kClaim, &icon, nullptr);
    claim->onClick.AddListener("SpecialNewCar.NewCarClaimHandleEvent",
                               [offer] { offer->NewCarClaimHandleEvent(); });
    claim->gameObject()->AddComponent<RewardedAdGate>();
    offer->Claim = claim;
    Button* no = PillButton("NoThanks", go, {0.5f, 0}, {0, 110}, {480, 120}, "Offers/Plain",
                            garage_lines::kNoThanks, nullptr, nullptr);
    no->onClick.AddListener("SpecialNewCar.Nothanks", [offer] { offer->Nothanks(); });
    offer->NoThanks = no;
    // Placed under the root and not under the wrapper, so that hiding the wrapper does not switch
    // the confetti off as well.
    auto* confetti = GameObject::Create("Confetti")->AddComponent<ParticleSystem>();
    confetti->gameObject()->transform()->SetParent(root->transform(), false);
    offer->confetti = confetti;
    Hidden(wrapper->gameObject());
    // Hidden first, so the stage is built only when the popup opens.
    model->ShowCar(SpecialNewCar::kSpecialCar);
}

// ---- the car-29 tile ---------------------------------------------------------------

UnicControl* BuildUnicControlTile(GameObject* parent, ShopHUD* hud, Vector2 position, Vector2 size,
                                  const UnicControlModel& model) {
    // Assembles the tile from back to front: frame, plate, icon, counter. The component gets plain
    // pointers to the shop and the model, so both must outlive the tile or be cleared from it.
    RectTransform* rt = Place("UnicControl", parent, {0.5f, 1.0f}, position, size);
    GameObject* tile = rt->gameObject();
    auto* unic = tile->AddComponent<UnicControl>();
    unic->hud = hud;
    unic->carMesh = model.holder;
    unic->carMeshRenderer = model.body;
    // The body may be null; the material is then null too, and the colour below is not read.
    unic->carMat = model.body ? model.body->sharedMaterial() : nullptr;
    // Records the colour the material has at this moment, so the tile must be built before
    // anything repaints the car if `firstcolor` is to be its original.
    if (unic->carMat) unic->firstcolor = unic->carMat->GetColor("_Color");
    // As the shop's own tiles: a white frame (its colour is the tile's state), a dark plate.
    unic->border = scene_ui::Picture(Fill("Border", tile), "Other/ShopTile");
    unic->border->type = Image::Type::Sliced;
    unic->border->raycastTarget = true;  // the press lands on the tile's frame
    // Smaller than the tile by 14 units in both directions, which leaves a 7-unit rim of the frame
    // visible all round.
    unic->inside = scene_ui::Picture(
        Place("Inside", tile, {0.5f, 0.5f}, {0, 0}, size - Vector2{14, 14}), "Other/ShopPanel");
    unic->inside->type = Image::Type::Sliced;
    // Icon and counter share the height. On a tile 200 high the icon is 116 units, raised by 16,
    // so its lower edge is 58 above the tile's bottom while the counter ends at 46. Below a height
    // of about 159 the two would overlap.
    const float icon = size.y * 0.58f;
    unic->itemIcon = scene_ui::Picture(
        Place("Icon", tile, {0.5f, 0.5f}, {0, size.y * 0.08f}, {icon, icon}), "UniqCarIcon/29");
    RectTransform* counter = Place("UniqText", tile, {0.5f, 0}, {0, 26}, {size.x - 40, 40});
    unic->uniqtext = counter->gameObject();
    // The count fills the left half and ends at the centre, where the fixed total begins, so the
    // pair reads as one figure such as 0/3. The count is stored for updating; the total is not.
    unic->Uniqcount =
        scene_ui::Label(Place("Count", counter->gameObject(), {0.5f, 0.5f}, {-25, 0}, {50, 40}),
                        "0", 30, true, TextAnchor::MiddleRight);
    scene_ui::Label(Place("Total", counter->gameObject(), {0.5f, 0.5f}, {25, 0}, {50, 40}), "/3",
                    30, true, TextAnchor::MiddleLeft);
    return unic;
}
