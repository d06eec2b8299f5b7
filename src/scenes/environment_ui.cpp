/*
 * Builds the choice of environments: an entry on the start screen, a full-canvas screen with ten
 * tiles, a small offer card, and two objects for the snow trail and a special sky. The tiles, the
 * card and the special sky share the camera's one Skybox pointer, so BuildEnvironmentUi checks it,
 * and the start screen, before creating anything. The order matters: the entry's ModeControl comes
 * first because BuildScreen fills in its winter fields, and the screen root that BuildScreen
 * returns is then given to both the entry and the card.
 */
#include "scenes/environment_ui.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/skybox.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "garage/car33_sky.h"
#include "garage/environment_popup.h"
#include "garage/mode_control.h"
#include "garage/mode_item.h"
#include "garage/mode_wrapper_control.h"
#include "garage/snow_trail_activation.h"
#include "presentation/localization/garage_lines.h"
#include "scenes/localized_ui.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"

using namespace engine;

namespace {

using scene_ui::Fill;
using scene_ui::Place;

// Only the flat shapes under Environment/ are made here; names under Country/, UI/, Other/ and
// Chrismas/ have no recipe in this table.
constexpr SpriteRecipe kRecipes[] = {
    {"Environment/Screen", "flat:rounded:#1B2631"}, {"Environment/Popup", "flat:rounded:#21303F"},
    {"Environment/Watch", "flat:rounded:#27AE60"},  {"Environment/Close", "flat:circle:#F4F6F7"},
    {"Environment/Badge", "flat:circle:#17202A"},   {"Environment/Caption", "flat:rect:#000000"},
    {"Environment/Notice", "flat:rounded:#922B21"},
};

// Three columns of environment pictures (512 x 320 art) with room for the caption.
constexpr Vector2 kCell{320.0f, 236.0f};
// Three cells and two gaps come to 3 * 320 + 2 * 20 = 1000 units, which leaves 10 on each side of
// the 1020 wide panel.
constexpr Vector2 kSpacing{20.0f, 24.0f};
constexpr float kPanelRestY = -60.0f;  // the grid's centre below the canvas centre

// Gives null when the path is not found, which the callers use both for a required object and for
// an optional one.
GameObject* Child(GameObject* parent, const char* path) {
    Transform* t = parent->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// One tile: its picture is the button; the badges sit in its top-right corner.
ModeItem* BuildTile(GameObject* parent, int index, Skybox* sky, Vector2 size = kCell) {
    // The index alone decides the object name, the picture, the caption and what ModeItem stands
    // for, so it must be valid for kEnvironmentNames. Indices 0 to 9 are used.
    RectTransform* rt = Place("Mode" + std::to_string(index), parent, {0.5f, 0.5f}, {0, 0}, size);
    GameObject* go = rt->gameObject();
    go->AddComponent<Image>()->sprite = "Country/" + std::to_string(index);
    // No listener is added at this point; the ModeItem is put on the same object as the Button.
    go->AddComponent<Button>();
    RectTransform* strip = Place("Caption", go, {0.5f, 0}, {0, 28}, {size.x, 56});
    scene_ui::Picture(strip, "Environment/Caption", Color(0, 0, 0, 0.55f));
    LocalizedLabel(Fill("Text", strip->gameObject()), garage_lines::kEnvironmentNames[index], 34,
                   true);

    auto* item = go->AddComponent<ModeItem>();
    item->index = index;
    item->skybox = sky;
    // The lock and the green circle share one spot, 6 units in from the corner. Both are left
    // active, and ModeItem gets both so that it can show the one that applies.
    RectTransform* lock = Place("Lock", go, {1, 1}, {-40, -40}, {68, 68});
    scene_ui::Picture(lock, "Environment/Badge", Color(0.09f, 0.13f, 0.16f, 0.85f));
    scene_ui::Picture(Place("Icon", lock->gameObject(), {0.5f, 0.5f}, {0, 0}, {40, 40}), "UI/Lock");
    // A child of the lock, so it disappears together with it. It stands to the left, ending 6
    // units before the lock's edge.
    scene_ui::Picture(Place("Ad", lock->gameObject(), {0, 0.5f}, {-34, 0}, {56, 56}), "Other/Ads");
    item->lockBadge = lock->gameObject();
    RectTransform* open = Place("Unlocked", go, {1, 1}, {-40, -40}, {68, 68});
    scene_ui::Picture(open, "Other/Drag_Mode_UI_Green_Circle");
    item->unlockBadge = open->gameObject();
    // Placed in the opposite corner, so it can be shown along with the lock or the green circle.
    RectTransform* revise = Place("Revised", go, {0, 1}, {60, -30}, {110, 44});
    scene_ui::Picture(revise, "Environment/Notice");
    LocalizedLabel(Fill("Text", revise->gameObject()), garage_lines::kNewBadge, 28, true);
    item->reviseBadge = revise->gameObject();
    revise->gameObject()->SetActive(false);
    return item;
}

// Builds the screen, fills both its own ModeWrapperControl and the winter fields of the entry, and
// returns the root, hidden.
GameObject* BuildScreen(GameObject* canvas, ModeControl* entry, Skybox* sky) {
    RectTransform* root = Fill("EnvironmentScreen", canvas);
    root->gameObject()->AddComponent<Image>()->color = Color(0.02f, 0.03f, 0.05f, 0.82f);
    auto* wrapper = root->gameObject()->AddComponent<ModeWrapperControl>();
    wrapper->Wrapper = root->gameObject();

    // 3 * 236 + 2 * 24 = 756, and the panel adds 40 for a height of 796. Centred at -60 it reaches
    // down to -458, while the winter tile begins at -500, so taller cells would soon run into it.
    const float gridHeight = 3 * kCell.y + 2 * kSpacing.y;
    RectTransform* panel =
        Place("Panel", root->gameObject(), {0.5f, 0.5f}, {0, kPanelRestY}, {1020, gridHeight + 40});
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = kCell;
    grid->spacing = kSpacing;
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->childAlignment = TextAnchor::MiddleCenter;
    wrapper->PanelControl = grid;
    wrapper->Panel = panel->gameObject();
    // The tiles are all created at the centre and the grid spreads them out. They are added in
    // index order, so a position in ModeItems equals the tile's index, and the winter tile follows
    // as number 9.
    for (int i = 0; i < 9; ++i)
        wrapper->ModeItems.push_back(BuildTile(panel->gameObject(), i, sky));
    // Above the grid where it slides to as well.
    LocalizedLabel(Place("Title", root->gameObject(), {0.5f, 0.5f}, {0, 530}, {900, 90}),
                   garage_lines::kEnvironments, 64, true);

    // The winter tile under the grid, wider, with its decoration and effects.
    RectTransform* winterRoot =
        Place("Winter", root->gameObject(), {0.5f, 0.5f}, {0, -620}, {680, 240});
    // Has a root of its own outside the grid, so it takes up no cell and can be hidden without
    // moving the other tiles.
    ModeItem* winter = BuildTile(winterRoot->gameObject(), 9, sky, {680, 240});
    wrapper->ModeItems.push_back(winter);
    wrapper->ChrismasObject = winterRoot->gameObject();
    RectTransform* shine = Fill("Shine", winterRoot->gameObject());
    // Added after the tile and therefore drawn over it; the low alpha keeps the picture visible
    // underneath.
    scene_ui::Picture(shine, "UI/Ring", Color(1, 1, 1, 0.35f));
    RectTransform* dissolve =
        Place("Decoration", winter->gameObject(), {0, 1}, {60, -60}, {90, 90});
    scene_ui::Picture(dissolve, "Chrismas/ChrismasIcon");
    // The decoration fills two fields of the entry, so hiding it through one also affects the
    // other.
    entry->Chrismas = dissolve->gameObject();
    entry->dissolveEffect = dissolve->gameObject();
    entry->shineEffect = shine->gameObject();
    entry->chrismasFrame = winter->gameObject()->GetComponent<Image>();
    winterRoot->gameObject()->SetActive(false);  // shown while the winter event is on

    Button* close = scene_ui::SpriteButton("Nothanks", root->gameObject(), {1, 1}, {-100, -330},
                                           {120, 120}, "Environment/Close", "X", 64);
    close->GetComponentInChildren<Text>()->color = Color::black();
    // The wrapper receives the Button itself and no listener is added here, unlike the close
    // button of the offer card.
    wrapper->Nothanks = close;
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

// A card on the start screen between the level strip and the controls, not a
// screen over it: the race can still be started (which declines the offer), and
// it leaves with the start screen.
void BuildPopup(GameObject* startScreen, GameObject* screen, Skybox* sky,
                std::initializer_list<GameObject*> icons) {
    // The logic has its own object, which stays active while the card is hidden.
    GameObject* logic = GameObject::Create("EnviromentPopup");
    auto* popup = logic->AddComponent<EnviromentPopup>();
    popup->skybox = sky;
    popup->EnviromentPanel = screen;
    // A missing icon arrives as null and is skipped, so the list holds only real objects.
    for (GameObject* icon : icons)
        if (icon) popup->AllIcon.push_back(icon);

    // A low card: its picture on the left, the offer on the right, so it fits the band
    // between the level strip and the upgrade tiles of a landscape window too.
    RectTransform* root = Place("EnviromentPopup", startScreen, {0.5f, 1}, {0, -690}, {480, 230});
    scene_ui::Picture(root, "Environment/Popup", Color(1, 1, 1, 0.96f));
    // popup and secondElement are the same object here, so the card shows or hides as one piece.
    popup->popup = root->gameObject();
    popup->secondElement = root->gameObject();
    GameObject* go = root->gameObject();
    RectTransform* icon = Place("Icon", go, {0, 0.5f}, {125, 0}, {220, 138});
    popup->EnviromentIcon = scene_ui::Picture(icon, "Country/1");
    // The right-hand column starts at 250 of the card's 480 units, 15 past the picture. The title
    // ends at 426 and the close button begins at 438.
    LocalizedLabel(Place("Title", go, {1, 1}, {-142, -50}, {176, 50}), garage_lines::kNewWorld, 26,
                   true);
    Button* watch = LocalizedButton("Watch", go, {1, 0}, {-125, 65}, {210, 90}, "Environment/Watch",
                                    garage_lines::kGetIt, 36, true);
    watch->onClick.AddListener("EnviromentPopup.WatchRewarded",
                               [popup] { popup->WatchRewarded(); });
    Button* close = scene_ui::SpriteButton("Nothank", go, {1, 1}, {-14, -14}, {56, 56},
                                           "Environment/Close", "X", 32);
    close->GetComponentInChildren<Text>()->color = Color::black();
    close->onClick.AddListener("EnviromentPopup.NoThanksFunc", [popup] { popup->NoThanksFunc(); });
    popup->Nothank = close->gameObject();
    // Has the same centre and height as the watch button, is 10 units wider and is created later,
    // so it covers the button completely while shown.
    RectTransform* notice = Place("Adisnotready", go, {1, 0}, {-125, 65}, {220, 90});
    scene_ui::Picture(notice, "Environment/Notice");
    LocalizedLabel(Fill("Text", notice->gameObject()), garage_lines::kNoAdReady, 28, true);
    popup->Adisnotready = notice->gameObject();
    notice->gameObject()->SetActive(false);
    root->gameObject()->SetActive(false);
}

// Each call makes a new material in code, a gradient between dark violet and pink, so changing it
// affects no other sky.
std::shared_ptr<Material> SpecialSky() {
    auto m = std::make_shared<Material>("Skybox/Gradient");
    m->name = "Special Neon";
    m->SetColor("_Color1", Color(0.16f, 0.02f, 0.3f));
    m->SetColor("_Color2", Color(0.95f, 0.3f, 0.75f));
    return m;
}

}  // namespace

void BuildEnvironmentUi(GameObject* canvas) {
    RegisterSpriteRecipes(kRecipes);
    GameObject* startScreen = Child(canvas, "PlayArea");
    GameObject* camera = GameObject::Find("Main Camera");
    // Null both without a camera and with a camera that has no Skybox; the check below catches the
    // two together.
    Skybox* sky = camera ? camera->GetComponent<Skybox>() : nullptr;
    if (!startScreen || !sky) {
        Log::Error("SCENE", "the environments need the start screen and the camera built first");
        return;
    }
    // The entry: the left column of the start screen, right above the nitro panel
    // (anchored to the same bottom edge, so a short landscape window keeps them apart).
    RectTransform* entryRoot =
        Place("EnvironmentEntry", startScreen, {0, 0}, {160, 1440}, {220, 220});
    Button* button =
        LocalizedButton("EnvironmentButton", entryRoot->gameObject(), {0.5f, 0.5f}, {0, 0},
                        {220, 220}, "Country/2", garage_lines::kWorlds, 44, true);
    // Only the button is switched off. The root with the ModeControl stays active, so the control
    // can bring the button back.
    button->gameObject()->SetActive(false);  // shown while the environment screen is in use
    auto* entry = entryRoot->gameObject()->AddComponent<ModeControl>();
    entry->MainButton = button;
    // Must come after MainButton's ModeControl exists, as BuildScreen writes into it, and before
    // the card, which needs the returned screen.
    entry->Modes = BuildScreen(canvas, entry, sky);

    // The entry's root always exists by now, but the event button may be absent and then comes in
    // as null.
    BuildPopup(startScreen, entry->Modes, sky,
               {entryRoot->gameObject(), Child(startScreen, "EventButton")});

    GameObject::Create("SnowTrialActivation")->AddComponent<SnowTrialActivation>();
    auto* special = GameObject::Create("SpecialSkybox")->AddComponent<SpecialSkybox>();
    special->Skybox = sky;
    special->SkyboxMAt = SpecialSky();
}
