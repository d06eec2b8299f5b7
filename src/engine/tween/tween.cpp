/*
 * Turns elapsed seconds into rendered legs and callbacks for one tween. Advance adds the pass's
 * step to elapsed_ and hands the sum to GoTo, which picks the leg, calls Render and fires the
 * callbacks passed since lastTime_. Complete takes the same path by jumping elapsed_ to the end,
 * while Restart rewinds and lets the next Advance begin again. While running_ is set, Complete and
 * Restart only leave a request in deferred_, so GoTo is not re-entered. Ending a tween just sets
 * killed_; its owner deletes it later.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/sequence.h"

namespace engine {

namespace {
// A huge step over a tiny leg would otherwise replay millions of legs in one pass.
constexpr int kMaxLegsPerStep = 1000;
}  // namespace

Tween::~Tween() = default;

// Callers must check killed_ afterwards, since a throw ends the tween without OnKill. Exceptions
// from callbacks do not reach this point, because Fire catches them first.
template <class F>
void Tween::Guarded(const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("TWEEN", "tween {} stopped: its getter or setter threw during {}: {}",
                   Describe(), what, e.what());
        EndSilently();
    } catch (...) {
        Log::Error("TWEEN", "tween {} stopped: its getter or setter threw during {}", Describe(),
                   what);
        EndSilently();
    }
}

// ---- settings ------------------------------------------------------------------

Tween* Tween::SetEase(Ease ease) {
    ease_ = ease;
    // EaseAt prefers the curve, so one left here would override the new ease.
    curve_.reset();
    return this;
}

Tween* Tween::SetEase(AnimationCurve curve) {
    if (curve.length() == 0) {
        Log::Error("TWEEN", "SetEase on tween {}: the curve has no keys; the ease is unchanged",
                   Describe());
        return this;
    }
    curve_ = std::make_shared<const AnimationCurve>(std::move(curve));
    return this;
}

Tween* Tween::SetLoops(int loops, LoopType type) {
    // With 0 loops the last leg would be -1, and any negative count is treated as endless
    // elsewhere.
    if (loops == 0 || loops < -1) {
        Log::Error("TWEEN", "SetLoops on tween {}: {} loops; use 1 or more, or -1 for endless",
                   Describe(), loops);
        return this;
    }
    loops_ = loops;
    loopType_ = type;
    return this;
}

Tween* Tween::SetDelay(float seconds) {
    // The negated comparison also refuses NaN, which fails every ordered comparison.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
        Log::Error("TWEEN", "SetDelay on tween {}: {} s; a delay is 0 s or more", Describe(),
                   seconds);
        return this;
    }
    delay_ = seconds;
    return this;
}

Tween* Tween::SetId(std::string id) {
    id_ = std::move(id);
    return this;
}

Tween* Tween::SetId(int id) {
    id_ = id;
    return this;
}

Tween* Tween::SetTarget(Object* target) {
    target_ = Ref<Object>(target);
    auto* component = dynamic_cast<Component*>(target);
    // Replaces any earlier owner too, so a target that is no component leaves none behind.
    targetOwner_ = Ref<Object>(component ? component->gameObject() : nullptr);
    return this;
}

Tween* Tween::SetUpdate(UpdateType type, bool ignoreTimeScale) {
    updateType_ = type;
    ignoreTimeScale_ = ignoreTimeScale;
    return this;
}

Tween* Tween::SetRelative(bool relative) {
    relative_ = relative;
    return this;
}

Tween* Tween::From() {
    if (killed_) return this;
    if (started_) {
        Log::Error("TWEEN",
                   "From() on tween {} after it started; call it right after creating the tween",
                   Describe());
        return this;
    }
    bool made = false;
    Guarded("From", [&] { made = MakeFrom(); });
    // When MakeFrom threw, killed_ is set and Guarded has already logged the reason.
    if (!made && !killed_)
        Log::Error("TWEEN", "From() on tween {}: only value tweens can play from their end value",
                   Describe());
    return this;
}

Tween* Tween::OnStart(Callback callback) {
    onStart_ = std::move(callback);
    return this;
}
Tween* Tween::OnUpdate(Callback callback) {
    onUpdate_ = std::move(callback);
    return this;
}
Tween* Tween::OnStepComplete(Callback callback) {
    onStepComplete_ = std::move(callback);
    return this;
}
Tween* Tween::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return this;
}
Tween* Tween::OnKill(Callback callback) {
    onKill_ = std::move(callback);
    return this;
}

// ---- control ----------------------------------------------------------------------

bool Tween::Controllable(const char* what) const {
    if (parent_) {
        Log::Error("TWEEN",
                   "{} on tween {}: it belongs to a sequence; control the sequence instead", what,
                   Describe());
        return false;
    }
    return true;
}

void Tween::Kill(bool complete) {
    // A plain kill takes effect at once, even from a callback: GoTo sees it through Ended() and
    // stops. Kill(true) may be deferred, as Complete is.
    if (killed_ || !Controllable("Kill")) return;
    if (complete) {
        Complete();
        return;
    }
    EndWithKill();
}

void Tween::Complete() {
    if (killed_ || !Controllable("Complete")) return;
    // There is a single slot, so the last request made during a step wins.
    if (running_) {
        deferred_ = Deferred::Complete;
        return;
    }
    Finish();
}

void Tween::Pause() {
    if (Controllable("Pause")) paused_ = true;
}

void Tween::Play() {
    if (Controllable("Play")) paused_ = false;
}

void Tween::Restart() {
    if (killed_ || !Controllable("Restart")) return;
    if (running_) {
        deferred_ = Deferred::Restart;
        return;
    }
    RestartNow();
}

bool Tween::IsActive() const {
    return parent_ ? parent_->IsActive() : !killed_;
}

bool Tween::IsPlaying() const {
    return parent_ ? parent_->IsPlaying() : !killed_ && !paused_;
}

// With a delay of 1 s, legs of 2 s and lastTime_ at 4.5, 3.5 s have been played and one leg is
// complete, which gives 1.5.
float Tween::Elapsed() const {
    if (lastTime_ < delay_) return 0.0f;
    // After the last leg, subtracting the completed legs would give 0 rather than a full leg.
    if (loops_ > 0 && completedLoops_ >= loops_) return Duration();
    double played = std::min(lastTime_, TotalDuration()) - delay_;
    return static_cast<float>(std::clamp(played - completedLoops_ * duration_, 0.0, duration_));
}

void Tween::EndWithKill() {
    // Set before OnKill fires, so a Kill or Complete called from that callback returns at once.
    killed_ = true;
    Fire(onKill_, "OnKill");
}

void Tween::Finish() {
    // Gives an endless tween a finite end: with 4 legs completed it becomes 5 loops and ends after
    // the current one.
    if (loops_ < 0) loops_ = completedLoops_ + 1;
    elapsed_ = TotalDuration();
    running_ = true;
    Guarded("Complete", [&] { GoTo(elapsed_); });
    running_ = false;
    // Requests made by callbacks during this jump are dropped, as the tween is ending anyway.
    deferred_ = Deferred::None;
    if (!killed_) EndWithKill();
}

// started_ stays true, so the next run skips Startup and OnStart and reuses the start state
// already read.
void Tween::RestartNow() {
    Guarded("Restart", [&] { Rewind(); });
    elapsed_ = 0.0;
    paused_ = false;
}

// ---- playing ------------------------------------------------------------------------

void Tween::Advance(double deltaSeconds) {
    if (killed_ || paused_) return;
    // Checked before stepping, so that no setter runs on a target that is gone.
    if (TargetLost()) {
        EndSilently();
        return;
    }
    if (loops_ < 0 && duration_ <= 0.0) {
        Log::Error("TWEEN", "tween {} loops endlessly over 0 s; it plays once instead", Describe());
        loops_ = 1;
    }
    elapsed_ += deltaSeconds;
    bool ended = false;
    running_ = true;
    Guarded("update", [&] { ended = GoTo(elapsed_); });
    running_ = false;
    if (killed_) return;
    Deferred deferred = deferred_;
    deferred_ = Deferred::None;
    // A request outranks the normal end: Restart from OnComplete replays the tween without OnKill.
    // Complete on a tween that has just ended fires nothing twice, because GoTo returns early when
    // the time is unchanged.
    if (deferred == Deferred::Complete)
        Finish();
    else if (deferred == Deferred::Restart)
        RestartNow();
    else if (ended)
        EndWithKill();
}

bool Tween::GoTo(double t) {
    double total = TotalDuration();
    if (t >= total - kTweenTimeEpsilon) t = total;
    // This time was already shown, so nothing is rendered or fired again.
    if (t == lastTime_) return t == total;
    if (t < delay_ - kTweenTimeEpsilon) {
        // Played back to before its start (inside a yoyo sequence): show the start once.
        if (started_ && lastTime_ >= delay_) Render(0, EaseAt(0, 0.0));
        completedLoops_ = 0;
        lastTime_ = t;
        return false;
    }
    if (!started_) {
        started_ = true;
        Startup();
        Fire(onStart_, "OnStart");
        // OnStart may have killed this tween or a sequence around it; the same check follows the
        // other callbacks.
        if (Ended()) return false;
    }
    bool atEnd = t == total;
    int leg = 0;
    double s = 1.0;
    // The exact end belongs to the last leg at fraction 1. For 3 legs of 2 s, dividing 6 by 2
    // would give leg 3 at fraction 0, which does not exist.
    if (atEnd) {
        leg = loops_ - 1;
    } else if (duration_ > 0.0) {
        double played = t - delay_;
        // The epsilon absorbs rounding: with legs of 1 s, 1.9999995 s played counts as leg 2, and
        // the clamp turns its slightly negative fraction into 0.
        leg = static_cast<int>(std::floor((played + kTweenTimeEpsilon) / duration_));
        s = std::clamp((played - leg * duration_) / duration_, 0.0, 1.0);
    }
    if (leg < completedLoops_) completedLoops_ = leg;  // played backwards inside a sequence
    // Older legs beyond the cap are skipped without callbacks: going from leg 0 to leg 5000
    // replays only legs 4000 to 4999.
    completedLoops_ = std::max(completedLoops_, leg - kMaxLegsPerStep);
    // Shows each passed leg at its end before its callback. Stepping from 0.5 s to 2.5 s over 1 s
    // legs finishes legs 0 and 1, then shows leg 2 halfway.
    while (completedLoops_ < leg) {
        Render(completedLoops_, EaseAt(completedLoops_, 1.0));
        ++completedLoops_;
        Fire(onStepComplete_, "OnStepComplete");
        if (Ended()) return false;
    }
    Render(leg, EaseAt(leg, s));
    // Stored before OnUpdate, so Elapsed() inside the callback reads the new time.
    lastTime_ = t;
    Fire(onUpdate_, "OnUpdate");
    if (Ended()) return false;
    if (!atEnd) return false;
    // The loop above stops short of the last leg, so it is counted here.
    completedLoops_ = loops_;
    Fire(onStepComplete_, "OnStepComplete");
    if (Ended()) return false;
    Fire(onComplete_, "OnComplete");
    return true;
}

void Tween::Rewind() {
    // Before the start there is no start state to show.
    if (started_) Render(0, EaseAt(0, 0.0));
    lastTime_ = -1.0;
    completedLoops_ = 0;
}

bool Tween::Ended() const {
    for (const Tween* t = this; t; t = t->parent_)
        if (t->killed_) return true;
    return false;
}

double Tween::TotalDuration() const {
    // Infinity keeps GoTo from ever finding the end of an endless tween.
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return delay_ + duration_ * loops_;
}

double Tween::EaseAt(int leg, double s) const {
    // Mirrored before easing, so a backward leg retraces the same shape: 0.25 is eased as 0.75.
    if (IsBackwardLeg(leg)) s = 1.0 - s;
    if (curve_) return EvaluateCurveEase(*curve_, static_cast<float>(s));
    if (ease_ == Ease::Linear) return s;  // keeps double precision for sequence timelines
    return Evaluate(ease_, static_cast<float>(s));
}

// ---- targets, ids, callbacks --------------------------------------------------------

namespace {
bool Gone(const Ref<Object>& ref) {
    // Id 0 means no target was set, which is different from a target that was destroyed.
    if (ref.id() == 0) return false;
    Object* o = ref.get();
    return !o || o->destroyRequested();
}
}  // namespace

bool Tween::TargetLost() const {
    return Gone(target_) || Gone(targetOwner_);
}

bool Tween::MatchesTarget(uint64_t objectId) const {
    // Without the zero check, tweens with no target would match id 0.
    return objectId != 0 && (target_.id() == objectId || targetOwner_.id() == objectId);
}

bool Tween::MatchesId(const Id& id) const {
    // Index 0 is the empty alternative, so untagged tweens match no id, not even an empty one.
    return id_.index() != 0 && id_ == id;
}

void Tween::Fire(Callback& slot, const char* which) {
    if (!slot) return;
    // Taken out while it runs: it may replace itself, and a copy would allocate every step.
    Callback call;
    // The slot is empty during the call, so a nested Fire of it does nothing.
    call.swap(slot);
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error("TWEEN", "{} of tween {} threw: {}", which, Describe(), e.what());
    } catch (...) {
        Log::Error("TWEEN", "{} of tween {} threw an unknown exception", which, Describe());
    }
    // Put back only when the callback did not install a replacement.
    if (!slot) slot.swap(call);
}

std::string Tween::Describe() const {
    if (const int* i = std::get_if<int>(&id_)) return fmt::format("id {}", *i);
    if (const std::string* s = std::get_if<std::string>(&id_)) return fmt::format("'{}'", *s);
    return fmt::format("#{}", GetInstanceID());
}

}  // namespace engine
