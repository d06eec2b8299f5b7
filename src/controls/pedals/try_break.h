#pragma once
// The brake button of the gearbox levels (remote `gearBreakSystemActive`).
// Held, it locks the player's wheels against the engine: the drive model
// re-applies motor torque every physics step while the brake torque holds.
// On its first frame it makes room for itself next to the gearbox panel and
// the rev counter, or, when the remote switch is off, hides itself and gives
// its place to them.
#include <memory>

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace engine {
class GameObject;
class Image;
class Material;
class RectTransform;
}  // namespace engine

class tryBreak : public engine::Behaviour {
  public:
    static tryBreak* instance;

    static constexpr float kBrakeTorqueNm = 2000000.0f;
    static constexpr float kBrakeDrag = 1.0f;
    // Where the gearbox panel goes when the button is on, measured from the top
    // centre of the race canvas (x right, y up, canvas units).
    static inline const engine::Vector2 kGearboxSpot{122.0f, -1123.2f};
    // The names the gear gate's builder gives its panels under the race canvas.
    static constexpr const char* kGearboxName = "Gearbox";
    static constexpr const char* kDevirinatorName = "GaugeArea";

    // ---- scene wiring ----
    engine::GameObject* breakpedal = nullptr;
    engine::Image* brakecolor = nullptr;
    std::shared_ptr<engine::Material> lamb;  // the player car's brake lamps
    // Found by name under the canvas on the first frame when not set.
    engine::RectTransform* Gearbox = nullptr;
    engine::RectTransform* Devirinator = nullptr;
    engine::GameObject* BrakeTutorial = nullptr;  // the button's hint

    // ---- state ----
    bool brake = false;
    bool gearBreakSystemActive = false;  // remote `gearBreakSystemActive`, copied on initialisation

    void BrakeButtonDown();
    void BrakeButtonUp();

    // A point of the race canvas given from its top centre, in canvas space.
    static engine::Vector2 FromCanvasTop(const engine::RectTransform& anyElement,
                                         engine::Vector2 offset);
    // Moves `lead` so its pivot lands on `canvasPoint`, and `follower` by the same
    // amount so the two keep their layout; either may be null (the other then leads).
    static void PlacePair(engine::RectTransform* lead, engine::RectTransform* follower,
                          engine::Vector2 canvasPoint);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void FindPanels();
    // The button belongs to the gearbox: it stays off on pedal and wheel levels and after the
    // finish.
    bool GearboxLevelRunning() const;
    engine::Material* Lamps();
    void Press(float opacity, float scale);
};
