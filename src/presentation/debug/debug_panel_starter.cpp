#include "presentation/debug/debug_panel_starter.h"

#include "core/remote_config_manager.h"
#include "engine/core/debug_panel.h"
#include "presentation/debug/debug_options.h"

namespace {
// Registered here, beside the starter the scene holds: a registration in a file
// nothing else refers to would be left out of the program by the linker.
const bool hookRegistered = engine::DebugPanelService::AddStartupHook(&DebugOptions::OnStartup);
}  // namespace

bool DebugPanelStarter::Allowed() {
    const RemoteConfigManager* remote = RemoteConfigManager::instance;
    if (!remote || !remote->level_editor) return false;
    return remote->isEditorBuild || engine::DebugPanelService::developmentBuild();
}

void DebugPanelStarter::Awake() {
    if (Allowed()) engine::DebugPanelService::Start();
}
