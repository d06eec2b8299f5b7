#pragma once
// Start-up and shut-down of what the core state needs before the first
// scene: settings, the profile store, the publisher client (outbox and
// uploads, remote values, house ads, logger). The app calls Start once.
#include <filesystem>
#include <string>

#include "engine/store/data_paths.h"

struct CoreStartOptions {
    engine::DataPaths paths;  // DataPaths::FromEnvironment() or DataPaths::Under(--profile DIR)
    std::filesystem::path shippedSettings = "assets/settings.json";
    std::filesystem::path userSettings;  // --settings FILE; empty: paths.config / "settings.json"
    std::filesystem::path remoteFile;    // --remote FILE; empty: the settings decide
    bool devLogs = false;                // --dev-logs
    bool automation = false;             // rewarded ads wait for the `ad` command
};

class CoreServices {
  public:
    // Never fails; problems are log lines. Returns the line to show the player
    // when the profile had to be set aside (empty otherwise).
    static std::string Start(const CoreStartOptions& options);
    // Stops the uploader, closes the outbox (pending events stay on disk) and the profile.
    static void Stop();
};
