#pragma once
// Value animations for game code: the entry points of the tween library.
//
//   float alpha = 1;
//   Tweens::To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.2f)
//       ->SetTarget(this)->OnComplete([this] { Hide(); });
//
// A tween is owned by the current World's TweenManager and dies with it; see
// tween.h for its settings, loops and callbacks, sequence.h for timelines and
// tween_shortcuts.h for transforms. A shortcut for another component is two
// lines: To() on its getter and setter, and SetTarget on the component.
//
// Matching. Kill(target) and IsTweening(target) find tweens whose target is
// that object, or (for a GameObject) one of its components; a sequence
// matches when it or any tween in it does, and is killed whole.
#include <concepts>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/value_tween.h"

namespace engine {

class Tweens {
  public:
    // Animates the value read by `getter` to `end` over `durationSeconds`, writing it through
    // `setter` each step; T is float, int (rounded), Vector2, Vector3, Color or Quaternion (slerp).
    template <class T>
    static Tween* To(std::function<std::type_identity_t<T>()> getter,
                     std::function<void(std::type_identity_t<T>)> setter, T end,
                     float durationSeconds);
    // The same with T read off the getter, so `To(getAlpha, setAlpha, 0, 0.2f)` is a float tween.
    template <class Getter, class Setter, class End>
    requires std::invocable<Getter&> && kTweenable<std::decay_t<std::invoke_result_t<Getter&>>>
    static Tween* To(Getter&& getter, Setter&& setter, End end, float durationSeconds) {
        using T = std::decay_t<std::invoke_result_t<Getter&>>;
        return To<T>(std::function<T()>(std::forward<Getter>(getter)),
                     std::function<void(T)>(std::forward<Setter>(setter)), static_cast<T>(end),
                     durationSeconds);
    }
    // An empty timeline to Append to.
    static Sequence* NewSequence();

    // Ends the tweens of `target` (see Matching above); returns how many ended.
    static int Kill(const Object* target, bool complete = false);
    // Ends the tweens with that id; returns how many ended.
    static int Kill(int id, bool complete = false);
    static int Kill(std::string_view id, bool complete = false);
    // Ends every tween and sequence of the world; returns how many ended.
    static int KillAll(bool complete = false);
    // True while an active (running or paused) tween matches.
    static bool IsTweening(const Object* target);
    static bool IsTweening(int id);
    static bool IsTweening(std::string_view id);
    // Active top-level tweens and sequences of the current world.
    static int ActiveCount();

  private:
    // Checks the duration and hands the tween to the world (an inert, ended one on bad input).
    static Tween* Register(std::unique_ptr<Tween> tween, bool valid, float durationSeconds);
};

template <class T>
Tween* Tweens::To(std::function<std::type_identity_t<T>()> getter,
                  std::function<void(std::type_identity_t<T>)> setter, T end,
                  float durationSeconds) {
    static_assert(kTweenable<T>,
                  "Tweens::To animates float, int, Vector2, Vector3, Color or Quaternion");
    bool valid = getter && setter;
    if (!valid) {
        // Keeps the chain of setters callable; the tween never runs.
        getter = [] { return T{}; };
        setter = [](T) {};
    }
    return Register(
        std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), end, durationSeconds),
        valid, durationSeconds);
}

}  // namespace engine
