#pragma once
// Puts the generated art and the synthesised sounds under their resource
// paths, so Resources::Load<Sprite>("Other/NitroOn") and
// Resources::Load<AudioClip>("Sounds/Engine_03") find them, headless or not.
// Pictures carry no pixels here (the front end draws them by path); sounds
// are synthesised on their first load.
namespace frontend {

// Idempotent: registering again replaces the same entries.
void RegisterGeneratedAssets();

// The generator name a generated Sprite carries: "art:" + its path.
inline constexpr const char* kArtGeneratorPrefix = "art:";

}  // namespace frontend
