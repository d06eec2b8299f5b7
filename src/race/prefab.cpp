/*
 * Keeps builder functions under resource paths and makes game objects from them on request. A path
 * must be registered before it can be instantiated; an unknown path, or one with an empty builder,
 * logs an error and yields null, which callers have to check.
 */
#include "race/prefab.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"

void Prefabs::Register(std::string_view path, Prefab::Builder build) {
    auto prefab = std::make_shared<Prefab>();
    prefab->path = std::string(path);
    prefab->build = std::move(build);
    engine::Resources::Register<Prefab>(path, std::move(prefab));
}

bool Prefabs::Exists(std::string_view path) {
    return engine::Resources::TryLoad<Prefab>(path) != nullptr;
}

engine::GameObject* Prefabs::Instantiate(std::string_view path, engine::GameObject* parent) {
    std::shared_ptr<Prefab> prefab = engine::Resources::TryLoad<Prefab>(path);
    if (!prefab || !prefab->build) {
        engine::Log::Error("RACE", "no prefab at resource path \"{}\"", path);
        return nullptr;
    }
    // Built in one go: the copy's components wake once it is complete.
    engine::World::BuildScope build(engine::World::instance());
    return prefab->build(parent);
}

engine::GameObject* Prefabs::Instantiate(std::string_view path, engine::Vector3 position,
                                         engine::Quaternion rotation, engine::GameObject* parent) {
    // This scope outlasts the one inside the nested call, so position and rotation are set before
    // the copy's components wake. Without it they would wake at the builder's own pose.
    engine::World::BuildScope build(engine::World::instance());
    engine::GameObject* go = Instantiate(path, parent);
    if (go) {
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    }
    return go;
}
