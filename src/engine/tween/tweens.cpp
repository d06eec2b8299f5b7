/*
 * Connects the static Tweens calls to the current world's TweenManager. Calls that make a tween
 * use Get, which creates the manager when needed; calls that end or count tweens use Find, so
 * asking about tweens never creates one, and without a manager the answer is 0 or false.
 */
#include "engine/tween/tweens.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

namespace engine {

Tween* Tweens::Register(std::unique_ptr<Tween> tween, bool valid, float durationSeconds) {
    // A tween without accessors is ended before it is added, so it never runs, yet the manager
    // still owns it and the caller gets a usable pointer.
    if (!valid) {
        Log::Error("TWEEN", "Tweens::To needs both a getter and a setter; the tween does nothing");
        tween->EndSilently();
    } else if (!(durationSeconds >= 0.0f) || !std::isfinite(durationSeconds)) {
        // The negated comparison also catches NaN, which fails every ordering test; isfinite then
        // rejects infinity.
        Log::Error("TWEEN",
                   "Tweens::To: duration {} s; a duration is 0 s or more, so it completes at once",
                   durationSeconds);
        // Replaces the bad value the constructor has already stored.
        tween->duration_ = 0.0;
    }
    return TweenManager::Get().Add(std::move(tween));
}

Sequence* Tweens::NewSequence() {
    auto owned = std::unique_ptr<Sequence>(new Sequence());
    // Taken before the move, because Add takes ownership and returns a plain Tween pointer, not a
    // Sequence.
    Sequence* raw = owned.get();
    TweenManager::Get().Add(std::move(owned));
    return raw;
}

int Tweens::Kill(const Object* target, bool complete) {
    TweenManager* m = TweenManager::Find();
    return m ? m->Kill(target, complete) : 0;
}

int Tweens::Kill(int id, bool complete) {
    TweenManager* m = TweenManager::Find();
    return m ? m->Kill(Tween::Id(id), complete) : 0;
}

int Tweens::Kill(std::string_view id, bool complete) {
    TweenManager* m = TweenManager::Find();
    // The view is copied into a string for the id, so the caller's characters need not be
    // null-terminated.
    return m ? m->Kill(Tween::Id(std::string(id)), complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenManager* m = TweenManager::Find();
    return m ? m->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const Object* target) {
    TweenManager* m = TweenManager::Find();
    return m && m->IsTweening(target);
}

bool Tweens::IsTweening(int id) {
    TweenManager* m = TweenManager::Find();
    return m && m->IsTweening(Tween::Id(id));
}

bool Tweens::IsTweening(std::string_view id) {
    TweenManager* m = TweenManager::Find();
    return m && m->IsTweening(Tween::Id(std::string(id)));
}

int Tweens::ActiveCount() {
    TweenManager* m = TweenManager::Find();
    return m ? m->ActiveCount() : 0;
}

}  // namespace engine
