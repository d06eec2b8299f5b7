#include "scenes/gear_gate_ui.h"

#include <array>
#include <string>
#include <vector>

#include "controls/gear/devirinator.h"
#include "controls/gear/gear_text.h"
#include "controls/gear/gearbox.h"
#include "controls/gear/indicatorcontroller.h"
#include "controls/gear/shift_knob.h"
#include "controls/gear/shift_slot.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "race/race_screens.h"
#include "scenes/localized_ui.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"
#include "scenes/settings_ui.h"

using namespace engine;

namespace {

// Art the front end's catalogue does not draw under these names.
constexpr SpriteRecipe kRecipes[] = {
    {"UI/GearKnob", "flat:circle:#E6E9EF"},
    {"UI/RevGlow", "flat:circle:#FF7A1A"},
    {"UI/TiptronicButton", "flat:rounded:#2D7FF9"},
};

// ---- layout (canvas units; the canvas is 1080 x 1920) ----
constexpr float kPanelHeight = 760.0f;
constexpr float kBannerClearance = 140.0f;         // the ad banner strip along the bottom
constexpr float kGate = 520.0f;                    // the gate picture's side
constexpr Vector2 kGearboxPosition{-75.0f, 0.0f};  // from the panel's centre
constexpr Vector2 kLayoutPosition{-155.0f, 0.0f};  // from the gearbox's centre
constexpr Vector2 kGaugeAreaPosition{455.0f, 0.0f};
constexpr Vector2 kRevCounterPosition{-155.0f, 0.0f};  // from the gauge area's centre
constexpr float kDial = 420.0f;
constexpr float kSlot = 110.0f;  // a slot's tap area
constexpr float kKnob = 96.0f;
// The default green zone, 296..340 degrees of needle angle, as a ring
// filled clockwise from twelve o'clock and turned onto the zone.
constexpr float kZoneSpanDeg = 340.0f - 296.0f;
constexpr float kZoneTurnDeg = 340.0f - 360.0f;

RectTransform* Rect(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

Image* Picture(RectTransform* rt, const std::string& sprite) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->raycastTarget = false;
    return image;
}

Text* Label(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
            const std::string& text, int fontSize) {
    return scene_ui::Label(Rect(name, parent, position, size), text, fontSize, true);
}

// Slot positions in the gate picture, from its centre: the gear columns
// spread over the middle 68 % of the width, odd gears up, even gears down,
// neutral in the middle of the neutral line (matching the drawn gate).
float ColumnX(int column, int columns) {
    return (-0.34f + 0.68f * static_cast<float>(column) / static_cast<float>(columns - 1)) * kGate;
}
Vector2 GearPoint(int gear, int columns) {
    const int column = (gear - 1) / 2;
    const float y = (gear % 2 == 1 ? 0.3f : -0.3f) * kGate;
    return {ColumnX(column, columns), y};
}

struct Shared {
    Image* finger = nullptr;
    Text* hintText = nullptr;
    Text* stoppedText = nullptr;
    Button* go = nullptr;
    Button* back = nullptr;
};

ShiftSlot* AddSlot(GameObject* layout, int index, Vector2 at) {
    RectTransform* rt = Rect("Slot" + std::to_string(index), layout, at, {kSlot, kSlot});
    auto* hit = rt->gameObject()->AddComponent<Image>();
    hit->color = Color{1, 1, 1, 0};  // an invisible tap area over the drawn slot
    auto* slot = rt->gameObject()->AddComponent<ShiftSlot>();
    slot->index = index;
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->transition = Selectable::Transition::None;
    button->onPointerDown.AddListener(
        "ShiftSlot", [slot] { slot->Press(); }, index);
    return slot;
}

// One gate: its picture, the gate label, the slots, the junction points and the knob.
RectTransform* BuildLayout(GameObject* gearbox, int gears, const Shared& shared, Image*& picture) {
    RectTransform* layout =
        Rect("Gears" + std::to_string(gears), gearbox, kLayoutPosition, {kGate, kGate});
    picture = Picture(layout, "UI/GearGate" + std::to_string(gears));
    Localize(Label("GearText", layout->gameObject(), {0.0f, kGate * 0.5f + 40.0f}, {400, 64},
                   "GEAR", 48),
             20)
        ->gameObject()
        ->AddComponent<GearText>();

    const int columns = (gears + 1) / 2;
    std::vector<GameObject*> points;
    ShiftSlot* neutral = AddSlot(layout->gameObject(), 0, {0.0f, 0.0f});
    points.push_back(neutral->gameObject());
    for (int g = 1; g <= gears; ++g)
        points.push_back(AddSlot(layout->gameObject(), g, GearPoint(g, columns))->gameObject());
    // Where the columns meet the neutral line, past the gears in the list.
    for (int c = 0; c < columns; ++c) {
        const float x = ColumnX(c, columns);
        if (x > -1.0f && x < 1.0f) continue;  // that junction is the neutral slot
        points.push_back(
            Rect("Junction" + std::to_string(c), layout->gameObject(), {x, 0.0f}, {0, 0})
                ->gameObject());
    }

    RectTransform* knobRect = Rect("Knob", layout->gameObject(), {0, 0}, {kKnob, kKnob});
    Picture(knobRect, "UI/GearKnob");
    auto* knob = knobRect->gameObject()->AddComponent<ShiftKnob>();
    Text* readOut = Label("Text", knobRect->gameObject(), {0, 0}, {kKnob, kKnob}, "N", 52);
    readOut->color = Color{0.12f, 0.15f, 0.2f, 1.0f};
    knob->gearText = readOut;
    knob->smallCircleList = points;
    knob->startingSmallCircle = neutral;
    knob->tutorialParmak = shared.finger;
    knob->gearUpAndDownText = shared.hintText;
    knob->t_stopped = shared.stoppedText;
    knob->go = shared.go;
    knob->back = shared.back;
    layout->gameObject()->SetActive(false);
    return layout;
}

Button* TiptronicButton(const char* name, GameObject* parent, Vector2 at, const char* caption) {
    RectTransform* rt = Rect(name, parent, at, {120, 120});
    rt->gameObject()->AddComponent<Image>()->sprite = "UI/TiptronicButton";
    Label("Caption", rt->gameObject(), {0, 0}, {120, 120}, caption, 30);
    return rt->gameObject()->AddComponent<Button>();
}

void BuildGearbox(GameObject* panel, Shared& shared) {
    RectTransform* area = Rect("Gearbox", panel, kGearboxPosition, {kGate, kGate});
    auto* gearbox = area->gameObject()->AddComponent<Gearbox>();
    RaceScreens::links().gearGate.Set(gearbox);
    RaceScreens::links().panel(RacePanelKind::Gearbox).Set(gearbox);

    // Between the shrunken gate and the rev counter; the tiptronic hint finger points at "Go".
    RectTransform* pair = Rect("Tiptronic", area->gameObject(), {125.0f, 205.0f}, {120, 270});
    shared.go = Localize(TiptronicButton("Go", pair->gameObject(), {0, 75}, "UP"), 21);
    shared.back = Localize(TiptronicButton("Back", pair->gameObject(), {0, -75}, "DOWN"), 22);
    shared.go->onClick.AddListener("ShiftKnob.Go", [] {
        if (ShiftKnob::instance) ShiftKnob::instance->Go();
    });
    shared.back->onClick.AddListener("ShiftKnob.Back", [] {
        if (ShiftKnob::instance) ShiftKnob::instance->Back();
    });
    pair->gameObject()->SetActive(false);
    gearbox->tiptronicButtons = pair->gameObject();

    for (int level = 0; level < Gearbox::kLayouts; ++level)
        gearbox->layouts[level] =
            BuildLayout(area->gameObject(), level + 5, shared, gearbox->gateImages[level]);
    // The buttons sit over the gate.
    pair->transform()->SetAsLastSibling();
}

Image* ZoneRing(const char* name, GameObject* parent, Color color) {
    const float side = kDial * 0.38f / 0.44f;  // the ring's middle on the dial's scale arc
    Image* ring = Picture(Rect(name, parent, {0, 0}, {side, side}), "UI/Ring");
    ring->color = color;
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = 2;  // top
    ring->fillClockwise = true;
    ring->SetFillAmount(kZoneSpanDeg / 360.0f);
    ring->transform()->SetLocalEulerAngles({0.0f, 0.0f, kZoneTurnDeg});
    return ring;
}

void BuildRevCounter(GameObject* panel) {
    RectTransform* area = Rect("GaugeArea", panel, kGaugeAreaPosition, {kDial, kDial});
    RectTransform* rev =
        Rect("RevCounter", area->gameObject(), kRevCounterPosition, {kDial, kDial});
    auto* counter = rev->gameObject()->AddComponent<Devirinator>();
    RaceScreens::links().revCounter.Set(counter);
    RaceScreens::links().panel(RacePanelKind::RevCounter).Set(counter);
    counter->dvrtrns = rev;

    RectTransform* gauge = Rect("Gauge", rev->gameObject(), {0, 0}, {kDial, kDial});
    counter->gauge = gauge->gameObject();
    auto* zone = gauge->gameObject()->AddComponent<Indicatorcontroller>();

    Image* glow = Picture(Rect("Glow", gauge->gameObject(), {0, 0}, {kDial * 1.14f, kDial * 1.14f}),
                          "UI/RevGlow");
    glow->color = Color{1, 1, 1, 0};
    glow->gameObject()->SetActive(false);
    counter->fire = glow;

    Picture(Rect("Dial", gauge->gameObject(), {0, 0}, {kDial, kDial}), "UI/Dial");
    zone->meterDark = ZoneRing("ZoneDark", gauge->gameObject(), Color{0.12f, 0.42f, 0.16f, 1.0f});
    zone->meterLight = ZoneRing("ZoneLight", gauge->gameObject(), Color{0.36f, 1.0f, 0.43f, 1.0f});
    zone->meterLight->gameObject()->SetActive(false);
    MarkZoneForColourBlindness(zone->meterDark, zone->meterLight);

    RectTransform* needle = Rect("Needle", gauge->gameObject(), {0, 0}, {36, kDial * 0.86f});
    Picture(needle, "UI/Needle");
    needle->transform()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});  // at rest
    counter->ibre = needle;
    zone->ibre = needle;

    counter->kmhText = Label("Kmh", gauge->gameObject(), {0, -kDial * 0.26f}, {220, 70}, "0", 56);
    Label("Unit", gauge->gameObject(), {0, -kDial * 0.4f}, {220, 40}, "KM/H", 28);
    gauge->gameObject()->SetActive(false);
}

}  // namespace

