#pragma once
#include <string>
#include <vector>

#include "engine/anim/animation_track.h"

namespace engine {

// A method called by name on the animator's object when the state's playhead
// reaches `time` (GameObject::SendMessage).
struct AnimationEvent {
    float time = 0.0f;  // seconds into the state
    std::string method;
};

// One named state of an Animator: tracks, events, length and playback.
// Built in code and chained:
//   AnimatorState("StartCountdown").SetLength(3.5f)
//       .AddEvent(0.2f, "TrafficSoundPlay").AddEvent(3.5f, "GameStarter")
class AnimatorState {
  public:
    explicit AnimatorState(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Seconds: as set, else the latest key or event time.
    float length() const;
    bool loop() const { return loop_; }
    float speed() const { return speed_; }
    const std::vector<AnimationTrack>& tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

    AnimatorState& SetLength(float seconds);
    AnimatorState& SetLoop(bool loop) {
        loop_ = loop;
        return *this;
    }
    // Playback rate; negative rates are refused with an error (states play forwards).
    AnimatorState& SetSpeed(float speed);
    AnimatorState& AddTrack(AnimationTrack track);
    AnimatorState& AddEvent(float timeSeconds, std::string method);

    // Writes every track's value at `seconds` into its property.
    void Apply(float seconds) const;

  private:
    std::string name_;
    float length_ = -1.0f;  // negative: derived from keys and events
    bool loop_ = false;
    float speed_ = 1.0f;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
