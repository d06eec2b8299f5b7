#include "scenes/pedals_ui.h"

#include <string>

#include "content/road_mesh.h"
#include "content/road_piece.h"
#include "controls/pedals/balance_aktive.h"
#include "controls/pedals/balance_tumble.h"
#include "controls/pedals/pedal_brake_lights.h"
#include "controls/pedals/pedal_dashboard.h"
#include "controls/pedals/pedal_input_panel.h"
#include "controls/pedals/pedal_tutorialaktive.h"
#include "controls/pedals/pedal_wheel_ground_contact.h"
#include "controls/pedals/try_break.h"
#include "controls/pedals/try_break_braktutorial.h"
#include "controls/pedals/try_break_gearbreaktutorial.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/wheel_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "race/car_builder.h"
#include "race/car_context.h"
#include "race/race_screens.h"
#include "scenes/localized_ui.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"

using namespace engine;

namespace {

using scene_ui::Fill;
using scene_ui::Place;

// Pedal rectangles are small and drawn at scale 5 (3.6 while pressed), so a
// press visibly sinks the pedal.
constexpr Vector2 kGasSize{44, 70};
constexpr Vector2 kBrakeSize{50, 64};
const Color kDim{0.0f, 0.0f, 0.0f, 0.45f};
// Pedal centres above the banner's strip: a pedal is 350 units tall at its scale.
constexpr float kPedalY = scene_ui::kBannerHeight + 230;
const Color kGasHeld{0.35f, 1.0f, 0.45f, 0.55f};
const Color kBrakeHeld{1.0f, 0.35f, 0.35f, 0.55f};
const Color kDashBack{0.05f, 0.07f, 0.1f, 0.8f};

// The plate that shows behind a pedal while it is held; built before the
// pedal so it is drawn under it.
GameObject* HeldPlate(const char* name, GameObject* parent, Vector2 anchor, Vector2 position,
                      Color color) {
    RectTransform* rt = Place(name, parent, anchor, position, {280, 400});
    Image* plate = scene_ui::Picture(rt, "UI/HeldPlate", color);
    plate->type = Image::Type::Sliced;
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

// Speed, gear and engine speed between the pedals.
void BuildDashboard(GameObject* pedals, PedalInputPanel* panel, PedalDashboard* dash) {
    RectTransform* root = Place("Dashboard", pedals, {0.5f, 0}, {0, kPedalY}, {400, 330});
    Image* back = scene_ui::Picture(root, "UI/HeldPlate", kDashBack);
    back->type = Image::Type::Sliced;
    GameObject* go = root->gameObject();
    dash->pedals = panel;
    dash->speedText =
        scene_ui::Label(Place("Kmh", go, {0.5f, 1}, {0, -80}, {360, 130}), "0", 100, true);
    scene_ui::Label(Place("Unit", go, {0.5f, 1}, {0, -172}, {200, 50}), "km/h", 40);
    scene_ui::Label(Place("GearCaption", go, {0, 0}, {110, 110}, {160, 50}), "GEAR", 36);
    dash->gearText =
        scene_ui::Label(Place("Gear", go, {1, 0}, {-110, 110}, {160, 80}), "N", 64, true);
    RectTransform* track = Place("RevBar", go, {0.5f, 0}, {0, 45}, {340, 30});
    scene_ui::Picture(track, "", Color{1, 1, 1, 0.15f});
    dash->revBar = scene_ui::Picture(scene_ui::Fill("Fill", track->gameObject()), "",
                                     Color{1.0f, 0.6f, 0.15f, 1});
    dash->revBar->type = Image::Type::Filled;
    dash->revBar->fillMethod = Image::FillMethod::Horizontal;
    dash->revBar->SetFillAmount(0.0f);
}

// A full-screen shade under a hint; it never takes a tap.
GameObject* Dim(const char* name, GameObject* parent) {
    auto* image = Fill(name, parent)->gameObject()->AddComponent<Image>();
    image->color = kDim;
    image->raycastTarget = false;
    image->gameObject()->SetActive(false);
    return image->gameObject();
}

// A hint: a caption with the pointing finger under it; display only, hidden until asked for.
GameObject* Hint(const char* name, GameObject* parent, Vector2 anchor, Vector2 position,
                 const std::string& caption) {
    RectTransform* rt = Place(name, parent, anchor, position, {560, 240});
    auto* text = Place("Text", rt->gameObject(), {0.5f, 1}, {0, -40}, {560, 80})
                     ->gameObject()
                     ->AddComponent<Text>();
    text->text = caption;
    text->fontSize = 44;
    text->bold = true;
    text->alignment = TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    auto* finger = Place("Finger", rt->gameObject(), {0.5f, 0}, {0, 70}, {120, 120})
                       ->gameObject()
                       ->AddComponent<Image>();
    finger->sprite = "UI/Finger";
    finger->raycastTarget = false;
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

Button* Pedal(const char* name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
              const char* sprite, Image** image) {
    RectTransform* rt = Place(name, parent, anchor, position, size);
    rt->gameObject()->transform()->SetLocalScale(PedalInputPanel::kReleasedScale);
    *image = rt->gameObject()->AddComponent<Image>();
    (*image)->sprite = sprite;
    (*image)->preserveAspect = true;
    return rt->gameObject()->AddComponent<Button>();
}

// Press and release of one pedal, under the names automation holds it by.
template <class Panel>
void BindHold(Button* button, Panel* panel, const std::string& prefix, void (Panel::*down)(),
              void (Panel::*up)()) {
    button->onPointerDown.AddListener(prefix + "Down", [panel, down] { (panel->*down)(); });
    button->onPointerUp.AddListener(prefix + "Up", [panel, up] { (panel->*up)(); });
}

void BuildPedalPanel(GameObject* canvas) {
    RectTransform* root = Fill("PedalInputPanel", canvas);
    GameObject* go = root->gameObject();
    auto* panel = go->AddComponent<PedalInputPanel>();
    RaceScreens::links().panel(RacePanelKind::Pedals).Set(panel);
    GameObject* pedals = Fill("Pedals", go)->gameObject();
    panel->pedalsRoot = pedals;

    panel->background = Dim("Background", pedals);
    panel->gasbreaktutorial =
        Localize(Hint("GasBreakTutorial", pedals, {1, 0}, {-300, 820}, "HOLD TO DRIVE"), 35);
    GameObject* balanceDim = Dim("BalanceBackground", pedals);
    GameObject* balanceHint = Hint("BalanceTutorial", pedals, {0.5f, 0.5f}, {0, 200},
                                   "IN THE AIR: GAS TIPS, BRAKE LIFTS");

    auto* dash = go->AddComponent<PedalDashboard>();
    dash->brakeHeld = HeldPlate("BrakeHeld", pedals, {0, 0}, {200, kPedalY}, kBrakeHeld);
    dash->gasHeld = HeldPlate("GasHeld", pedals, {1, 0}, {-200, kPedalY}, kGasHeld);
    BuildDashboard(pedals, panel, dash);
    Button* brake = Pedal("BrakePedal", pedals, {0, 0}, {200, kPedalY}, kBrakeSize, "UI/Brake",
                          &panel->brakecolor);
    BindHold(brake, panel, "PedalInputPanel.BrakeButton", &PedalInputPanel::BrakeButtonDown,
             &PedalInputPanel::BrakeButtonUp);
    panel->breakpedal = brake->gameObject();
    Button* gas =
        Pedal("GasPedal", pedals, {1, 0}, {-200, kPedalY}, kGasSize, "UI/Gas", &panel->gascolor);
    BindHold(gas, panel, "PedalInputPanel.GasButton", &PedalInputPanel::GasButtonDown,
             &PedalInputPanel::GasButtonUp);
    panel->gaspedal = gas->gameObject();
    pedals->SetActive(false);  // the start button shows the pedals on the levels that use them

    auto* hint = go->AddComponent<tutorialaktive>();
    hint->gasbreaktutorial = panel->gasbreaktutorial;
    hint->Image = panel->background;
    hint->padalinput = panel;
    auto* balance = go->AddComponent<balanceAktive>();
    balance->balance = balanceHint;
    balance->Image = balanceDim;
    balance->padalinput = panel;
}

void BuildBrakeButton(GameObject* canvas) {
    // The slot the gearbox takes when the button is off; the button sits to its left.
    // It is where the gear gate put its gearbox, so with the button off the
    // gate stays as it was laid out.
    RectTransform* root = Place("TryBreak", canvas, {0.5f, 0}, {0, 720}, {0, 0});
    if (Transform* gate = canvas->transform()->Find("GearPanel/Gearbox"))
        if (auto* gearbox = gate->gameObject()->GetComponent<RectTransform>())
            root->SetAnchoredPosition(root->anchoredPosition() + gearbox->position() -
                                      root->position());
    GameObject* go = root->gameObject();
    auto* button = go->AddComponent<tryBreak>();
    Button* pedal = Pedal("BrakePedal", go, {0.5f, 0.5f}, {-360, 0}, kBrakeSize, "UI/Brake",
                          &button->brakecolor);
    BindHold(pedal, button, "tryBreak.BrakeButton", &tryBreak::BrakeButtonDown,
             &tryBreak::BrakeButtonUp);
    button->breakpedal = pedal->gameObject();
    pedal->gameObject()->SetActive(false);
    button->BrakeTutorial =
        Localize(Hint("BrakeTutorial", go, {0.5f, 0.5f}, {-360, 280}, "HOLD TO BRAKE"), 36);
    go->AddComponent<braktutorial>()->Tutorial = button->BrakeTutorial;

    GameObject* first = Fill("GearBreakTutorial", canvas)->gameObject();
    auto* lesson = first->AddComponent<gearbreaktutorial>();
    lesson->Image = Dim("Image", first);
    lesson->gasbreaktutorial =
        Localize(Hint("Hint", first, {0.5f, 0}, {140, 1180}, "SHIFT TO FIRST GEAR"), 37);
    lesson->tutorial2 =
        Localize(Hint("Hint2", first, {0.5f, 0}, {-360, 1000}, "HOLD TO BRAKE"), 36);
}

// The player's car gets brake lamps for the pedals to light and a ground contact on each wheel.
void DecoratePlayerCar(GameObject* car, CarRole role) {
    if (role != CarRole::Player) return;
    std::shared_ptr<Material> lamps = PedalBrakeLights::Ensure(car);
    if (PedalInputPanel::instance) PedalInputPanel::instance->lamb = lamps;
    if (tryBreak::instance) tryBreak::instance->lamb = lamps;
    for (WheelCollider* wheel : car->GetComponentsInChildren<WheelCollider>(true))
        wheel->gameObject()->AddComponent<WheelGroundContact>()->wheel = wheel;
}

// On balance roads the tumble trigger waits at the top of the first ramp, where
// the car takes off; a road with no ramp has it half-way, so the first level
// (which is flat) still teaches the balance.
void AddTumbleTrigger(GameObject* road, const content::RoadPiece& piece) {
    if (!CarRemote().gasBreakSystemBalance || piece.surface.empty()) return;
    float length = 0.0f, z = -1.0f, width = piece.surface.front().width;
    for (const content::RoadSegment& s : piece.surface) {
        length += s.length;
        if (z < 0.0f && s.height > 0.0f) {
            z = length;
            width = s.width;
        }
    }
    if (z < 0.0f) z = length * 0.5f;
    GameObject* go = GameObject::Create("TumbleTrigger", road);
    go->transform()->SetLocalPosition({0.0f, content::RoadSurfaceHeight(piece, z) + 1.5f, z});
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize({width, 3.0f, 2.0f});
    box->SetIsTrigger(true);
    go->AddComponent<tumble>();
}

struct PedalDressing final : RaceDressing {
    void DressCar(GameObject* car, CarRole role) override { DecoratePlayerCar(car, role); }
    void DressRoad(GameObject* road, const content::RoadPiece& piece) override {
        AddTumbleTrigger(road, piece);
    }
};

}  // namespace

void BuildPedalsUi(GameObject* canvas) {
    static constexpr SpriteRecipe kRecipes[] = {{"UI/HeldPlate", "flat:rounded:#FFFFFF"}};
    RegisterSpriteRecipes(kRecipes);
    BuildPedalPanel(canvas);
    BuildBrakeButton(canvas);
    static PedalDressing dressing;
    RaceScreens::links().AddDressing(&dressing);
}
