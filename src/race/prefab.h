#pragma once
// Object templates by resource path ("Other/FinishLine", "Other/SliderArea"):
// a prefab is a builder registered under its path, so instantiating one is a
// resource load like any other and a path nobody registered is an error
// naming it. The scene code registers the race's prefabs.
#include <string>
#include <string_view>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
}

struct Prefab {
    // A plain function: a template holds no state of the screen that registered it.
    using Builder = engine::GameObject* (*)(engine::GameObject* parent);
    std::string path;
    Builder build;  // makes one new copy under `parent` (a root when null)
};

class Prefabs {
  public:
    // Makes `build` the prefab at `path`, replacing any earlier one.
    static void Register(std::string_view path, Prefab::Builder build);
    // A new copy of the prefab at `path` under `parent`; null, with one
    // "RACE:" error line naming the path, when there is no such prefab.
    static engine::GameObject* Instantiate(std::string_view path,
                                           engine::GameObject* parent = nullptr);
    // The same, placed at a world position and rotation.
    static engine::GameObject* Instantiate(std::string_view path, engine::Vector3 position,
                                           engine::Quaternion rotation,
                                           engine::GameObject* parent = nullptr);
    static bool Exists(std::string_view path);
};
