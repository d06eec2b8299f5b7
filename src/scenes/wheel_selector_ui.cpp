/*
 * Builds the controls of wheel-changing levels: a freeze overlay, a panel holding three variants
 * of the selector, and the feedback labels. Each variant has three slots for normal, water and ice
 * wheels, and a press on a slot goes straight to its shiftWheelSlot. The knob and the
 * transformControl of a variant hold pointers to those same slots, so the three must be built
 * before either is filled in. The build also registers a dressing that fits the player car with
 * its wheel parts when a car is set up. The order of the build calls matters because it is the
 * drawing order.
 */
#include "scenes/wheel_selector_ui.h"

#include <string>

#include "controls/wheels/freezgame.h"
#include "controls/wheels/shift_wheel_knob.h"
#include "controls/wheels/shift_wheel_slot.h"
#include "controls/wheels/transform_control.h"
#include "controls/wheels/wheel_car_parts.h"
#include "controls/wheels/wheel_transform_tutorial.h"
#include "controls/wheels/wheel_trsanform_panel.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "presentation/localization/localization_manager.h"
#include "race/car_builder.h"
#include "race/car_context.h"
#include "race/race_screens.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"

using namespace engine;

namespace {

using scene_ui::Fill;
using scene_ui::Picture;
using scene_ui::Place;

constexpr SpriteRecipe kRecipes[] = {
    {"UI/WheelSelectorBack", "flat:rounded:#1B2631"}, {"UI/WheelTrack", "flat:rect:#5D6D7E"},
    {"UI/WheelTrackPoint", "flat:circle:#85929E"},    {"UI/WheelGlow", "flat:circle:#F7DC6F"},
    {"UI/WheelNormal", "flat:circle:#34495E"},        {"UI/WheelWater", "flat:circle:#2E86C1"},
    {"UI/WheelIce", "flat:circle:#D6EAF8"},           {"UI/WheelKnob", "flat:ring:#F4D03F"},
    {"UI/WheelHintBack", "flat:rounded:#17202A"},     {"UI/FreezeOverlay", "flat:rect:#D6EAF8"},
};

// Columns of the selector (x in the variant's space) and its rows (y).
constexpr float kNormalX = -280.0f, kWaterX = 0.0f, kIceX = 280.0f;
// A slot of 190 centred here reaches from 55 to 245. Slots, glows, knob and finger all use this
// height, so they stay aligned when it changes.
constexpr float kSlotY = 150.0f;
constexpr float kSlotSize = 190.0f;

// Positions are measured from the middle of the parent, so a negative x lies left of it and a
// negative y below it.
RectTransform* Centred(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
    return Place(name, parent, {0.5f, 0.5f}, position, size);
}

// The text fills its whole parent. A caller that wants a smaller area first makes a holder of that
// size and passes it as the parent, as Slot does with CaptionArea.
Text* Label(const char* name, GameObject* parent, const std::string& text, int fontSize,
            Color color = Color::white()) {
    Text* t = scene_ui::Label(Fill(name, parent), text, fontSize, true);
    t->color = color;
    return t;
}

// Makes one tappable wheel choice. `index` is one of shiftWheelSlot's constants and is stored on
// the slot and passed to the listener registration; the column is given separately by `x`, so the
// two must be kept matching by the caller.
shiftWheelSlot* Slot(GameObject* variant, const char* name, int index, float x, const char* sprite,
                     const char* caption) {
    RectTransform* rt = Centred(name, variant, {x, kSlotY}, {kSlotSize, kSlotSize});
    rt->gameObject()->AddComponent<Image>()->sprite = sprite;
    auto* slot = rt->gameObject()->AddComponent<shiftWheelSlot>();
    slot->index = index;
    // The tap is the press, as on the gear gate: no wait for the release.
    rt->gameObject()->AddComponent<Button>()->onPointerDown.AddListener(
        "shiftWheelSlot", [slot] { slot->OnPress(); }, index);
    // Above the slot: the knob's track runs below it.
    Label("Caption", Centred("CaptionArea", rt->gameObject(), {0, 155}, {260, 60})->gameObject(),
          caption, 40);
    return slot;
}

// Marks a column on the knob's track. With columns at -280 and 280 and points 36 wide, the outer
// points end at 298, inside the track's 320.
GameObject* TrackPoint(GameObject* variant, const char* name, float x) {
    RectTransform* rt = Centred(name, variant, {x, shiftWheelKnob::kTrackY}, {36, 36});
    Picture(rt, "UI/WheelTrackPoint");
    return rt->gameObject();
}

// A highlight 44 larger than the slot, so a rim of 22 shows on each side of it. It has to be made
// before the slot to be drawn behind it.
GameObject* Glow(GameObject* variant, const char* name, float x, bool shown) {
    RectTransform* rt = Centred(name, variant, {x, kSlotY}, {kSlotSize + 44, kSlotSize + 44});
    Picture(rt, "UI/WheelGlow");
    rt->gameObject()->SetActive(shown);
    return rt->gameObject();
}

// The hint above the selector: a dark band with two lines.
void Tutorial(GameObject* variant, const std::string& firstLine) {
    // The first line fills the full 900 by 220 holder, while the second gets its own strip of 70
    // placed 70 below the centre.
    RectTransform* holder = Centred("Tutorial", variant, {0, 440}, {900, 220});
    auto* tutorial = holder->gameObject()->AddComponent<wheeltransformtutorial>();
    RectTransform* back = Fill("Background", holder->gameObject());
    Picture(back, "UI/WheelHintBack", Color{1, 1, 1, 0.8f});
    tutorial->background = back->gameObject();
    tutorial->hint = Label("Hint", holder->gameObject(), firstLine, 48)->gameObject();
    RectTransform* second = Centred("Hint2Area", holder->gameObject(), {0, -70}, {900, 70});
    tutorial->hint2 = Label("Hint2", second->gameObject(), "ROAD  -  WATER  -  ICE", 36,
                            Color{0.97f, 0.86f, 0.44f, 1.0f})
                          ->gameObject();
}

// One variant of the selector: slots, track points, highlights, knob, finger and hint.
GameObject* Selector(GameObject* panel, const char* name, const std::string& hint) {
    // Above the banner's strip.
    RectTransform* root =
        Place(name, panel, {0.5f, 0.0f}, {0, scene_ui::kBannerHeight + 290}, {960, 500});
    GameObject* variant = root->gameObject();
    Picture(Fill("Background", variant), "UI/WheelSelectorBack", Color{1, 1, 1, 0.85f})->type =
        Image::Type::Sliced;
    Picture(Centred("Track", variant, {0, shiftWheelKnob::kTrackY}, {640, 14}), "UI/WheelTrack");
    GameObject* underWater = TrackPoint(variant, "TrackWater", kWaterX);
    GameObject* underNormal = TrackPoint(variant, "TrackNormal", kNormalX);
    GameObject* underIce = TrackPoint(variant, "TrackIce", kIceX);
    // The normal wheel is the starting choice, and three places must agree on it: the glow shown
    // here, the knob's first position at kNormalX, and startingSmallCircle.
    GameObject* normglow = Glow(variant, "NormalGlow", kNormalX, true);
    GameObject* waterglow = Glow(variant, "WaterGlow", kWaterX, false);
    GameObject* iceglow = Glow(variant, "IceGlow", kIceX, false);
    shiftWheelSlot* normal = Slot(variant, "Normal", shiftWheelSlot::kNormal, kNormalX,
                                  "UI/WheelNormal", LocalizationManager::Line(45).c_str());
    shiftWheelSlot* water = Slot(variant, "Water", shiftWheelSlot::kWater, kWaterX, "UI/WheelWater",
                                 LocalizationManager::Line(46).c_str());
    shiftWheelSlot* ice = Slot(variant, "Ice", shiftWheelSlot::kIce, kIceX, "UI/WheelIce",
                               LocalizationManager::Line(51).c_str());

    // Made after the slots, so the ring is drawn over them; it is 20 larger than a slot and frames
    // it by 10 on each side.
    RectTransform* knobRect =
        Centred("Knob", variant, {kNormalX, kSlotY}, {kSlotSize + 20, kSlotSize + 20});
    Picture(knobRect, "UI/WheelKnob");
    auto* knob = knobRect->gameObject()->AddComponent<shiftWheelKnob>();
    // The list mixes the track points with the slots and does not run from left to right: the
    // water point, the three slots, then the normal and ice points. Keep this order when adding to
    // it.
    knob->smallCircleList = {underWater,        normal->gameObject(), water->gameObject(),
                             ice->gameObject(), underNormal,          underIce};
    knob->startingSmallCircle = normal;
    knob->normglow = normglow;
    knob->waterglow = waterglow;
    // The member's name begins with a dotless ı, so the same word typed with an ordinary i does
    // not compile.
    knob->ıceglow = iceglow;
    RectTransform* finger = Centred("Finger", variant, {kNormalX, kSlotY}, {150, 150});
    Picture(finger, "UI/Finger");
    finger->gameObject()->SetActive(false);
    knob->tutorialParmak = finger->gameObject();

    auto* control = variant->AddComponent<transformControl>();
    // The slot called normal here is the control's asphalt wheel.
    control->Asphalt = normal;
    control->Water = water;
    control->Ice = ice;
    Tutorial(variant, hint);
    variant->SetActive(false);  // shown by the start button on wheel levels
    return variant;
}

// Both labels fill the same area and would cover each other, so no more than one should be active
// at a time. They start hidden, while their parent Shift stays active.
void FeedbackLabels(GameObject* canvas) {
    RectTransform* shift = Place("Shift", canvas, {0.5f, 0.5f}, {0, 260}, {800, 200});
    GameObject* perfect = Label("Perfect", shift->gameObject(), LocalizationManager::Line(52), 110,
                                Color{0.35f, 0.9f, 0.45f, 1.0f})
                              ->gameObject();
    GameObject* late = Label("Late", shift->gameObject(), LocalizationManager::Line(53), 110,
                             Color{0.95f, 0.35f, 0.3f, 1.0f})
                           ->gameObject();
    perfect->SetActive(false);
    late->SetActive(false);
}

// Under the selector in drawing order, and never hit: the ice slot stays tappable.
void FreezeOverlay(GameObject* canvas) {
    RectTransform* root = Fill("FreezeGame", canvas);
    // The component sits on the root, which stays active; just the Overlay child is switched off
    // below.
    root->gameObject()->AddComponent<freezgame>();
    Fill("Frame", root->gameObject());
    RectTransform* overlay = Fill("Overlay", root->gameObject());
    Picture(overlay, "UI/FreezeOverlay", Color{1, 1, 1, 0.35f});
    RectTransform* text =
        Place("TextArea", overlay->gameObject(), {0.5f, 0.5f}, {0, 0}, {960, 200});
    Label("Text", text->gameObject(), LocalizationManager::Line(54), 64,
          Color{0.1f, 0.25f, 0.45f, 1.0f});
    overlay->gameObject()->SetActive(false);
}

// The selector drives the player car through these parts.
struct WheelDressing final : RaceDressing {
    // Runs for each car that is dressed, but adds parts to the player's alone. The remote switch
    // is read at that moment, not when the dressing is registered.
    void DressCar(GameObject* car, CarRole role) override {
        if (role == CarRole::Player && CarRemote().wheelTransformSystem)
            AddWheelTransformParts(car);
    }
    void DressRoad(GameObject*, const content::RoadPiece&) override {}
};

}  // namespace

