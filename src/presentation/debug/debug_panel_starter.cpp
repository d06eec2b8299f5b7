#include "presentation/debug/debug_panel_starter.h"

#include "core/remote_config_manager.h"
#include "engine/core/debug_panel.h"

bool DebugPanelStarter::Allowed() {
    const RemoteConfigManager* remote = RemoteConfigManager::instance;
    if (!remote || !remote->level_editor) return false;
    return remote->isEditorBuild || engine::DebugPanelService::developmentBuild();
}

void DebugPanelStarter::Awake() {
    if (Allowed()) engine::DebugPanelService::Start();
}
