/*
 * Builds the car shop as two screens, classic and garage, from one list of car records, and leaves
 * both hidden. BuildShopUi finds the race objects the shop ties into, then runs BuildScreen once
 * for each Layout; that makes a ShopHUD, a 3-D showroom with its own camera, the tabs and pages,
 * and a tile for each car it lists. The tiles and buttons keep pointers to the hud, which holds
 * the state they share, and in the garage they also share one set of stat bars with the upgrade
 * panel. PlayArea, its UpgradePanel and the special car's offers are looked up by name, so they
 * have to exist before this runs.
 */
#include "scenes/shop_ui.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/level_asset_create.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "garage/car33_button.h"
#include "garage/car33_offer.h"
#include "garage/shop_display_car.h"
#include "garage/shop_hud.h"
#include "garage/shop_item.h"
#include "garage/shop_platform_rotater.h"
#include "garage/shop_rules.h"
#include "garage/unic_control.h"
#include "garage/upgrade_panel.h"
#include "presentation/debug/debug_options.h"
#include "presentation/localization/garage_lines.h"
#include "race/play_area.h"
#include "race/race_content.h"
#include "scenes/car_offers_ui.h"
#include "scenes/localized_ui.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"
#include "services/rewarded_ad_gate.h"

using namespace engine;

