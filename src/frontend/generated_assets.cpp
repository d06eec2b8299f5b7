/*
 * Registers a provider for each known picture and sound path, so an asset is built when it is
 * asked for and not at start-up. A sprite receives its size and a generator name, while a clip
 * receives its length and a function that makes the samples later.
 */
#include "frontend/generated_assets.h"

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/resources/resources.h"
#include "engine/resources/sprite.h"
#include "frontend/sound_synth.h"
#include "frontend/sprite_generator.h"

namespace frontend {

void RegisterGeneratedAssets() {
    for (const std::string& path : SpriteGenerator::KnownPaths()) {
        // The lambda copies path, because it runs after the loop variable is gone.
        engine::Resources::Register<engine::Sprite>(
            path, engine::Resources::Provider<engine::Sprite>([path] {
                auto s = std::make_shared<engine::Sprite>();
                s->path = path;
                SpriteGenerator::Size(path, s->width, s->height);
                s->generator = kArtGeneratorPrefix + path;
                return s;
            }));
    }
    for (const std::string& path : SoundSynth::KnownPaths()) {
        engine::Resources::Register<engine::AudioClip>(
            path, engine::Resources::Provider<engine::AudioClip>([path] {
                // Synthesised when first played: a headless run never plays one.
                return engine::AudioClip::CreateDeferred(
                    path, SoundSynth::kSampleRate, 1, SoundSynth::Frames(path),
                    SoundSynth::IsLoop(path), [path] {
                        // An unknown sound yields an empty sample list rather than a null access.
                        auto sound = SoundSynth::Generate(path);
                        return sound ? sound->samples : std::vector<float>();
                    });
            }));
    }
}

}  // namespace frontend
