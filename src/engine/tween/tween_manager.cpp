/*
 * Owns the tweens that are not inside a sequence and advances them, those of one update type per
 * pass. Tweens made during a pass wait in added_ until Sweep moves them into tweens_, after
 * dropping the ended ones and the slots emptied by Adopt. Kills and queries search both lists, so
 * a tween is found from the moment it is added. Between an end and the next sweep a dead tween
 * stays in its list, which is why loops test for null and killed_.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

namespace engine {

TweenManager& TweenManager::Get() {
    return World::instance().GetOrCreateSystem<TweenManager>(kSystemOrder);
}

// Unlike Get, this creates neither a world nor a manager, and returns null when either is absent.
TweenManager* TweenManager::Find() {
    World* world = World::current();
    return world ? world->FindSystem<TweenManager>() : nullptr;
}

// The world is going away: its tweens end without callbacks, as their targets
// and whatever their callbacks capture may be gone already.
TweenManager::~TweenManager() = default;

// A tween added during a pass is first advanced in a later one. The returned pointer stays valid
// when the list grows or the tween changes lists, as only the unique_ptr moves.
Tween* TweenManager::Add(std::unique_ptr<Tween> tween) {
    Tween* raw = tween.get();
    (inPass_ ? added_ : tweens_).push_back(std::move(tween));
    return raw;
}

// Hands over ownership and leaves a null slot instead of erasing it, so the indices of a running
// pass stay put. A tween in neither list gives null.
std::unique_ptr<Tween> TweenManager::Adopt(Tween* tween) {
    for (auto* list : {&tweens_, &added_}) {
        for (auto& owned : *list) {
            if (owned.get() == tween)
                return std::move(owned);  // the empty slot goes at the next sweep
        }
    }
    return nullptr;
}

// ---- passes ------------------------------------------------------------------------

void TweenManager::OnFixedUpdate(float) {
    // The world's own double step, so fifty steps of 0.02 s make one second exactly.
    double step = World::instance().time().fixedDeltaTime;
    // Both steps are the same, so ignoreTimeScale_ has no effect on fixed tweens.
    Pass(UpdateType::Fixed, step, step);
}

void TweenManager::OnUpdate() {
    const TimeState& time = World::instance().time();
    Pass(UpdateType::Normal, time.deltaTime, time.unscaledDeltaTime);
}

void TweenManager::Pass(UpdateType type, double scaledSeconds, double unscaledSeconds) {
    inPass_ = true;
    // By index: callbacks may add tweens (to added_) but never reorder this list.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        // A callback earlier in this pass may have emptied the slot through Adopt.
        if (!t || t->updateType_ != type) continue;
        t->Advance(t->ignoreTimeScale_ ? unscaledSeconds : scaledSeconds);
    }
    inPass_ = false;
    Sweep();
}

void TweenManager::Sweep() {
    // A tween killed outside a pass also waits for this, whichever update type runs next.
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t || t->killed_; });
    // Tweens that were both added and killed during the pass are moved too; the next sweep removes
    // them.
    for (auto& t : added_)
        if (t) tweens_.push_back(std::move(t));
    added_.clear();
}

void TweenManager::OnSceneUnloaded() {
    for (auto* list : {&tweens_, &added_}) {
        for (auto& t : *list) {
            if (!t || t->killed_) continue;
            bool hasTarget = t->target_.id() != 0;
            // A tween whose target outlives the scene keeps playing; the rest end without OnKill.
            if (!hasTarget || t->TargetLost()) t->EndSilently();
        }
    }
}

// ---- kill and query ------------------------------------------------------------------

template <class F>
int TweenManager::KillMatching(bool complete, F&& matches) {
    // Collect first: OnKill and OnComplete may add or kill tweens.
    std::vector<Ref<Tween>> found;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t && !t->killed_ && matches(*t)) found.emplace_back(t.get());
    int count = 0;
    for (Ref<Tween>& ref : found) {
        Tween* t = ref.get();
        // An earlier callback may have ended or deleted this one. If the first of three matches
        // kills the third in its OnKill, the result is 2.
        if (!t || t->killed_) continue;
        t->Kill(complete);
        ++count;
    }
    return count;
}

template <class F>
bool TweenManager::AnyActive(F&& matches) const {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t && !t->killed_ && matches(*t)) return true;
    return false;
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    uint64_t id = target->GetInstanceID();
    return KillMatching(complete, [id](const Tween& t) { return t.MatchesTarget(id); });
}

int TweenManager::Kill(const Tween::Id& id, bool complete) {
    return KillMatching(complete, [&id](const Tween& t) { return t.MatchesId(id); });
}

// Tweens that callbacks add while this runs survive, because the matches were collected
// beforehand.
int TweenManager::KillAll(bool complete) {
    return KillMatching(complete, [](const Tween&) { return true; });
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    uint64_t id = target->GetInstanceID();
    return AnyActive([id](const Tween& t) { return t.MatchesTarget(id); });
}

bool TweenManager::IsTweening(const Tween::Id& id) const {
    return AnyActive([&id](const Tween& t) { return t.MatchesId(id); });
}

// Paused tweens count, while adopted ones do not, as their slots are null.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list) n += t && !t->killed_;
    return n;
}

}  // namespace engine