namespace {

using scene_ui::Fill;
using scene_ui::Picture;
using scene_ui::Place;

// Sprites drawn from a recipe of shape and colour. The white ones take whatever colour their Image
// is given, so a tile's frame or a tab can change colour without a second sprite. Other names used
// below, such as Other/Cash and Other/ShopLock, are not made by this table.
constexpr SpriteRecipe kRecipes[] = {
    {"Other/ShopTile", "flat:rounded:#FFFFFF"},  // white: the frame colour is the tile's state
    {"Other/ShopBar", "flat:rect:#141A28"},          {"Other/ShopPanel", "flat:rounded:#1E2638"},
    {"Other/ShopTab", "flat:rounded:#FFFFFF"},       {"Other/ShopBuy", "flat:rounded:#2FAE5A"},
    {"Other/ShopAdButton", "flat:rounded:#2F7DE1"},  {"Other/ShopClose", "flat:rounded:#C8433A"},
    {"Other/ShopStatTrack", "flat:rounded:#2B3246"}, {"Other/ShopStatTop", "flat:rounded:#4A5573"},
    {"Other/ShopStatNext", "flat:rounded:#7FE3A0"},  {"Other/ShopStatNow", "flat:rounded:#2FAE5A"},
    {"Other/ShopDim", "flat:rounded:#000000"},       {"Other/ShopRow", "flat:rect:#1E2638"},
};

// Over the race's interface, under the ads (100) and the store (110).
constexpr int kShopSortingOrder = 50;
// Canvas units (1080 x 1920, y up from the bottom edge).
constexpr float kTopBarHeight = 150.0f;
// This is the centre of a button 130 high, so its lower edge stays 85 - 65 = 20 units above the
// banner.
constexpr float kBottomY = scene_ui::kBannerHeight + 85.0f;  // the claim row, above the banner

// Indexed by the category number from shop_rules, like kTabNames, garage_lines::kTabs,
// hud->tileList and the slot counters. Reordering one means reordering them all, or cars land
// under the wrong tab.
constexpr const char* kPageNames[3] = {"RarePage", "EpicPage", "UniquePage"};
constexpr const char* kTabNames[3] = {"RareTab", "EpicTab", "UniqueTab"};

// Where the showrooms stand: far to the side of the road, out of the race camera's view.
constexpr Vector3 kClassicShowroom{-400.0f, 0.0f, 0.0f};
// Both showrooms are 3-D objects outside the canvas, 300 m apart, so neither screen's camera has
// the other's cars standing in front of it.
constexpr Vector3 kGarageShowroom{-700.0f, 0.0f, 0.0f};
constexpr float kBayHeight = 6.0f;  // m between the garage's floors
// The shop camera, relative to the car it frames: the car lands in the
// window between the top bar and the tabs.
constexpr Vector3 kCameraOffset{0.0f, 2.4f, -9.5f};
// The pitch aims below the car on purpose, which lifts the car into the upper part of the screen.
// At 9.5 m the line of sight has dropped 9.5 * tan(27) = 4.8 m, and the camera stands 2.4 m up, so
// the screen's centre looks about 2.4 m under the car's origin.
constexpr float kCameraPitch = 27.0f;
// The garage's window is lower: the camera stands further back.
constexpr Vector3 kGarageCameraOffset{0.0f, 2.9f, -12.5f};
// The same sum gives 12.5 * tan(28) - 2.9 = 3.7 m under the car, so it sits higher on the screen
// than in the classic view. Change offset and pitch together, or the car slides behind the top bar
// or the lower panel.
constexpr float kGarageCameraPitch = 28.0f;

// What differs between the two screens. The heights are measured up from the bottom edge of the
// canvas; tabsY is the centre of the tab row, while the others are edges.
struct Layout {
    bool garage;
    const char* name;
    float windowBottom;  // the 3-D window reaches from the top bar down to here
    float tabsY;
    float pagesTop, pagesBottom;
    Vector2 tile;
};

// From the top: the window ends at 1210, the tabs take 1190 to 1090 and the pages 1070 to 300.
// Three rows of tiles need 8 + 3 * 235 + 2 * 12 = 737 of those 770 units.
constexpr Layout kClassic{false, "Shop", 1210.0f, 1140.0f, 1070.0f, 300.0f, {245.0f, 235.0f}};
// The stat rows go between the window and the tabs, at 1255 to 925, which is why the tabs sit
// lower and the tiles are flatter. Three rows need 8 + 3 * 150 + 2 * 12 = 482 of the page's 490
// units, so a taller tile would push the third row out of the page.
constexpr Layout kGarage{true, "Garage", 1270.0f, 860.0f, 790.0f, 300.0f, {245.0f, 150.0f}};

// Makes the rect, the label and its fitting in one step and returns the Text, so a caller can pass
// it on to Localize or keep it in a hud or tile field.
Text* Caption(GameObject* parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size,
              const std::string& text, int fontSize, bool bold = false) {
    return scene_ui::FitToRect(
        scene_ui::Label(Place(name, parent, anchor, pos, size), text, fontSize, bold), fontSize);
}

// A slider used as a gauge. Bars stacked on one rect ask for the track on the lowest one alone; a
// track on an upper bar would cover the bars beneath it.
Slider* Bar(GameObject* parent, const char* name, const char* fillSprite, float maxValue,
            bool track) {
    RectTransform* rt = Fill(name, parent);
    if (track) Picture(rt, "Other/ShopStatTrack");
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    // For display: the player must not be able to drag a statistic.
    slider->interactable = false;
    RectTransform* fill = RectTransform::Create("Fill", rt->gameObject());
    // The fill starts as a strip of no width on the left edge, at the full height of the bar; the
    // slider widens it from there.
    fill->SetAnchors({0, 0}, {0, 1});
    fill->SetSizeDelta({0, 0});
    Image* image = fill->gameObject()->AddComponent<Image>();
    image->sprite = fillSprite;
    // Taps pass through the fill to whatever lies behind it.
    image->raycastTarget = false;
    slider->SetFillRect(fill);
    slider->SetMaxValue(maxValue);
    return slider;
}

// The largest value of a statistic over the cars, so the bars share one scale.
template <class F>
float Largest(const std::vector<content::CarRecord>& cars, F stat) {
    // Starting at 1 keeps the scale above zero even with an empty list or with statistics that are
    // all zero.
    float top = 1.0f;
    for (const content::CarRecord& r : cars) top = std::max(top, stat(r.stats));
    // The 5% of headroom keeps the best car's bar just short of full. With values 3, 7 and 5 the
    // scale ends at 7.35, and the 7 fills about 95% of it.
    return top * 1.05f;
}

// ---- the 3-D side -------------------------------------------------------------

GameObject* ShowroomCamera(GameObject* parent, bool garage) {
    // The camera is a child of `parent` with a fixed local offset, so moving the parent moves the
    // view and keeps the framing. The garage passes an anchor that its tiles know as campos; the
    // classic screen passes the showroom itself.
    GameObject* cam = GameObject::Create("ShopCamera", parent);
    cam->transform()->SetLocalPosition(garage ? kGarageCameraOffset : kCameraOffset);
    cam->transform()->SetLocalEulerAngles({garage ? kGarageCameraPitch : kCameraPitch, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->farClipPlane = 400.0f;
    return cam;
}

void AddMesh(GameObject* go, std::shared_ptr<Mesh> mesh, Color color) {
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    // A new material for each call, so that colouring one floor or disc leaves the others alone
    // even where they use the same shared mesh.
    auto material = std::make_shared<Material>();
    material->SetColor(color);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
}

// ---- the screen ---------------------------------------------------------------

ShopUpgradeRow StatRow(GameObject* stats, const char* name, int title, float y, float maxValue,
                       UpgradePanel* panel, UpgradeKind kind) {
    // The row goes back by value, but its fields point at scene objects. Copies of it, in
    // SharedBars and in the UpgradePanel, therefore all drive the same bars and button.
    ShopUpgradeRow row;
    RectTransform* rt = Place(name, stats, {0.5f, 1.0f}, {0.0f, y}, {1040.0f, 96.0f});
    row.highlight = Picture(rt, "Other/ShopRow");
    Localize(Caption(rt->gameObject(), "Title", {0.0f, 0.5f}, {120.0f, 0.0f}, {220.0f, 80.0f}, "",
                     40, true),
             title);
    RectTransform* bars =
        Place("Bars", rt->gameObject(), {0.5f, 0.5f}, {-40.0f, 0.0f}, {480.0f, 40.0f});
    // Three bars on the same rect, the later ones drawn over the earlier. With current 3, next 4
    // and top 6, the current colour shows up to 3, the next colour from 3 to 4 and the top colour
    // from 4 to 6. Created in another order, the longest bar would hide the shorter ones.
    row.topBar = Bar(bars->gameObject(), "Top", "Other/ShopStatTop", maxValue, true);
    row.nextBar = Bar(bars->gameObject(), "Next", "Other/ShopStatNext", maxValue, false);
    row.currentBar = Bar(bars->gameObject(), "Current", "Other/ShopStatNow", maxValue, false);

    Button* button = scene_ui::SpriteButton("UpgradeButton", rt->gameObject(), {1.0f, 0.5f},
                                            {-150.0f, 0.0f}, {270.0f, 84.0f}, "Other/ShopBuy");
    row.button = button;
    GameObject* b = button->gameObject();
    row.face = b->GetComponent<Image>();
    // The dimming of a button that cannot sell darkens its face, under its price.
    RectTransform* overlay = Fill("Overlay", b);
    Picture(overlay, "Other/ShopDim", Color{1, 1, 1, 0.55f});
    row.overlay = overlay->gameObject();
    Picture(Place("Icon", b, {0.0f, 0.5f}, {40.0f, 0.0f}, {52.0f, 52.0f}), "Other/Cash");
    row.priceLabel =
        Caption(b, "Price", {0.5f, 0.5f}, {25.0f, 0.0f}, {170.0f, 70.0f}, "", 40, true);
    row.actionMarks = {Picture(Place("Mark0", b, {0.0f, 1.0f}, {14.0f, -14.0f}, {24.0f, 24.0f}),
                               "UI/Circle", Color{1, 1, 0.3f, 1})
                           ->gameObject(),
                       Picture(Place("Mark1", b, {1.0f, 1.0f}, {-14.0f, -14.0f}, {24.0f, 24.0f}),
                               "UI/Circle", Color{1, 1, 0.3f, 1})
                           ->gameObject()};
    // Made after the icon and the price so that it covers them when shown. Its two badges lie on
    // the same spot, so one of them at a time should be visible.
    RectTransform* maxPanel = Fill("MaxPanel", b);
    Picture(maxPanel, "Other/ShopBar");
    row.maxPanel = maxPanel->gameObject();
    row.maxReachedBadge = Localize(Caption(maxPanel->gameObject(), "MaxReached", {0.5f, 0.5f},
                                           {0, 0}, {240, 70}, "MAX", 40, true),
                                   garage_lines::kMax)
                              ->gameObject();
    row.availableLaterBadge = Localize(Caption(maxPanel->gameObject(), "AvailableLater",
                                               {0.5f, 0.5f}, {0, 0}, {240, 70}, "LATER", 40, true),
                                       garage_lines::kLater)
                                  ->gameObject();
    row.maxPanel->SetActive(false);

    // Without an upgrade panel the row still works as a gauge, but its button gets no handler and
    // no ad gate. The handlers keep `panel` as a plain pointer, so it has to live as long as these
    // rows.
    if (panel) {
        const int shop = 1;
        switch (kind) {
            case UpgradeKind::Engine:
                button->onClick.AddListener(
                    "UpgradePanel.HandleEventClickEngineUpgrade",
                    [panel] { panel->HandleEventClickEngineUpgrade(1); }, shop);
                break;
            case UpgradeKind::SpeedOfGear:
                button->onClick.AddListener(
                    "UpgradePanel.HandleEventClickSpeedOfGearUpgrade",
                    [panel] { panel->HandleEventClickSpeedOfGearUpgrade(1); }, shop);
                break;
            // Nitro is the default case: a new UpgradeKind without a case of its own would end up
            // buying nitro.
            default:
                button->onClick.AddListener(
                    "UpgradePanel.HandleEventClickNitroUpgrade",
                    [panel] { panel->HandleEventClickNitroUpgrade(1); }, shop);
                break;
        }
        // This button is not always an ad button, so its gate is given a question to put to the
        // panel instead of an answer fixed at build time. The other gates in the shop set no such
        // question.
        b->AddComponent<RewardedAdGate>()->asksForAd = [panel, kind] {
            return panel->OffersAd(kind);
        };
    }
    return row;
}

void TopBar(ShopHUD* hud, GameObject* root) {
    // Across the whole screen, however wide: its buttons keep to its ends and middle.
    RectTransform* bar =
        Place("TopBar", root, {0.5f, 1.0f}, {0.0f, -kTopBarHeight / 2}, {0.0f, kTopBarHeight});
    // With the anchors at both ends the width becomes an addition to the parent's width, so the 0
    // given to Place means exactly as wide as the screen. The background in BuildScreen is
    // stretched in the same way.
    bar->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    Picture(bar, "Other/ShopBar");
    Button* close =
        LocalizedButton("CloseButton", bar->gameObject(), {0.0f, 0.5f}, {110.0f, 0.0f},
                        {170.0f, 110.0f}, "Other/ShopClose", garage_lines::kBack, 40, true);
    close->onClick.AddListener("ShopHUD.ShopPanelCloserHandleEvent",
                               [hud] { hud->ShopPanelCloserHandleEvent(); });

    Button* watch = scene_ui::SpriteButton("WatchAdsButton", bar->gameObject(), {0.5f, 0.5f},
                                           {20.0f, 0.0f}, {280.0f, 110.0f}, "Other/ShopAdButton");
    watch->onClick.AddListener("ShopHUD.WatchAdHandleEvent", [hud] { hud->WatchAdHandleEvent(); });
    // Goes on the button's own object, next to the Button whose taps lead to an ad.
    watch->gameObject()->AddComponent<RewardedAdGate>();
    Picture(Place("Icon", watch->gameObject(), {0.0f, 0.5f}, {60.0f, 0.0f}, {80.0f, 80.0f}),
            "Other/Ads");
    hud->watchAdsButton = watch->gameObject()->GetComponent<Image>();
    hud->watchAdGainCashText = Caption(watch->gameObject(), "Amount", {0.5f, 0.5f}, {40.0f, 0.0f},
                                       {170.0f, 80.0f}, "+100", 48, true);

    RectTransform* coins =
        Place("Coins", bar->gameObject(), {1.0f, 0.5f}, {-180.0f, 0.0f}, {320.0f, 110.0f});
    Picture(Place("Icon", coins->gameObject(), {0.0f, 0.5f}, {45.0f, 0.0f}, {80.0f, 80.0f}),
            "Other/Cash");
    hud->cashText = Caption(coins->gameObject(), "Text", {0.5f, 0.5f}, {40.0f, 0.0f},
                            {220.0f, 90.0f}, "0", 56, true);
}

void Tabs(ShopHUD* hud, GameObject* root, float y) {
    // Collected by category first, because the hud keeps its tabs in three separate fields and not
    // in an array.
    Image* tabs[3] = {};
    for (int c = 0; c < 3; ++c) {
        // Centres at -345, 0 and 345 with a width of 320 leave gaps of 25 units between the tabs.
        Button* tab =
            scene_ui::SpriteButton(kTabNames[c], root, {0.5f, 0.0f}, {-345.0f + 345.0f * c, y},
                                   {320.0f, 100.0f}, "Other/ShopTab");
        // The caption is dark because the tab behind it is a white sprite that takes its colour
        // from its Image.
        Localize(scene_ui::FitToRect(scene_ui::Label(Fill("Caption", tab->gameObject()), "", 44,
                                                     true, TextAnchor::MiddleCenter),
                                     44),
                 garage_lines::kTabs[c])
            ->color = Color{0.08f, 0.1f, 0.16f, 1.0f};
        // `c` is captured by value; by reference the handlers would read a loop variable that no
        // longer exists.
        tab->onClick.AddListener(
            "ShopHUD.SelectCategory", [hud, c] { hud->TabHandleEvent(c); }, c);
        tabs[c] = tab->gameObject()->GetComponent<Image>();
    }
    hud->rareButton = tabs[0];
    hud->epicButton = tabs[1];
    hud->uniqButton = tabs[2];
}

// A claim button of the bottom row; `group` becomes its parent object.
Button* ClaimButton(GameObject* parent, const char* name, int caption, const char* sprite) {
    // The garage's random purchase, claim and watch buttons all use this same rect, so no more
    // than one of their groups should be active at a time.
    return LocalizedButton(name, parent, {0.5f, 0.0f}, {0.0f, kBottomY}, {640.0f, 130.0f}, sprite,
                           caption, 52, true);
}

// The random purchase on `parent`, whose bottom edge is `parentBottom` above the screen's.
void RandomBuy(ShopHUD* hud, GameObject* parent, float parentBottom) {
    // Subtracting the parent's bottom edge puts the button at kBottomY on the screen whatever it
    // hangs from. The garage passes 0 for a full-screen parent; the classic page starts at 300, so
    // there the offset is kBottomY - 300.
    Button* buy =
        scene_ui::SpriteButton("RandomBuyButton", parent, {0.5f, 0.0f},
                               {0.0f, kBottomY - parentBottom}, {640.0f, 130.0f}, "Other/ShopBuy");
    buy->onClick.AddListener("ShopHUD.RandomItemUnlocker", [hud] { hud->RandomItemUnlocker(); });
    Localize(Caption(buy->gameObject(), "Caption", {0.0f, 0.5f}, {200.0f, 0.0f}, {330.0f, 100.0f},
                     "RANDOM CAR", 46, true),
             garage_lines::kRandomCar);
    Picture(Place("Icon", buy->gameObject(), {1.0f, 0.5f}, {-220.0f, 0.0f}, {70.0f, 70.0f}),
            "Other/Cash");
    hud->rareCostText = Caption(buy->gameObject(), "Price", {1.0f, 0.5f}, {-105.0f, 0.0f},
                                {150.0f, 90.0f}, "1000", 46, true);
    hud->rareRandomBuyButton = buy->gameObject()->GetComponent<Image>();
}

// The garage's stat rows: every tile shows its car on the same bars.
struct SharedBars {
    // Copies of the rows that StatRow returned, so the pointers in here lead to the same bars the
    // upgrade panel holds.
    ShopUpgradeRow speed, gear, nitro;
};

// What the tiles of one screen have in common. It refers to locals of BuildScreen, so it is valid
// during the build alone: handlers must capture the pointers they need out of it, never the
// context.
struct TileContext {
    ShopHUD* hud;
    const Layout& layout;
    GameObject* showroom;
    Transform* campos;
    // Null on the classic screen, whose tiles then leave their bar fields unset.
    const SharedBars* bars;  // garage only
};

// Where grid slot `slot` of a page's list lies, four tiles a row from the top.
Vector2 TilePosition(const Layout& L, int slot) {
    // The pitch is 255 across and the tile's height plus 12 down. Garage slot 5 is column 1, row
    // 1: x = -382.5 + 255 = -127.5 and y = -75 - 8 - 162 = -245, measured to the tile's centre
    // from the top of the list.
    const int column = slot % 4, row = slot / 4;
    return {-382.5f + 255.0f * column, -L.tile.y / 2 - 8.0f - (L.tile.y + 12.0f) * row};
}

// A classic car's turning platform in the showroom with the car's model on
// it, hidden: the classic layout shows one model at a time.
GameObject* ClassicPlatform(GameObject* showroom, const content::CarRecord& record, int car,
                            ShopDisplayCar& model) {
    // The holder turns, and the disc and the car are its children, so they turn together and are
    // hidden or shown together.
    GameObject* holder = GameObject::Create("Platform" + std::to_string(car), showroom);
    holder->transform()->SetLocalEulerAngles({0.0f, 215.0f, 0.0f});
    auto* rotater = holder->AddComponent<ShopPlatformRotater>();
    rotater->axis = {0.0f, 1.0f, 0.0f};
    GameObject* disc = GameObject::Create("Disc", holder);
    disc->transform()->SetLocalPosition({0.0f, -0.1f, 0.0f});
    AddMesh(disc, Mesh::SharedCylinder(3.0f, 0.2f, 40), Color{0.3f, 0.32f, 0.38f, 1.0f});
    // `model` is an out parameter: the caller needs the body's material and renderer as well as
    // the holder that is returned.
    model = BuildShopDisplayCar(holder, record, car);
    holder->SetActive(false);
    return holder;
}

// Builds one car's tile and its 3-D model and ties both to a ShopItem. `slot` is the place on the
// category's page, while `bay` counts through all pages, so cars of different categories never
// share a garage floor.
ShopItem* Tile(const TileContext& ctx, GameObject* list, const content::CarRecord& record, int car,
               int category, int slot, int bay) {
    const Layout& L = ctx.layout;
    RectTransform* rt =
        Place("Car" + std::to_string(car), list, {0.5f, 1.0f}, TilePosition(L, slot), L.tile);
    // The frame lies on the same object as the Button, so the whole tile takes the tap.
    Image* frame = rt->gameObject()->AddComponent<Image>();
    frame->sprite = "Other/ShopTile";
    frame->type = Image::Type::Sliced;
    auto* item = rt->gameObject()->AddComponent<ShopItem>();
    item->hud = ctx.hud;
    item->garageLayout = L.garage;
    item->index = car;
    item->categoryIndex = category;
    item->border = frame;
    item->vehicle = record.stats;
    Button* button = rt->gameObject()->AddComponent<Button>();
    // The handler's `item` sits on the same object as the button and so lives as long as it does.
    button->onClick.AddListener(
        "ShopItem.SelectTheItem", [item] { item->Pressed(); }, car);
    item->btnItem = button;

    // Inside the frame: a dark plate, the car's picture, its number.
    RectTransform* plate = Place("Plate", rt->gameObject(), {0.5f, 0.5f}, {0, 0},
                                 {L.tile.x - 14.0f, L.tile.y - 14.0f});
    Picture(plate, "Other/ShopPanel")->type = Image::Type::Sliced;
    // The picture is 2:1; it keeps inside the plate with a margin.
    const float iconW = std::min(L.tile.y * 1.1f, L.tile.x - 40.0f);
    // Classic: min(235 * 1.1, 245 - 40) = 205, so the picture is 205 x 102.5. Garage: min(150 *
    // 1.1, 205) = 165, so 165 x 82.5. The width limits the first, the height the second.
    item->itemIcon =
        Picture(Place("Icon", rt->gameObject(), {0.5f, 0.5f}, {0.0f, 8.0f}, {iconW, iconW / 2}),
                "BossSprites/Boss" + std::to_string(car));
    if (L.garage)
        item->GearCounttext = Caption(rt->gameObject(), "GearCount", {0.0f, 0.0f}, {40.0f, 26.0f},
                                      {60.0f, 40.0f}, "5", 30, true);

    // From here the fields depend on category and layout. A rare car gets none of these, so code
    // that uses a ShopItem has to expect level, Lock, Reward and the counters to be unset.
    if (category == shop_rules::kEpic) {
        item->level =
            Caption(rt->gameObject(), "Level", {1.0f, 0.0f}, {-45.0f, 26.0f}, {80.0f, 40.0f},
                    std::string(shop_rules::EpicLevelLabel(car)), 30, true);
        RectTransform* lock =
            Place("Lock", rt->gameObject(), {1.0f, 1.0f}, {-32.0f, -32.0f}, {48.0f, 48.0f});
        Picture(lock, "Other/ShopLock");
        item->Lock = lock->gameObject();
        // The garage tile carries a claim button of its own; the classic tile has just a badge,
        // which is a picture without a handler. Both start hidden.
        if (L.garage) {
            Button* claim = LocalizedButton("Reward", rt->gameObject(), {0.5f, 0.0f}, {0.0f, 24.0f},
                                            {150.0f, 44.0f}, "Other/ShopAdButton",
                                            garage_lines::kClaim, 28, true);
            claim->onClick.AddListener(
                "ShopItem.WatchReward", [item] { item->WatchReward(); }, car);
            claim->gameObject()->AddComponent<RewardedAdGate>();
            item->Reward = claim->gameObject();
            item->Reward->SetActive(false);
        } else {
            RectTransform* badge =
                Place("RewardBadge", rt->gameObject(), {0.0f, 1.0f}, {36.0f, -32.0f}, {56, 56});
            Picture(badge, "Other/Ads");
            item->rewardBadge = badge->gameObject();
            item->rewardBadge->SetActive(false);
        }
    } else if (category == shop_rules::kUnique) {
        // One counter, kept in a different field for each layout: rewardedcount in the garage,
        // UniqText on the classic screen. The other field stays unset.
        Text* count = Caption(rt->gameObject(), "Count", {1.0f, 0.0f}, {-45.0f, 26.0f},
                              {80.0f, 40.0f}, "0", 30, true);
        Picture(Place("AdIcon", rt->gameObject(), {1.0f, 0.0f}, {-95.0f, 26.0f}, {36, 36}),
                "Other/Ads");
        (L.garage ? item->rewardedcount : item->UniqText) = count;
        if (L.garage) {
            Button* watch = LocalizedButton("UniqButton", rt->gameObject(), {0.5f, 1.0f},
                                            {0.0f, -26.0f}, {150.0f, 44.0f}, "Other/ShopAdButton",
                                            garage_lines::kWatch, 28, true);
            // A local copy of the pointer, so that the lambda captures the hud and not `ctx`,
            // which is gone once the screen is built.
            ShopHUD* hud = ctx.hud;
            // The same hud handler as the Watch button of the claim row. It is not told which
            // car's tile was pressed.
            watch->onClick.AddListener(
                "ShopItem.NewwatchUniq", [hud] { hud->UniqRewardHandleEvent(); }, car);
            watch->gameObject()->AddComponent<RewardedAdGate>();
            item->UniqButton = watch->gameObject();
            item->UniqButton->SetActive(false);
        }
    }

    // The car's model: on its own turning platform (classic), in its bay (garage).
    GameObject* holder = nullptr;
    ShopDisplayCar model;
    if (L.garage) {
        holder = GameObject::Create("Bay" + std::to_string(car), ctx.showroom);
        // The garage keeps its cars visible, one above another: bay 4 stands at 4 * 6 = 24 m. The
        // tiles share campos, so the view can go from car to car by moving that one anchor.
        holder->transform()->SetLocalPosition({0.0f, kBayHeight * static_cast<float>(bay), 0.0f});
        holder->transform()->SetLocalEulerAngles({0.0f, 215.0f, 0.0f});
        GameObject* floor = GameObject::Create("Floor", holder);
        floor->transform()->SetLocalPosition({0.0f, -0.1f, 0.0f});
        AddMesh(floor, Mesh::SharedCylinder(3.2f, 0.2f, 40), Color{0.24f, 0.26f, 0.32f, 1.0f});
        item->campos = ctx.campos;
        // Each garage tile gets the same nine bars, so they can show one car at a time and the
        // tile that wrote last wins.
        if (const SharedBars* b = ctx.bars) {
            item->SpeedBar = b->speed.currentBar;
            item->SpeedNextFill = b->speed.nextBar;
            item->SpeedMaxFill = b->speed.topBar;
            item->GearBar = b->gear.currentBar;
            item->GearNextFill = b->gear.nextBar;
            item->GearMaxFill = b->gear.topBar;
            item->Nitro = b->nitro.currentBar;
            item->NitroNextFill = b->nitro.nextBar;
            item->NitroMaxFill = b->nitro.topBar;
        }
        model = BuildShopDisplayCar(holder, record, car);
    } else {
        holder = ClassicPlatform(ctx.showroom, record, car, model);
    }
    // carMesh is the holder, not the bare model, so switching it also switches the floor or
    // platform under the car.
    item->carMesh = holder;
    item->carMat = model.body;
    item->carMeshRenderer = model.bodyRenderer;
    return item;
}

// The car-29 tile of the classic layout, in the grid slot its ShopItem would take.
UnicControl* UnicTile(const TileContext& ctx, GameObject* list, const content::CarRecord& record,
                      int slot) {
    // This car gets a UnicControl in place of a ShopItem, but its model stands on the same kind of
    // platform as the other classic cars.
    ShopDisplayCar model;
    GameObject* holder = ClassicPlatform(ctx.showroom, record, UnicControl::kCar, model);
    return BuildUnicControlTile(list, ctx.hud, TilePosition(ctx.layout, slot), ctx.layout.tile,
                                {holder, model.bodyRenderer});
}

// Builds one complete screen with its showroom. The order matters: the stat rows come before the
// tiles that point at their bars, and the pages before the random purchase, which hangs from one
// of them on the classic screen. `panel` and `play` may be null.
ShopHUD* BuildScreen(GameObject* canvas, const Layout& L,
                     const std::vector<content::CarRecord>& cars, UpgradePanel* panel,
                     PlayArea* play, GameObject* raceCamera, Canvas* mainCanvas) {
    RectTransform* rootRt = Fill(L.name, canvas);
    GameObject* root = rootRt->gameObject();
    auto* hud = root->AddComponent<ShopHUD>();
    hud->garageLayout = L.garage;
    hud->CamActivation = raceCamera;
    hud->mainCanvas = mainCanvas;

    // The lower part hides the race behind the shop; the window above shows the showroom.
    RectTransform* back =
        Place("Background", root, {0.5f, 0.0f}, {0.0f, L.windowBottom / 2}, {0.0f, L.windowBottom});
    back->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    Picture(back, "Other/ShopBar");
    back->gameObject()->GetComponent<Image>()->raycastTarget = true;  // taps stop at the shop

    // Created without a parent, so hiding the shop's root does not hide it. The hud gets a pointer
    // to it so that the two can be switched together.
    GameObject* showroom = GameObject::Create(L.garage ? "GarageShowroom" : "ShopShowroom");
    showroom->transform()->SetPosition(L.garage ? kGarageShowroom : kClassicShowroom);
    hud->showroom = showroom;
    Transform* campos = nullptr;
    if (L.garage) {
        // An anchor between showroom and camera, so that moving the view leaves the cars where
        // they are.
        GameObject* anchor = GameObject::Create("CameraAnchor", showroom);
        campos = anchor->transform();
        ShowroomCamera(anchor, true);
    } else {
        ShowroomCamera(showroom, false);
        // Three emitters at x = -2, 0 and 2, each throwing 60 particles at once in its own hue.
        // They neither loop nor start by themselves; they wait for someone to play them. The
        // garage has none, so its confettis list stays empty.
        for (int i = 0; i < 3; ++i) {
            GameObject* c = GameObject::Create("Confetti" + std::to_string(i), showroom);
            c->transform()->SetLocalPosition({-2.0f + 2.0f * i, 3.0f, 0.0f});
            auto* ps = c->AddComponent<ParticleSystem>();
            ps->main.playOnAwake = false;
            ps->main.looping = false;
            ps->main.startLifetime = 1.5f;
            ps->main.startSpeed = 4.0f;
            ps->main.startSize = 0.15f;
            ps->main.startColor = Color::HSVToRGB(0.15f * i, 0.8f, 1.0f);
            ps->emission.bursts.push_back({0.0f, 60});
            hud->confettis.push_back(ps);
        }
    }

    TopBar(hud, root);
    Tabs(hud, root, L.tabsY);

    // The stat rows (garage): their bars are the tiles' bars and the upgrade panel's rows.
    SharedBars bars;
    // On the classic screen `bars` stays unfilled and is not handed to the tiles.
    if (L.garage) {
        RectTransform* stats = Place("Stats", root, {0.5f, 0.0f}, {0.0f, 1090.0f}, {1080, 330});
        const float speedMax = Largest(cars, [](const content::CarStats& s) { return s.TopSpeed; });
        const float gearMax =
            Largest(cars, [](const content::CarStats& s) { return s.MaxSpeedOfGear; });
        const float nitroMax =
            Largest(cars, [](const content::CarStats& s) { return s.TopNitroTime; });
        bars.speed = StatRow(stats->gameObject(), "SpeedRow", garage_lines::kSpeed, -55.0f,
                             speedMax, panel, UpgradeKind::Engine);
        bars.gear = StatRow(stats->gameObject(), "GearRow", garage_lines::kGear, -165.0f, gearMax,
                            panel, UpgradeKind::SpeedOfGear);
        bars.nitro = StatRow(stats->gameObject(), "NitroRow", garage_lines::kNitro, -275.0f,
                             nitroMax, panel, UpgradeKind::Nitro);
        // The panel works on the very rows the tiles write to, so both always refer to the same
        // bars. The classic screen leaves these fields alone.
        if (panel) {
            panel->MaxSpeed = bars.speed;
            panel->SpeedOfGear = bars.gear;
            panel->NitroTime = bars.nitro;
        }
    }

    // The pages and their tiles.
    RectTransform* pages =
        Place("Pages", root, {0.5f, 0.0f}, {0.0f, (L.pagesTop + L.pagesBottom) / 2},
              {1080.0f, L.pagesTop - L.pagesBottom});
    GameObject* pageObjects[3] = {};
    for (int c = 0; c < 3; ++c) {
        RectTransform* page = Fill(kPageNames[c], pages->gameObject());
        // The tiles hang from the list and not from the page, so the list can move while the
        // classic random purchase button, a child of the page, stays in place.
        RectTransform* list = Fill("List", page->gameObject());
        pageObjects[c] = page->gameObject();
        hud->tileList[c] = list;
        hud->tileListY[c] = 0.0f;
    }
    hud->rarePanel = pageObjects[0];
    hud->epicPanel = pageObjects[1];
    hud->uniqPanel = pageObjects[2];

    TileContext ctx{hud, L, showroom, campos, L.garage ? &bars : nullptr};
    // The next free place on each page. It goes up when a tile is made, so the pages fill without
    // gaps although the categories may be mixed in the car list.
    int slots[3] = {0, 0, 0};
    int bay = 0;
    // Stops at the special car or at the end of the list, whichever comes first. The special car
    // therefore takes the last slot of the unique page, and hiding its tile leaves no hole between
    // the others.
    for (int car = 0; car <= shop_rules::kSpecialCar && car < static_cast<int>(cars.size());
         ++car) {
        // The special car sits on the unique page, hidden until its offer shows it.
        const int c =
            car == shop_rules::kSpecialCar ? shop_rules::kUnique : shop_rules::CategoryOf(car);
        // A car without a category gets no tile and uses up no slot.
        if (c < 0) continue;
        GameObject* list = hud->tileList[c]->gameObject();
        // The `continue` keeps this car out of shopItems. Positions in that list are thus not car
        // numbers: on the classic screen the cars after this one sit at least one place earlier.
        // Use ShopItem::index or TileOf to find a car.
        if (!L.garage && car == UnicControl::kCar) {
            hud->unicControl = UnicTile(ctx, list, cars[car], slots[c]++);
            ++bay;
            continue;
        }
        ShopItem* item = Tile(ctx, list, cars[car], car, c, slots[c]++, bay++);
        // Hidden but still added to shopItems, because LinkSpecialCarTiles looks it up there
        // through the hud.
        if (car == shop_rules::kSpecialCar) item->gameObject()->SetActive(false);
        hud->shopItems.push_back(item);
    }

    // The claim row.
    if (L.garage) {
        // Each button of the garage's claim row has a full-screen group around it, and the hud
        // gets the group, so switching the group switches everything on the button.
        RectTransform* buy = Fill("ShopButton", root);
        RandomBuy(hud, buy->gameObject(), 0.0f);
        hud->ShopButton = buy->gameObject();
        RectTransform* epic = Fill("EpicRewardButton", root);
        Button* claim =
            ClaimButton(epic->gameObject(), "Claim", garage_lines::kClaimCar, "Other/ShopAdButton");
        claim->onClick.AddListener("ShopHUD.EpicRewardHandleEvent",
                                   [hud] { hud->EpicRewardHandleEvent(); });
        claim->gameObject()->AddComponent<RewardedAdGate>();
        hud->EpicRewardButton = epic->gameObject();
        RectTransform* uniq = Fill("UniqRewardButton", root);
        Button* watch =
            ClaimButton(uniq->gameObject(), "Watch", garage_lines::kWatchAd, "Other/ShopAdButton");
        watch->onClick.AddListener("ShopHUD.UniqRewardHandleEvent",
                                   [hud] { hud->UniqRewardHandleEvent(); });
        watch->gameObject()->AddComponent<RewardedAdGate>();
        hud->UniqRewardButton = uniq->gameObject();
    } else {
        // Hanging from the rare page, the button appears and disappears with that tab.
        RandomBuy(hud, hud->rarePanel, L.pagesBottom);
    }

    // Each layout fills its own fields of PlayArea, so building the second screen does not
    // overwrite the first. Without a PlayArea the screen is still built, but the race has no link
    // to it.
    if (play) {
        if (L.garage) {
            play->Garage = root;
            play->garageView.Set(hud);
        } else {
            play->shopObject = root;
            play->ShopforBalance = root;
            play->shopView.Set(hud);
        }
    }
    // Done last, and for both objects, since neither is a child of the other.
    showroom->SetActive(false);
    root->SetActive(false);
    return hud;
}

// The special car's offers show car 33's hidden tiles once the car is won.
void LinkSpecialCarTiles(ShopHUD* classic, ShopHUD* garage) {
    // Gives null when the car list ended before the special car; the offers then get null for that
    // shop's tile.
    auto tileObject = [](ShopHUD* hud) -> GameObject* {
        ShopItem* tile = hud ? hud->TileOf(shop_rules::kSpecialCar) : nullptr;
        return tile ? tile->gameObject() : nullptr;
    };
    GameObject* onOld = tileObject(classic);
    GameObject* onNew = tileObject(garage);
    // Found by path: the components wake after the scene is built.
    GameObject* popup = GameObject::Find("Canvas/SpecialCarPopup");
    // Either offer may be missing from the scene; the other is still linked.
    if (auto* offer = popup ? popup->GetComponent<SpecialNewCar>() : nullptr) {
        offer->ItemOnOldShop = onOld;
        offer->ItemOnShop = onNew;
    }
    GameObject* group = GameObject::Find("/SpecialCar");
    if (auto* special = group ? group->GetComponent<SpecialCar>() : nullptr) {
        special->ItemOnOldShop = onOld;
        special->ItemOnShop = onNew;
    }
}

}  // namespace

// Needs the race canvas with its PlayArea already built, and the special car's popup and group as
// well, since nothing here looks for them a second time.
void BuildShopUi(GameObject* canvas) {
    RegisterSpriteRecipes(kRecipes);
    auto level = Resources::Load<content::LevelAssetCreate>(RaceContent::kLevelDataPath);
    // Without car records there is nothing to show: no shop canvas is made, and PlayArea's shop
    // fields stay as they were.
    if (!level || level->playerPrefabs.empty()) {
        Log::Error("SCENE", "car shop: no player cars in {}", RaceContent::kLevelDataPath);
        return;
    }
    // Each lookup depends on the one before and passes null along, so a canvas without PlayArea or
    // UpgradePanel still gets its shop, only without those links.
    Transform* start = canvas->transform()->Find("PlayArea");
    PlayArea* play = start ? start->GetComponent<PlayArea>() : nullptr;
    Transform* tiles = start ? start->Find("UpgradePanel") : nullptr;
    UpgradePanel* panel = tiles ? tiles->GetComponent<UpgradePanel>() : nullptr;
    GameObject* raceCamera = GameObject::Find("Main Camera");
    if (play) play->CamActivation = raceCamera;
    // The debug panel's switch reloads the scene with every car open.
    if (DebugOptions::OpenAllCarFlag) ShopItem::OpenAllCar = true;
    // Its own canvas over the race's, which the open shop hides.
    Canvas* shopCanvas = Canvas::Create("ShopCanvas", kShopSortingOrder);
    scene_ui::AddScaler(shopCanvas);
    Canvas* mainCanvas = canvas->GetComponent<Canvas>();
    // Both layouts are always built, on the same canvas and from the same records. Nothing here
    // decides which one the player gets to see.
    ShopHUD* classic = BuildScreen(shopCanvas->gameObject(), kClassic, level->playerPrefabs, panel,
                                   play, raceCamera, mainCanvas);
    ShopHUD* garage = BuildScreen(shopCanvas->gameObject(), kGarage, level->playerPrefabs, panel,
                                  play, raceCamera, mainCanvas);
    // Has to follow both BuildScreen calls, because the offers need the special car's tile from
    // each screen.
    LinkSpecialCarTiles(classic, garage);
}
