#pragma once
// A particle effect with a small CPU simulation, so headless runs and tests
// see the same particles the front end draws as billboards. Stepped once a
// frame by scaled time (or unscaled, per system); random draws come from the
// system's own generator, seeded from the engine's Random at Play so a seeded
// run replays the same particles.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {

class ParticleSystem : public Behaviour {
  public:
    enum class SimulationSpace { Local, World };  // Local particles move with the transform
    enum class ShapeType { Cone, Sphere };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;  // metres per second, in the simulation space
        float age = 0.0f;  // seconds
        float lifetime = 1.0f;
        float size = 1.0f;  // metres
        Color color = Color::white();
    };
    struct Burst {
        float time = 0.0f;  // seconds into each cycle
        int count = 0;
    };

    // Settings (plain data, read every step).
    struct MainSettings {
        float duration = 5.0f;  // seconds of one emission cycle
        bool looping = true;
        float startDelay = 0.0f;  // seconds before the first cycle
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        Color startColor = Color::white();
        float gravityModifier = 0.0f;  // multiple of 9.81 m/s² downwards
        int maxParticles = 1000;
        SimulationSpace simulationSpace = SimulationSpace::Local;
        bool playOnAwake = true;  // plays whenever the object becomes active
        bool useUnscaledTime = false;
    } main;
    struct EmissionSettings {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        std::vector<Burst> bursts;
    } emission;
    struct ShapeSettings {
        ShapeType type = ShapeType::Cone;  // a cone opens along local +z
        float angle = 25.0f;               // degrees between the cone's axis and its side
        float radius = 1.0f;               // metres; 0 emits from a point
    } shape;
    bool useAutoRandomSeed = true;
    uint32_t randomSeed = 0;  // used when useAutoRandomSeed is off

    // Starts (or resumes) emission; a playing system keeps its cycle.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless told to clear.
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    // Freezes emission and particles until Play.
    void Pause(bool withChildren = true);
    // Removes every live particle; the play state is unchanged.
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    // Advances the simulation by `seconds` (the frame loop calls it with the frame time).
    void Simulate(float seconds);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    // Playing, and inside an emission cycle.
    bool isEmitting() const;
    // Playing or paused, or particles still alive.
    bool IsAlive() const { return state_ != State::Stopped || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle (negative during the start delay).
    float time() const { return static_cast<float>(cycleTime_); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForEach(bool withChildren, F&& fn);
    void Spawn(int count);
    void EmitOverInterval(double from, double to, bool includeFrom);
    float NextFloat();  // [0, 1)

    State state_ = State::Stopped;
    bool cycleOver_ = false;  // a non-looping cycle has ended
    double cycleTime_ = 0.0;
    double rateCarry_ = 0.0;   // fractional particles owed by the rate
    bool cycleFresh_ = false;  // the next step includes bursts at the cycle's start
    uint32_t rng_ = 1;
    std::vector<Particle> particles_;
};

}  // namespace engine
