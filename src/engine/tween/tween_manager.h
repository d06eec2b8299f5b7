#pragma once
// Owns and advances every tween of one World; dies with it. Game code talks
// to it through Tweens (tweens.h); this is the System the frame loop ticks.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace engine {

class TweenManager final : public System {
  public:
    // Where the manager sits among the world's systems: after the rest, so a
    // tween sees the values the other systems produced this step.
    static constexpr int kSystemOrder = 100;

    // The current world's manager, created on first use.
    static TweenManager& Get();
    // The current world's manager, or null when no tween was made yet.
    static TweenManager* Find();

    TweenManager() = default;
    ~TweenManager() override;

    // Takes ownership; a tween added during a tween pass first advances in the next one.
    Tween* Add(std::unique_ptr<Tween> tween);
    // Hands a not yet started tween over to a sequence; null when this manager does not hold it.
    std::unique_ptr<Tween> Adopt(Tween* tween);

    // Ends the active tweens matching; returns how many.
    int Kill(const Object* target, bool complete);
    int Kill(const Tween::Id& id, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object* target) const;
    bool IsTweening(const Tween::Id& id) const;
    // Active top-level tweens and sequences (tweens inside a sequence count as part of it).
    int ActiveCount() const;

    // Advances the Fixed tweens by the world's fixed step.
    void OnFixedUpdate(float fixedDeltaSeconds) override;
    // Advances the Normal tweens by the frame's scaled (or unscaled) time step.
    void OnUpdate() override;
    // Ends, silently, every tween whose target was destroyed or that has no target.
    void OnSceneUnloaded() override;

  private:
    void Pass(UpdateType type, double scaledSeconds, double unscaledSeconds);
    // Deletes ended tweens and takes in those added during the pass.
    void Sweep();
    template <class F>
    int KillMatching(bool complete, F&& matches);
    template <class F>
    bool AnyActive(F&& matches) const;

    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> added_;  // made during the current pass
    bool inPass_ = false;
};

}  // namespace engine