// `canvas` must not be null. The freeze overlay comes first so that the selector is drawn over it,
// and the feedback labels come last so that they appear above both.
void BuildWheelSelectorUI(GameObject* canvas) {
    RegisterSpriteRecipes(kRecipes);
    // Wheel roads exist only with the switch.
    static WheelDressing dressing;
    // The links receive a bare pointer, so the dressing must outlive the scene; being static it
    // does, and a rebuilt scene passes the same address again.
    RaceScreens::links().AddDressing(&dressing);

    FreezeOverlay(canvas);
    RectTransform* panelRect = Fill("WheelTransformPanel", canvas);
    auto* panel = panelRect->gameObject()->AddComponent<wheelTrsanformPanel>();
    RaceScreens::links().panel(RacePanelKind::WheelSelector).Set(panel);
    // PlayPanel is left as it was when the canvas has no PlayArea; the selector is still built.
    if (Transform* start = canvas->transform()->Find("PlayArea"))
        panel->PlayPanel = start->gameObject();
    // The variants differ in object name and hint line alone. A braced list is evaluated from left
    // to right, so the objects are created in the order in which they are listed.
    panel->variants = {
        Selector(panelRect->gameObject(), "Level1", LocalizationManager::Line(55)),
        Selector(panelRect->gameObject(), "Level2", LocalizationManager::Line(56)),
        Selector(panelRect->gameObject(), "Levels", LocalizationManager::Line(57)),
    };
    FeedbackLabels(canvas);
}
