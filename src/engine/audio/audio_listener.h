#pragma once

namespace engine {

// What every source is heard through: a global pause (sources stand still
// unless they ignore it) and the master volume the mixer applies.
class AudioListener {
  public:
    static bool paused() { return paused_; }
    static void SetPaused(bool paused) { paused_ = paused; }
    static float volume() { return volume_; }
    // Clamped to 0..1.
    static void SetVolume(float volume) {
        volume_ = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    }
    static void Reset() {
        paused_ = false;
        volume_ = 1.0f;
    }

  private:
    static inline bool paused_ = false;
    static inline float volume_ = 1.0f;
};

}  // namespace engine
