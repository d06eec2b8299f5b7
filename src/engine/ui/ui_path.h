#pragma once
// UI paths: the chain of object names from the root, "Canvas/PlayArea/StartButton".
// Paths are part of the automation interface.
#include <string>
#include <string_view>

#include "engine/ui/ui_types.h"

namespace engine {

class GameObject;

class UiPath {
  public:
    // The object at `path` (root name first), inactive ones included so the
    // caller can say why it cannot be used. Where siblings share a name the
    // first active one wins, else the first. The error names the first
    // missing step: "'Canvas/PlayArea' has no child 'StartButton'".
    static UiLookup Resolve(std::string_view path);
    // The path of an object; empty for null.
    static std::string Of(const GameObject* object);
};

}  // namespace engine