void BuildGearGateUi(GameObject* canvas) {
    RegisterSpriteRecipes(kRecipes);
    RectTransform* panel = RectTransform::Create("GearPanel", canvas);
    panel->SetAnchors({0, 0}, {1, 0});
    panel->SetPivot({0, 0});
    panel->SetAnchoredPosition({0, kBannerClearance});
    panel->SetSizeDelta({0, kPanelHeight});

    Shared shared;
    // Built first so the finger and the texts can be wired to every knob; drawn
    // last (moved to the end below) so they cover the gate.
    RectTransform* finger = RectTransform::Create("Finger", panel->gameObject());
    finger->SetAnchors({0, 0}, {0, 0});
    finger->SetPivot({0.5f, 0.97f});  // the fingertip
    finger->SetSizeDelta({150, 150});
    shared.finger = Picture(finger, "UI/Finger");
    shared.finger->color = Color{1, 1, 1, 0};
    finger->gameObject()->SetActive(false);

    shared.hintText = Label("GearHintText", panel->gameObject(), {-230, 420}, {640, 110}, "", 72);
    shared.hintText->gameObject()->SetActive(false);
    shared.stoppedText = Localize(
        Label("EngineStopped", panel->gameObject(), {0, 570}, {900, 120}, "ENGINE STOPPED!", 80),
        19);
    shared.stoppedText->color = Color{1.0f, 0.35f, 0.3f, 1.0f};
    shared.stoppedText->gameObject()->SetActive(false);

    BuildGearbox(panel->gameObject(), shared);
    BuildRevCounter(panel->gameObject());
    shared.hintText->transform()->SetAsLastSibling();
    shared.stoppedText->transform()->SetAsLastSibling();
    finger->transform()->SetAsLastSibling();
}
