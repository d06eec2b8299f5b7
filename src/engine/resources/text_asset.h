#pragma once
#include <string>

namespace engine {

// The contents of a text file under the resource root ("Scriptables/LevelData"
// is <root>/Scriptables/LevelData.json).
struct TextAsset {
    std::string path;  // the resource path it was loaded under
    std::string file;  // the file it came from, empty when registered in code
    std::string text;
};

}  // namespace engine
