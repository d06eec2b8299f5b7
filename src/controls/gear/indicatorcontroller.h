#pragma once
// The green shift zone on the rev counter. Every frame (while the green-zone
// feature is on) it reads the needle's angle: inside the zone the lit zone
// sprite shows, and a shift then counts as a green shift; outside it the lit
// sprite hides and the engine torque drops back to 3, so a green shift's
// boost lasts only while the needle stays in the zone. In a drag race the
// zone narrows with the drag level and its sprites change.
//
// It sits on the rev counter's dial, so it runs only while the gauge shows.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine
class Vehicle;

class Indicatorcontroller : public engine::Behaviour {
  public:
    static Indicatorcontroller* instance;

    // The torque outside the zone.
    static constexpr float kBaseEngineTorque = 3.0f;

    engine::RectTransform* ibre = nullptr;  // the needle it reads
    engine::Image* meterLight = nullptr;    // the lit zone; shown = the needle is in the zone
    engine::Image* meterDark = nullptr;     // the unlit zone
    engine::Ref<Vehicle> ve;                // the player's car, taken on the first frame

    // A zone in needle angles (degrees, 0..360, both ends inside) and its sprites.
    struct Zone {
        float fromDeg = 296.0f;
        float toDeg = 340.0f;
        const char* darkSprite = nullptr;  // null: the scene's own zone sprites stay
        const char* lightSprite = nullptr;
    };
    // The zone of a race: drag races by drag level; false for a drag level
    // outside 1..10, which leaves the sprites, the lit state and the torque alone.
    static bool ZoneFor(bool dragRace, int dragLevel, Zone& zone);
    // The needle's rotation about the screen axis as an angle in [0, 360).
    static float NeedleAngle(const engine::RectTransform& needle);

    // The lit sprite is showing: the shift reads this.
    bool NeedleInZone() const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ApplySprites(const Zone& zone);
    bool dragRace_ = false;
    int dragLevel_ = 1;  // read once per race: it changes only at the finish
    const char* appliedDark_ = nullptr;
};
