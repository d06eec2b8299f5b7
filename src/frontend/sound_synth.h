#pragma once
// The game's sounds, synthesised under the resource paths the game plays
// them by ("Sounds/Engine_03", "Sounds/Victory", ...). Deterministic: the
// same path always gives the same samples.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/audio_mixer.h"

namespace frontend {

class SoundSynth {
  public:
    static constexpr int kSampleRate = 44100;

    static bool Knows(std::string_view path);
    // Made to repeat without a seam (the engine tone, the siren).
    static bool IsLoop(std::string_view path);
    static std::vector<std::string> KnownPaths();
    // The sound's length in frames without making it; 0 when it is unknown.
    static int Frames(std::string_view path);
    // The sound; null and one error line naming the path when it is unknown.
    static std::shared_ptr<const SoundData> Generate(std::string_view path);
    // The engine tone's fundamental at pitch 1, in hertz; its loop holds whole periods.
    static constexpr double kEngineHz = 63.0;
};

}  // namespace frontend
