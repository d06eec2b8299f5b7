#pragma once
// One running animation, owned by the world's TweenManager. Made by
// Tweens::To (a value), Tweens::NewSequence or a shortcut (tween_shortcuts.h);
// configured with the fluent setters before its first update.
//
// Lifetime. The manager deletes a tween at the end of the first tween pass
// after it ended (completed or killed), so a Tween* is safe to use in the
// frame it was made or ended in; keep a Ref<Tween> to hold one longer: it
// reads null once the tween is gone.
//
// Timeline. The delay runs once, then `loops` legs of `duration` seconds each.
// Restart plays every leg from the start value to the end value; Yoyo plays the
// even legs backwards (so 2 loops go there and back, 3 loops end at the end
// value); Incremental shifts each leg by the change of the first. The start
// value is read when the delay ends.
//
// Callbacks, in the order they fire: OnStart (once, when the delay ends),
// OnUpdate (after each advance), OnStepComplete (at the end of each leg),
// OnComplete (after the last leg), OnKill (whenever a tween ends, after
// OnComplete). A tween that ends because its target was destroyed, or that a
// scene load ends, calls none of them. Callbacks may create, kill or complete
// tweens, this one included; an exception from one is logged and swallowed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/object.h"
#include "engine/math/animation_curve.h"
#include "engine/tween/ease.h"

namespace engine {

class Sequence;
class TweenManager;

// Frame times are sums of many small steps; a leg of exactly one second must
// end on the frame that reaches it, not a frame late by a rounding error.
inline constexpr double kTweenTimeEpsilon = 1e-6;

enum class LoopType {
    Restart,      // every leg from start to end
    Yoyo,         // forwards, backwards, forwards...
    Incremental,  // every leg continues from where the previous one ended
};

enum class UpdateType {
    Normal,  // in the frame's update pass, by the frame's time step
    Fixed,   // in every physics step, by the fixed step
};

class Tween : public Object {
  public:
    using Callback = std::function<void()>;
    using Id = std::variant<std::monostate, int, std::string>;

    ~Tween() override;

    // ---- settings: call before the tween's first update ----
    // The shape of each leg; the default is OutQuad (Linear for sequences).
    Tween* SetEase(Ease ease);
    // Uses the curve as the ease (see EvaluateCurveEase); a curve without keys is refused.
    Tween* SetEase(AnimationCurve curve);
    // `loops` legs (-1: endless, never completes by itself); 0 or below -1 is refused.
    Tween* SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds to wait before the start value is read and the first leg begins.
    Tween* SetDelay(float seconds);
    // A tag for Tweens::Kill(id) and Tweens::IsTweening(id); a string and an int id are distinct.
    Tween* SetId(std::string id);
    Tween* SetId(int id);
    // Ties the tween to an object: it ends silently when the object (or, for a
    // component, its GameObject) is destroyed, and Tweens::Kill(target) finds it.
    Tween* SetTarget(Object* target);
    // Which pass advances the tween, and whether time scale applies (Normal only;
    // fixed steps never run at time scale 0 anyway). Ignored inside a sequence.
    Tween* SetUpdate(UpdateType type, bool ignoreTimeScale = false);
    // The end value is an offset from the start value.
    Tween* SetRelative(bool relative = true);
    // Plays from the end value to the current one: sets the end value at once.
    // Call SetRelative first when the end value is an offset. Value tweens only.
    Tween* From();

    // The callbacks (order and rules at the top of this file); each replaces the previous one.
    Tween* OnStart(Callback callback);
    Tween* OnUpdate(Callback callback);
    Tween* OnStepComplete(Callback callback);
    Tween* OnComplete(Callback callback);
    Tween* OnKill(Callback callback);

    // ---- control (a tween inside a sequence is controlled by its sequence) ----
    // Ends the tween where it is (OnKill), or as Complete() when `complete`.
    void Kill(bool complete = false);
    // Jumps to the end and ends (OnComplete, OnKill); an endless tween finishes its current leg.
    void Complete();
    void Pause();
    void Play();
    // Back to the start value (the one read at the first start), delay included.
    void Restart();

    // Running or paused, not yet ended.
    bool IsActive() const;
    // Active and not paused (waiting out the delay counts as playing).
    bool IsPlaying() const;
    // Seconds into the current leg, in [0, Duration()].
    float Elapsed() const;
    // Seconds of one leg.
    float Duration() const { return static_cast<float>(duration_); }
    int CompletedLoops() const { return completedLoops_; }
    // The object set with SetTarget, or null (also once it is destroyed).
    Object* target() const { return target_.get(); }

  protected:
    Tween() = default;

    // Reads the start state; called once, when the tween is first reached.
    virtual void Startup() {}
    // Shows leg `leg` at fraction `e` (eased, yoyo direction applied) of its way.
    virtual void Render(int leg, double e) = 0;
    // Back to before the start without callbacks (Restart, sequence loops).
    virtual void Rewind();
    // Makes this a From() tween; false when it cannot be one.
    virtual bool MakeFrom() { return false; }
    // True when a target it writes to is gone.
    virtual bool TargetLost() const;
    virtual bool MatchesTarget(uint64_t objectId) const;
    virtual bool MatchesId(const Id& id) const;

    // Shows the tween at `localTime` seconds after its creation (delay included),
    // firing the callbacks passed on the way; true once it reached its end.
    bool GoTo(double localTime);
    double TotalDuration() const;
    // Killed, or inside a sequence that was.
    bool Ended() const;
    bool IsBackwardLeg(int leg) const { return loopType_ == LoopType::Yoyo && leg % 2 == 1; }
    double EaseAt(int leg, double legFraction) const;
    // Runs the callback in `slot`, logging (never passing on) what it throws.
    void Fire(Callback& slot, const char* which);
    // For log lines: the id, or the instance number.
    std::string Describe() const;
    // Logs and refuses a control call on a tween a sequence owns; false when refused.
    bool Controllable(const char* what) const;

    friend class Sequence;
    friend class TweenManager;
    friend class Tweens;

    // ---- settings ----
    double duration_ = 0.0;
    double delay_ = 0.0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    std::shared_ptr<const AnimationCurve> curve_;  // replaces ease_ when set
    UpdateType updateType_ = UpdateType::Normal;
    bool ignoreTimeScale_ = false;
    bool relative_ = false;
    Id id_;
    Ref<Object> target_;
    Ref<Object> targetOwner_;  // the target's GameObject when the target is a component
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

    // ---- state ----
    double elapsed_ = 0.0;    // seconds advanced since creation or Restart (top-level tweens)
    double lastTime_ = -1.0;  // the local time last shown; negative: never shown
    int completedLoops_ = 0;
    bool started_ = false;
    bool paused_ = false;
    bool killed_ = false;
    bool running_ = false;  // inside Advance or Finish: control calls are deferred
    enum class Deferred { None, Complete, Restart } deferred_ = Deferred::None;
    Sequence* parent_ = nullptr;

  private:
    // Called by the manager once per pass of the tween's update type.
    void Advance(double deltaSeconds);
    // Ends without callbacks (target gone, scene load, a throwing getter or setter).
    void EndSilently() { killed_ = true; }
    void EndWithKill();
    void Finish();
    void RestartNow();
    // Runs fn; a throw from a getter or setter is logged and ends the tween silently.
    template <class F>
    void Guarded(const char* what, F&& fn);
};

}  // namespace engine
