#pragma once
// Internal to the World's scheduler: one running delayed routine.
#include <memory>

#include "engine/core/routine.h"

namespace engine {

class Behaviour;

struct RoutineState {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    uint64_t ownerId = 0;
    bool done = false;
    bool running = false;        // inside resume(): destroying the frame now would be fatal
    bool stopRequested = false;  // stop asked while running; honoured when resume() returns
    std::shared_ptr<RoutineState> child;  // the routine this one waits for
};

}  // namespace engine
