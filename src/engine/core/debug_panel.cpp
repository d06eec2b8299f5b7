/*
 * Keeps the debug panel's run state and, in a separate list, the startup hooks that Start runs
 * once per run, after which container() hands out the registered container.
 */
#include "engine/core/debug_panel.h"

#include "engine/core/app_statics.h"
#include "engine/core/log.h"

namespace engine {

namespace {

struct State {
    bool started = false;
    bool development = false;
    DebugOptionsContainer* container = nullptr;
};

State& S() {
    static State s;
    return s;
}

// A function-local static is built on first use, so a static initializer in another file can
// already add a hook.
std::vector<std::function<void()>>& Hooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

const bool staticsRegistered = AppStatics::Register([] { DebugPanelService::Reset(); });

}  // namespace

bool DebugPanelService::AddStartupHook(std::function<void()> hook) {
    Hooks().push_back(std::move(hook));
    return true;
}

void DebugPanelService::Start() {
    if (S().started) return;
    // Set before the hooks run, so a Start call made from a hook returns at once.
    S().started = true;
    for (const auto& hook : Hooks()) hook();
    Log::Info("DEBUG", "debug options panel started (F1)");
}

bool DebugPanelService::started() {
    return S().started;
}

void DebugPanelService::SetOptionsContainer(DebugOptionsContainer* container) {
    S().container = container;
}

DebugOptionsContainer* DebugPanelService::container() {
    return S().started ? S().container : nullptr;
}

void DebugPanelService::SetDevelopmentBuild(bool on) {
    S().development = on;
}

bool DebugPanelService::developmentBuild() {
    return S().development;
}

void DebugPanelService::Reset() {
    // The hooks live outside State, so the next Start runs them again.
    S() = State{};
}

}  // namespace engine
