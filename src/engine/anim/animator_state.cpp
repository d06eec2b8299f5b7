/*
 * Builds a state through chained setters and answers for its length and for its tracks at a given
 * second. A refused length or speed logs an error and leaves the old value, so the chain carries
 * on.
 */
#include "engine/anim/animator_state.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

// Worked out anew on each call until a length is set: tracks ending at 2 s and an event at 3.5 s
// give 3.5, and a state with neither gives 0.
float AnimatorState::length() const {
    if (length_ >= 0.0f) return length_;
    float end = 0.0f;
    for (const auto& t : tracks_) end = std::max(end, t.endTime());
    for (const auto& e : events_) end = std::max(end, e.time);
    return end;
}

AnimatorState& AnimatorState::SetLength(float seconds) {
    if (seconds < 0.0f) {
        Log::Error("ANIM", "state '{}': length {} s is negative; keeping the length of its keys",
                   name_, seconds);
        return *this;
    }
    length_ = seconds;
    return *this;
}

AnimatorState& AnimatorState::SetSpeed(float speed) {
    if (speed < 0.0f) {
        Log::Error("ANIM", "state '{}': speed {} is negative; states only play forwards", name_,
                   speed);
        return *this;
    }
    speed_ = speed;
    return *this;
}

AnimatorState& AnimatorState::AddTrack(AnimationTrack track) {
    tracks_.push_back(std::move(track));
    return *this;
}

AnimatorState& AnimatorState::AddEvent(float timeSeconds, std::string method) {
    events_.push_back({std::max(0.0f, timeSeconds), std::move(method)});
    // A stable sort keeps events of equal time in the order they were added.
    std::stable_sort(
        events_.begin(), events_.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return *this;
}

void AnimatorState::Apply(float seconds) const {
    for (const auto& t : tracks_) t.Apply(seconds);
}

}  // namespace engine
