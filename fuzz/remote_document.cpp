// The remote document, as the remote service or a `--remote` file delivers
// it, read into every tuning value, list and date the game asks for.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/remote_config_manager.h"
#include "engine/core/log.h"
#include "fuzz_check.h"
#include "publisher/remote_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SilenceStderr(true), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RemoteConfig& remote = RemoteConfig::GetInstance();
    remote.Reset();
    remote.LoadDocument(text, "fuzz");

    RemoteConfigManager manager;
    manager.SetRemoteValues();
    for (int level : {-1, 0, 1, 2, 6, 60, 1000000}) {
        (void)manager.EnemyCountInLevel(level);
        FUZZ_CHECK(std::isfinite(manager.EnemyPowerCoefficient(level)));
        FUZZ_CHECK(std::isfinite(manager.EventEnemyPowerCoefficient(level)));
        (void)manager.CustomizationExcluded(level);
        (void)manager.EnemyValuesByPlayer(level);
        (void)manager.ChallengeTotalTime(level, 30);
        (void)manager.ChallengeSpeedDecreaseTimer(level, 5);
        (void)manager.ChallengeEnemyPower(level, 100);
    }
    const engine::Vector3 offset = manager.GameplayCameraOffset();
    FUZZ_CHECK(std::isfinite(offset.x) && std::isfinite(offset.y) && std::isfinite(offset.z));
    (void)manager.SantaEventStart();
    (void)manager.SantaEventEnd();
    (void)manager.SantaEventAnnounce();

    // The list and vector readers on the raw text too.
    for (int index : {-1, 0, 1, 7, 1 << 30}) (void)RemoteConfigManager::ListEntry(text, index);
    const engine::Vector3 v = RemoteConfigManager::StringToVector3(text, size % 2 == 0);
    FUZZ_CHECK(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    remote.Reset();
    return 0;
}
