/*
 * Runs a particle effect: play control, emission and motion. Play sets up a cycle clock and the
 * random state; Update then passes the frame time to Simulate, which moves the living particles,
 * works out which emissions fall inside the step and spawns them. The clock is negative during the
 * start delay, and one flag marks a cycle that has not yet emitted, another a one-shot cycle that
 * has ended. Stopping ends emission only, unless a clear is asked for, so particles already out
 * can finish their lives.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"

namespace engine {

namespace {
// Frame times are sums of float steps; a boundary must not be missed by a rounding error.
constexpr double kEpsilon = 1e-6;
constexpr float kGravity = 9.81f;
// The shortest cycle accepted, so a zero duration cannot spin the step loop.
constexpr double kMinDuration = 1e-3;
}  // namespace

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true)) fn(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        // A paused system resumes where it was, with clock and random state kept. One still
        // emitting is left alone, but one whose single cycle has ended restarts even while its
        // last particles live.
        if (ps.state_ == State::Paused) {
            ps.state_ = State::Playing;
            return;
        }
        if (ps.state_ == State::Playing && !ps.cycleOver_) return;
        ps.state_ = State::Playing;
        ps.cycleOver_ = false;
        // A delay of 2 seconds starts the clock at -2. Without a delay the cycle is fresh at once,
        // so bursts at time 0 fire in the first step.
        ps.cycleTime_ = -std::max(0.0f, ps.main.startDelay);
        ps.cycleFresh_ = ps.cycleTime_ >= 0.0;
        ps.rateCarry_ = 0.0;
        uint32_t seed =
            ps.useAutoRandomSeed ? static_cast<uint32_t>(Random::Range(1, INT_MAX)) : ps.randomSeed;
        ps.rng_ = seed != 0 ? seed : 0x9E3779B9u;  // the generator's state must not be zero
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& ps) {
        ps.state_ = State::Stopped;
        if (behavior == StopBehavior::StopEmittingAndClear) ps.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        // A stopped system is not paused, otherwise Play would resume it without setting up a new
        // cycle.
        if (ps.state_ == State::Playing) ps.state_ = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

bool ParticleSystem::isEmitting() const {
    return state_ == State::Playing && !cycleOver_;
}

void ParticleSystem::Emit(int count) {
    Spawn(count);
}

float ParticleSystem::NextFloat() {
    // xorshift32: small, and independent of the game's own stream once seeded.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to but never reaching 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Spawn(int count) {
    // Limits the request to the free room: with a maximum of 100 and 95 alive, asking for 10 gives
    // 5. A full system gives zero or less and the loop does not run.
    count = std::min(count, main.maxParticles - particleCount());
    const Transform* t = transform();
    for (int i = 0; i < count; ++i) {
        Vector3 local, direction;
        if (shape.type == ShapeType::Cone) {
            // The square root spreads points evenly over the disc; a plain random radius would
            // crowd the centre.
            float r = std::sqrt(NextFloat()), a = NextFloat() * 2.0f * Mathf::PI;
            float ux = r * std::cos(a), uy = r * std::sin(a);
            // Directions open out with distance from the axis, so a rim particle leaves at the
            // full angle: at 45 degrees the spread is 1, one unit sideways per unit forward. The
            // clamp keeps the tangent finite.
            float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
            local = {ux * shape.radius, uy * shape.radius, 0.0f};
            direction = Vector3{ux * spread, uy * spread, 1.0f}.normalized();
        } else {
            // An even z with an even angle gives directions spread uniformly over a sphere, and
            // the cube root below fills its volume evenly.
            float z = NextFloat() * 2.0f - 1.0f, a = NextFloat() * 2.0f * Mathf::PI;
            float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = {ring * std::cos(a), ring * std::sin(a), z};
            local = direction * (shape.radius * std::cbrt(NextFloat()));
        }
        Particle p;
        p.lifetime = main.startLifetime;
        p.size = main.startSize;
        p.color = main.startColor;
        if (main.simulationSpace == SimulationSpace::World) {
            // Converted once at birth, so a world-space particle no longer follows the emitter.
            p.position = t->TransformPoint(local);
            p.velocity = t->TransformDirection(direction) * main.startSpeed;
        } else {
            p.position = local;
            p.velocity = direction * main.startSpeed;
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::EmitOverInterval(double from, double to, bool includeFrom) {
    if (!emission.enabled) return;
    // Fractions carry over between steps: at 10 per second, a step of 0.25 s makes 2.5, so 2 spawn
    // and 0.5 waits; the next reaches 3 and spawns 3.
    rateCarry_ += std::max(0.0f, emission.rateOverTime) * (to - from);
    int due = static_cast<int>(std::floor(rateCarry_ + kEpsilon));
    rateCarry_ -= due;
    for (const Burst& b : emission.bursts) {
        // The start counts only for a fresh cycle, the end always. A burst at 0.5 therefore fires
        // in the step 0 to 0.5 and not again in 0.5 to 1.
        bool after = includeFrom ? b.time + kEpsilon >= from : b.time > from + kEpsilon;
        if (after && b.time <= to + kEpsilon) due += b.count;
    }
    if (due > 0) Spawn(due);
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (state_ == State::Paused || !(seconds > 0.0f)) return;
    // 1. Age and move what is alive; the dead leave.
    Vector3 gravity{0.0f, -kGravity * main.gravityModifier, 0.0f};
    // Local particles store position and velocity in the emitter's frame, so world-down must be
    // turned into that frame.
    if (main.simulationSpace == SimulationSpace::Local)
        gravity = transform()->InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age + kEpsilon >= p.lifetime; });

    // 2. Emit over the step, cycle by cycle (a long step may cross several).
    if (state_ == State::Playing && !cycleOver_) {
        double duration = std::max<double>(main.duration, kMinDuration);
        double remaining = seconds;
        // The guard bounds the work of one huge step; time left after 1000 rounds is dropped.
        for (int guard = 0; remaining > kEpsilon && guard < 1000; ++guard) {
            if (cycleTime_ < 0.0) {  // the start delay
                double step = std::min(remaining, -cycleTime_);
                cycleTime_ += step;
                remaining -= step;
                if (cycleTime_ >= -kEpsilon) {
                    cycleTime_ = 0.0;
                    cycleFresh_ = true;
                }
                continue;
            }
            // A step is cut at the cycle's end. With a looping duration of 1, the clock at 0.8 and
            // a step of 0.5, it emits over 0.8 to 1, restarts, then emits over 0 to 0.3.
            double end = std::min(cycleTime_ + remaining, duration);
            EmitOverInterval(cycleTime_, end, cycleFresh_);
            cycleFresh_ = false;
            remaining -= end - cycleTime_;
            cycleTime_ = end;
            if (cycleTime_ + kEpsilon < duration) break;
            if (!main.looping) {
                cycleOver_ = true;
                break;
            }
            cycleTime_ = 0.0;
            cycleFresh_ = true;
        }
    }
    // 3. A finished one-shot effect stops once its last particle is gone.
    if (state_ == State::Playing && cycleOver_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // Clears as well, so enabling the object again does not show old particles.
    Stop(false, StopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Update() {
    if (!IsAlive()) return;
    Simulate(main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace engine
