/*
 * Builds the drag race's objects under the canvas and wires them to two logic components, DragMode
 * and DragModePopup, which sit on objects of their own. BuildDragModeUi finds the start screen
 * first and gives up with a logged error if it is absent; then it builds the entry, the map, the
 * dimming panel and prompt, and last the offer. The builders write the pieces into the components'
 * fields, and clicks come back through listeners that capture the raw component pointer, so the
 * logic objects must live as long as the buttons. The entry faces, map, prompt and offer are left
 * inactive for the logic to show.
 */
#include "scenes/drag_mode_ui.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/render/skybox.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "modes/drag/drag_map.h"
#include "modes/drag/drag_mode.h"
#include "modes/drag/drag_mode_popup.h"
#include "presentation/localization/mode_lines.h"
#include "scenes/localized_ui.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"

using namespace engine;

namespace {

using scene_ui::Fill;
using scene_ui::Place;
namespace lines = mode_lines;

// The keys are the sprite names used further down and must match them letter for letter. They are
// registered before anything is built.
constexpr SpriteRecipe kRecipes[] = {
    {"Drag/Button", "flat:rounded:#C0392B"}, {"Drag/Back", "flat:rounded:#566573"},
    {"Drag/Locked", "flat:rounded:#4D5656"}, {"Drag/Completed", "flat:rounded:#B7950B"},
    {"Drag/Map", "flat:rounded:#17202A"},    {"Drag/Marker", "flat:circle:#85929E"},
    {"Drag/Popup", "flat:rounded:#2C3E50"},  {"Drag/Watch", "flat:rounded:#27AE60"},
    {"Drag/Close", "flat:circle:#F4F6F7"},
};

// The entry sits at the right edge of the start screen, clear of the car and the nitro panel.
// The right-hand column of the start screen: the ad-free zone, the chase, then
// the drag race, one under the other on the same anchor so no screen shape
// moves one onto another.
constexpr Vector2 kEntryAnchor{1.0f, 1.0f};
// Measured from the top right corner to the centre: with a width of 220 the entry covers 50 to 270
// units in from the right edge.
constexpr Vector2 kEntryPosition{-160.0f, -1200.0f};
constexpr Vector2 kEntrySize{220.0f, 220.0f};
constexpr int kMarkersPerRow = 5;

// Fixes anchor, position and size, so the buttons made here land on exactly the same rectangle.
Button* EntryButton(const char* name, GameObject* parent, const char* sprite, int line) {
    return LocalizedButton(name, parent, kEntryAnchor, kEntryPosition, kEntrySize, sprite, line, 44,
                           true);
}

// Builds four faces of one entry on the same rectangle: drag, back, locked and completed. They
// overlap fully, so no more than one may be active at a time.
void BuildEntry(DragMode* drag, GameObject* startScreen) {
    Button* enter = EntryButton("DragButton", startScreen, "Drag/Button", lines::kDragRace);
    enter->onClick.AddListener("DragMode.DragModeActivation",
                               [drag] { drag->DragModeActivation(); });
    drag->DragButton = enter->gameObject();

    Button* back = EntryButton("NormalButton", startScreen, "Drag/Back", lines::kBack);
    back->onClick.AddListener("DragMode.NormalModePanel", [drag] { drag->NormalModePanel(); });
    drag->NormalButton = back->gameObject();

    // A plain sprite button, because its face carries two labels. The title covers 20 to 100 units
    // from the top and the status text 125 to 195 of the 220, so they don't touch.
    Button* locked = scene_ui::SpriteButton("DragStart", startScreen, kEntryAnchor, kEntryPosition,
                                            kEntrySize, "Drag/Locked");
    locked->onClick.AddListener("DragMode.LockDragButtonTab",
                                [drag] { drag->LockDragButtonTab(); });
    LocalizedLabel(Place("Title", locked->gameObject(), {0.5f, 1}, {0, -60}, {210, 80}),
                   lines::kDrag, 44, true);
    // Starts empty and is filled through DragMode. It is fitted to its rectangle because the
    // length of the text is not known here.
    drag->DragStartText = scene_ui::FitToRect(
        scene_ui::Label(Place("Text", locked->gameObject(), {0.5f, 0}, {0, 60}, {210, 70}), "", 36),
        36);
    drag->DragStart = locked->gameObject();

    // A picture without a Button, since this state offers nothing to press.
    RectTransform* done =
        Place("CompletedDrag", startScreen, kEntryAnchor, kEntryPosition, kEntrySize);
    scene_ui::Picture(done, "Drag/Completed");
    LocalizedLabel(Fill("Caption", done->gameObject()), lines::kDragDone, 44, true);
    drag->CompletedDrag = done->gameObject();
    for (GameObject* go :
         {drag->DragButton, drag->NormalButton, drag->DragStart, drag->CompletedDrag})
        go->SetActive(false);  // the mode's first frame picks the one to show
}

// Ten markers in two rows, each with its number under it; the map marks the
// next race and those won each time it is shown.
void BuildMap(DragMode* drag, GameObject* startScreen) {
    RectTransform* map = Place("DragMap", startScreen, {0.5f, 1}, {0, -610}, {960, 480});
    scene_ui::Picture(map, "Drag/Map", Color(1, 1, 1, 0.92f));
    LocalizedLabel(Place("Title", map->gameObject(), {0.5f, 1}, {0, -55}, {900, 80}),
                   lines::kDragRace, 52, true);
    auto* component = map->gameObject()->AddComponent<DragMap>();
    // k counts from 1, as the printed numbers do, while the markers vector counts from 0, so race
    // k is markers[k - 1]. For k = 7, row is 1 and column is 1, which gives x = -180 and y = -345.
    // The second row's numbers end 450 units down a 480 high map, so a third row would need a
    // taller one.
    for (int k = 1; k <= DragMode::kDragLevels; ++k) {
        const int row = (k - 1) / kMarkersPerRow, column = (k - 1) % kMarkersPerRow;
        const float x = -360.0f + 180.0f * static_cast<float>(column);
        const float y = -170.0f - 175.0f * static_cast<float>(row);
        RectTransform* marker =
            Place("Marker" + std::to_string(k), map->gameObject(), {0.5f, 1}, {x, y}, {100, 100});
        component->markers.push_back(scene_ui::Picture(marker, "Drag/Marker"));
        scene_ui::Label(Place("Number", marker->gameObject(), {0.5f, 0}, {0, -30}, {120, 50}),
                        std::to_string(k), 36, true);
    }
    drag->dragMap = component;
    map->gameObject()->SetActive(false);
}

// The component is on another object than the popup it controls, so switching the popup off leaves
// the component's own object active.
void BuildPopup(DragModePopup* offer, GameObject* canvas) {
    RectTransform* root = Fill("DragModePopup", canvas);
    root->gameObject()->AddComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.7f);
    offer->popup = root->gameObject();
    RectTransform* panel = Place("Panel", root->gameObject(), {0.5f, 0.5f}, {0, 0}, {900, 820});
    panel->gameObject()->AddComponent<Image>()->sprite = "Drag/Popup";
    GameObject* go = panel->gameObject();
    // Clear of the close button in the corner, however long the title runs.
    LocalizedLabel(Place("Title", go, {0.5f, 1}, {0, -130}, {600, 120}), lines::kDragRace, 72,
                   true);
    LocalizedLabel(Place("Text", go, {0.5f, 0.5f}, {0, 60}, {820, 200}), lines::kDragPitch, 50);
    Button* watch = LocalizedButton("Watch", go, {0.5f, 0}, {0, 170}, {620, 170}, "Drag/Watch",
                                    lines::kWatchAd, 56, true);
    watch->onClick.AddListener("DragModePopup.Drag", [offer] { offer->Drag(); });
    // Covers 770 to 890 of the panel's 900 units of width, and the title ends at 750. Widening
    // either one closes the gap of 20.
    Button* close = scene_ui::SpriteButton("Nothank", go, {1, 1}, {-70, -70}, {120, 120},
                                           "Drag/Close", "X", 64);
    // SpriteButton returns only the button, so the caption is reached through its child. It is
    // black because the disc is nearly white.
    close->GetComponentInChildren<Text>()->color = Color::black();
    close->onClick.AddListener("DragModePopup.Normal", [offer] { offer->Normal(); });
    offer->Nothank = close->gameObject();
    root->gameObject()->SetActive(false);
}

