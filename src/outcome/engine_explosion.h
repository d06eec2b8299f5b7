#pragma once
// The blast of a blown engine, played before the explosion panel comes in:
// a fireball, black smoke rising from it, sparks, a white-hot flash over the
// whole picture, a short shake of the camera (which turns onto the car) and a
// bang. The panel asks for
// it and gets a call when it is over (`kSeconds` later), so the player sees
// the car go up before being asked to continue. One per scene (`instance`).
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class EngineExplosion : public engine::Behaviour {
  public:
    static EngineExplosion* instance;

    static constexpr float kSeconds = 0.9f;       // the bang to the panel coming in
    static constexpr float kFlashSeconds = 0.4f;  // the flash fades out over this
    static constexpr float kShakeMetres = 0.45f;
    static constexpr float kShakeSeconds = 0.6f;
    static constexpr float kFocusSeconds = 0.35f;  // the camera turns onto the car
    static constexpr const char* kSound = "Explosion";
    // Names of the effect object and its parts; the front end draws each part by its name.
    static constexpr const char* kEffectName = "EngineExplosion";
    static constexpr const char* kFireballName = "ExplosionFireball";
    static constexpr const char* kSmokeName = "ExplosionSmoke";
    static constexpr const char* kSparksName = "ExplosionSparks";

    engine::Image* flash = nullptr;  // full-screen; hidden between blasts

    // Sets the blast off at `at` (world); `then` runs once it is over. A second
    // blast while one plays restarts it and replaces `then`.
    void Blast(engine::Vector3 at, std::function<void()> then);
    bool blasting() const { return blasting_; }
    // The effect object of the latest blast while it lives (it outlives the blast by its smoke).
    engine::GameObject* effect() const { return effect_.get(); }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::GameObject* BuildEffect(engine::Vector3 at);

    bool blasting_ = false;
    float age_ = 0.0f;
    std::function<void()> then_;
    engine::Ref<engine::GameObject> effect_;
};
