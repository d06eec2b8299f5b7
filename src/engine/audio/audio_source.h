#pragma once
// A sound player on an object: its own clip (looped or not) plus any number
// of one-shots layered on top. It keeps only the playheads; the front end's
// mixer reads clip, playhead, pitch and volume each audio block. Playheads
// move by the unscaled frame time × pitch, so a slowed game keeps its sound
// speed, and stand still while the listener is paused.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Behaviour {
  public:
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1.0f;  // times the source's volume
        double time = 0.0;         // seconds into the clip
    };

    bool loop = false;
    bool playOnAwake = true;  // plays the clip whenever the object becomes active
    bool mute = false;
    bool ignoreListenerPause = false;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // A new clip stops the source's own playback (one-shots carry on).
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // clamped to 0..3; 0 holds the playhead

    // Starts the clip from the beginning, or resumes it when paused.
    void Play();
    // Ends the clip and every one-shot; the playhead returns to 0.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever is playing, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    // The source's own clip is playing (paused or finished is not playing).
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Seconds into the source's own clip.
    double time() const { return time_; }
    void SetTime(double seconds);  // clamped to the clip
    // Frames into the clip, as a mixer indexes it.
    long long timeSamples() const;
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    // What the mixer multiplies the clip by: volume × the listener's volume, 0 when muted.
    float EffectiveVolume() const;

    // Moves every playhead by `seconds` × pitch (Update calls it with the unscaled frame time).
    void Advance(double seconds);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0.0;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