// Looks up a path below parent and gives null when nothing is there, so callers can treat an
// object as optional. The parent itself must not be null.
GameObject* Child(GameObject* parent, const char* path) {
    Transform* t = parent->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

// When the start screen is absent, nothing is created and only the sprite recipes stay registered.
void BuildDragModeUi(GameObject* canvas) {
    RegisterSpriteRecipes(kRecipes);
    GameObject* startScreen = Child(canvas, "PlayArea");
    if (!startScreen) {
        Log::Error("SCENE", "the drag race needs the start screen (Canvas/PlayArea) built first");
        return;
    }
    // Kept off the start screen, so the mode does not depend on the active state of the screens it
    // controls.
    GameObject* logic = GameObject::Create("DragMode");
    auto* drag = logic->AddComponent<DragMode>();
    BuildEntry(drag, startScreen);
    BuildMap(drag, startScreen);

    // The dimming panel under the map, and the prompt it moves out of the map's way.
    RectTransform* dim = Fill("PlayStartPanel", startScreen);
    // White with zero alpha: the panel shows nothing until the mode changes its colour.
    drag->PlayStartPanel = scene_ui::Picture(dim, "", Color(1, 1, 1, 0));
    dim->transform()->SetSiblingIndex(0);  // behind every start-screen control
    RectTransform* prompt = Fill("TapToPlay", startScreen);
    LocalizedLabel(Place("Text", prompt->gameObject(), {0.5f, 1}, {0, -430}, {900, 80}),
                   lines::kWinTheDrag, 44, true);
    drag->TaptoPlayText = prompt;
    prompt->gameObject()->SetActive(false);  // shown while the mode is on

    // The camera is optional here: without it the mode's skybox field is simply not assigned, and
    // the build goes on.
    if (GameObject* camera = GameObject::Find("Main Camera"))
        drag->skybox = camera->GetComponent<Skybox>();
    drag->LevelStructurePanel = Child(startScreen, "LevelStructurePanel");
    drag->Giftbox = Child(startScreen, "GiftBox");
    // The caption is checked before its Text is fetched; the two lookups above store their result
    // as it comes, null included.
    if (GameObject* caption = Child(startScreen, "Level/LevelText"))
        drag->levelCaption = caption->GetComponent<Text>();

    GameObject* offerObject = GameObject::Create("DragModePopup");
    auto* offer = offerObject->AddComponent<DragModePopup>();
    if (GameObject* gift = Child(startScreen, "GiftBox"))
        offer->giftBoxButton = gift->GetComponent<Button>();
    // Goes on the canvas itself rather than the start screen, and after the map, so it draws over
    // both.
    BuildPopup(offer, canvas);
}
