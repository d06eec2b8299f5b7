#pragma once
// The content assets as resources: Resources::Load<content::LevelAssetCreate>
// ("Scriptables/LevelData"), "Scriptables/MapPool", "Scriptables/EnemyData".
// The three are read together from the resource root and shared: every load
// returns the same instance until the resource cache is cleared (an
// application restart). Also generates the art and sounds the content names
// (road textures, engine sounds) under their paths, and runs the start-up
// content check.
#include <string>
#include <string_view>
#include <vector>

class RaceContent {
  public:
    static constexpr const char* kLevelDataPath = "Scriptables/LevelData";
    static constexpr const char* kMapPoolPath = "Scriptables/MapPool";
    static constexpr const char* kEnemyDataPath = "Scriptables/EnemyData";

    // Registers the loaders of the three content types and the generated
    // resources; safe to call again (after Resources::Reset, say).
    static void Install();
    // The start-up check: one line per violation (load errors first, else
    // the content rules and the resource paths); empty when the race may be
    // built. The answer is kept for the loaded content, so scene reloads pay nothing.
    [[nodiscard]] static std::vector<std::string> Check();
    // Is there a resource at this path: a sprite, a sound or a text?
    static bool ResourceExists(std::string_view path);
};
