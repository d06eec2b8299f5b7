#include "race/race_hooks.h"

#include "engine/core/app_statics.h"

RaceHooks& RaceHooks::instance() {
    static RaceHooks hooks;
    return hooks;
}

namespace {
// A restart starts without the screens of the previous run.
const bool registered = engine::AppStatics::Register([] { RaceHooks::instance() = RaceHooks{}; });
}  // namespace
