#include "race/car_context.h"

#include "core/remote_config_manager.h"
#include "engine/core/time.h"

const RemoteConfigManager& CarRemote() {
    if (RemoteConfigManager::instance) return *RemoteConfigManager::instance;
    // Never destroyed: it outlives every world that might read it.
    static const RemoteConfigManager* defaults = new RemoteConfigManager();
    return *defaults;
}

bool InEventScene() {
    engine::World* world = engine::World::current();
    return world && world->activeScene().buildIndex == 1;
}
