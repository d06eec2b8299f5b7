/*
 * Gives game code short static calls for the clock, scene loading and object lifetime, all
 * forwarded to the current World. Nothing is stored here: each getter reads the World's TimeState
 * at the moment of the call and casts its seconds to float. The two setters clamp their input
 * before writing it back to that same state.
 */
#pragma once
// The clock of the current World, as game code reads it.
#include "engine/core/world.h"

namespace engine {

class Time {
  public:
    // Scaled seconds of this frame (of this physics step inside FixedUpdate).
    static float deltaTime() {
        const TimeState& t = World::instance().time();
        // The same call thus serves both Update and FixedUpdate code: inside a physics step it
        // returns the step length, elsewhere the frame's scaled time.
        return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
    }
    static float unscaledDeltaTime() {
        return static_cast<float>(World::instance().time().unscaledDeltaTime);
    }
    static float time() { return static_cast<float>(World::instance().time().time); }
    static float unscaledTime() {
        return static_cast<float>(World::instance().time().unscaledTime);
    }
    static float fixedTime() { return static_cast<float>(World::instance().time().fixedTime); }
    static float realtimeSinceStartup() {
        return static_cast<float>(World::instance().time().realtimeSinceStartup);
    }
    static float fixedDeltaTime() {
        return static_cast<float>(World::instance().time().fixedDeltaTime);
    }
    static void SetFixedDeltaTime(float seconds) {
        // The step length stays at 0.0001 or more: 0, a negative value or NaN all fail the
        // comparison and give 0.0001.
        World::instance().time().fixedDeltaTime = seconds > 1e-4f ? seconds : 1e-4f;
    }
    static float timeScale() { return static_cast<float>(World::instance().time().timeScale); }
    // Negative scales are clamped to 0.
    static void SetTimeScale(float scale) {
        // NaN fails the comparison as well and becomes 0.
        World::instance().time().timeScale = scale > 0.0f ? scale : 0.0f;
    }
    static uint64_t frameCount() { return World::instance().time().frameCount; }
};

class SceneManager {
  public:
    static void LoadScene(int buildIndex) { World::instance().LoadScene(buildIndex); }
    static void LoadScene(std::string_view name) { World::instance().LoadScene(name); }
    static SceneInfo GetActiveScene() { return World::instance().activeScene(); }
    static int sceneCountInBuildSettings() { return World::instance().sceneCount(); }
};

// Object lifetime helpers with the short names game code uses.
inline void Destroy(Object* o, float delaySeconds = 0.0f) {
    // The delay is in seconds and defaults to 0.
    World::instance().Destroy(o, delaySeconds);
}
inline void DontDestroyOnLoad(GameObject* go) {
    World::instance().DontDestroyOnLoad(go);
}

}  // namespace engine
