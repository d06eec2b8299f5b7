/*
 * Plays tweens and callbacks along one shared timeline. The builder calls place items at a start
 * time, kept sorted in items_, while duration_ tracks the end and lastStart_ the start that Join
 * reuses; they are refused once the sequence has started. During play, Render turns a leg and a
 * fraction into a position, and PlayTo moves each tween to its local time and fires the callbacks
 * crossed since lastPosition_. Added tweens are owned by the sequence, which also answers target
 * and id queries for them.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

namespace engine {

Sequence::Sequence() {
    // A timeline keeps the timing of its parts unless asked to reshape it.
    ease_ = Ease::Linear;
}

// ---- building ---------------------------------------------------------------------

bool Sequence::ValidTime(const char* what, float seconds) const {
    // NaN fails the first comparison and infinity the second, so neither can get into duration_ or
    // an item's start.
    if (seconds >= 0.0f && std::isfinite(seconds)) return true;
    Log::Error("TWEEN", "Sequence.{} on sequence {}: {} s; times are 0 s or more", what, Describe(),
               seconds);
    return false;
}

bool Sequence::Open(const char* what) const {
    if (!started_) return true;
    Log::Error(
        "TWEEN",
        "Sequence.{} on sequence {}: it has started; fill a sequence before its first update", what,
        Describe());
    return false;
}

// The null test must stay first because the later ones read the tween. Only the first reason that
// applies is logged.
bool Sequence::Accepts(const char* what, Tween* tween) const {
    if (!Open(what)) return false;
    const char* why = nullptr;
    if (!tween)
        why = "the tween is null";
    else if (tween == this)
        why = "a sequence cannot contain itself";
    else if (tween->parent_)
        why = "the tween is in a sequence already";
    else if (tween->killed_)
        why = "the tween has ended";
    else if (tween->started_ || tween->lastTime_ >= 0.0)
        why = "the tween has started";
    if (!why) return true;
    Log::Error("TWEEN", "Sequence.{} on sequence {}: {}", what, Describe(), why);
    return false;
}

// Nothing in the sequence changes until the checks have passed and Adopt has handed over
// ownership.
void Sequence::AddTween(const char* what, double at, Tween* tween) {
    if (!Accepts(what, tween)) return;
    std::unique_ptr<Tween> owned = TweenManager::Get().Adopt(tween);
    if (!owned) {
        Log::Error("TWEEN",
                   "Sequence.{} on sequence {}: tween {} was not made by this world's tweens", what,
                   Describe(), tween->Describe());
        return;
    }
    if (owned->loops_ < 0) {
        Log::Error(
            "TWEEN",
            "Sequence.{} on sequence {}: tween {} loops endlessly and would never let the sequence "
            "end; it plays once",
            what, Describe(), owned->Describe());
        // Corrected before TotalDuration() is asked below, since that length goes into duration_.
        owned->loops_ = 1;
    }
    owned->parent_ = this;
    // An item inside the timeline leaves the end alone: with duration_ 5, a 2 s tween at 1 keeps
    // 5, while one at 4 makes it 6.
    duration_ = std::max(duration_, at + owned->TotalDuration());
    lastStart_ = at;
    Item item;
    item.at = at;
    item.tween = std::move(owned);
    AddItem(std::move(item));
}

void Sequence::AddItem(Item item) {
    // upper_bound puts an item behind those with the same start, so joined items keep the order
    // they were added in, and PlayTo visits them in that order.
    auto it = std::upper_bound(items_.begin(), items_.end(), item.at,
                               [](double at, const Item& i) { return at < i.at; });
    items_.insert(it, std::move(item));
}

Sequence* Sequence::Append(Tween* tween) {
    AddTween("Append", duration_, tween);
    return this;
}

Sequence* Sequence::Join(Tween* tween) {
    AddTween("Join", lastStart_, tween);
    return this;
}

Sequence* Sequence::Insert(float atSeconds, Tween* tween) {
    if (ValidTime("Insert", atSeconds)) AddTween("Insert", atSeconds, tween);
    return this;
}

// Adds no item, only moves the end: a 2 s tween and a 1 s interval make the next Append start at
// 3. lastStart_ stays, so a Join still lines up with the last item.
Sequence* Sequence::AppendInterval(float seconds) {
    if (Open("AppendInterval") && ValidTime("AppendInterval", seconds)) duration_ += seconds;
    return this;
}

Sequence* Sequence::PrependInterval(float seconds) {
    if (!Open("PrependInterval") || !ValidTime("PrependInterval", seconds)) return this;
    // All starts shift by the same amount, so the items stay sorted; lastStart_ has to shift too,
    // or a later Join would miss its partner.
    for (Item& item : items_) item.at += seconds;
    duration_ += seconds;
    lastStart_ += seconds;
    return this;
}

Sequence* Sequence::AppendCallback(Callback callback) {
    return InsertCallback(static_cast<float>(duration_), std::move(callback));
}

Sequence* Sequence::InsertCallback(float atSeconds, Callback callback) {
    if (!Open("InsertCallback") || !ValidTime("InsertCallback", atSeconds)) return this;
    Item item;
    item.at = atSeconds;
    item.callback = std::move(callback);
    // A callback has no length but still extends the timeline when placed past its end, as
    // otherwise no position would reach it.
    duration_ = std::max(duration_, item.at);
    lastStart_ = item.at;
    AddItem(std::move(item));
    return this;
}

// ---- playing ---------------------------------------------------------------------------

void Sequence::Startup() {
    if (loopType_ == LoopType::Incremental) {
        Log::Error("TWEEN",
                   "sequence {}: Incremental loops apply to value tweens; it restarts instead",
                   Describe());
        loopType_ = LoopType::Restart;
    }
}

void Sequence::Render(int leg, double e) {
    // The clamp keeps an overshooting ease from leaving the timeline.
    double position = std::clamp(e, 0.0, 1.0) * duration_;
    double from = lastPosition_;
    bool includeFrom = false;
    if (leg != lastLeg_) {
        // On the first leg, or a repeat that is not a yoyo, play starts over from 0. includeFrom
        // lets a callback at exactly 0 fire, which the open lower bound in PlayTo would otherwise
        // skip.
        if (lastLeg_ < 0 || loopType_ != LoopType::Yoyo) {
            if (lastLeg_ >= 0) RewindItems();
            from = 0.0;
            includeFrom = true;
        }
        // A yoyo leg turns where the last one ended, whose callbacks have fired.
        lastLeg_ = leg;
    }
    // Stored before PlayTo, so a callback that rewinds this sequence does not have its reset
    // overwritten afterwards.
    lastPosition_ = position;
    PlayTo(from, position, includeFrom);
}

void Sequence::PlayTo(double from, double to, bool includeFrom) {
    // A callback belongs to the step whose end lies within the time epsilon
    // past it; consecutive steps share their ends, so each fires once.
    constexpr double eps = kTweenTimeEpsilon;
    if (to >= from) {
        // Ended() is asked before each item because a callback may end the sequence midway. Every
        // tween gets its local time, which is negative while its start is still ahead.
        for (size_t i = 0; i < items_.size() && !Ended(); ++i) {
            Item& item = items_[i];
            if (item.tween)
                item.tween->GoTo(to - item.at);
            else if ((includeFrom ? item.at >= from - eps : item.at > from + eps) &&
                     item.at <= to + eps)
                Fire(item.callback, "a sequence callback");
        }
        return;
    }
    // Backwards, latest first, so earlier tweens of the same value show last.
    for (size_t i = items_.size(); i-- > 0 && !Ended();) {
        // The bounds mirror the forward ones: a step from 4 to 2 fires a callback at 2 but not one
        // at 4, which belongs to the step that ended there.
        Item& item = items_[i];
        if (item.tween)
            item.tween->GoTo(to - item.at);
        else if (item.at >= to - eps && item.at < from - eps)
            Fire(item.callback, "a sequence callback");
    }
}

// Goes latest first, like backward play, so where tweens share a value the earliest is rewound
// last. Callbacks are not fired.
void Sequence::RewindItems() {
    for (size_t i = items_.size(); i-- > 0;)
        if (items_[i].tween) items_[i].tween->Rewind();
}

void Sequence::Rewind() {
    RewindItems();
    // A leg of -1 makes the next Render count as the first, so callbacks at 0 fire again. started_
    // is left as it is, so rewinding does not reopen the sequence for building.
    lastLeg_ = -1;
    lastPosition_ = 0.0;
    lastTime_ = -1.0;
    completedLoops_ = 0;
}

// ---- targets and ids --------------------------------------------------------------------

bool Sequence::TargetLost() const {
    // One part with a lost target is enough for the whole sequence to count as lost.
    if (Tween::TargetLost()) return true;
    for (const Item& item : items_)
        if (item.tween && item.tween->TargetLost()) return true;
    return false;
}

bool Sequence::MatchesTarget(uint64_t objectId) const {
    if (Tween::MatchesTarget(objectId)) return true;
    for (const Item& item : items_)
        if (item.tween && item.tween->MatchesTarget(objectId)) return true;
    return false;
}

// An id set on a single part matches the whole sequence, just as a part's target does in
// MatchesTarget.
bool Sequence::MatchesId(const Id& id) const {
    if (Tween::MatchesId(id)) return true;
    for (const Item& item : items_)
        if (item.tween && item.tween->MatchesId(id)) return true;
    return false;
}

}  // namespace engine
