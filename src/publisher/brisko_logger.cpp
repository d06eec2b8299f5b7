/*
 * Filters publisher log lines by environment and passes the rest to the engine log under one
 * module name. The helpers only fix the type and go through Log, so the development switch governs
 * them all.
 */
#include "publisher/brisko_logger.h"

#include <atomic>

#include "engine/core/log.h"

namespace {
// Atomic, so the switch can be flipped while other threads log.
std::atomic<bool> g_developmentLogs{false};
constexpr const char* kModule = "PUBLISHER";

engine::LogLevel LevelOf(LogType type) {
    switch (type) {
        case LogType::Warning:
            return engine::LogLevel::Warning;
        case LogType::Error:
            return engine::LogLevel::Error;
        default:
            // Event, Special and Undefined have no case of their own and are written as Info.
            return engine::LogLevel::Info;
    }
}
}  // namespace

void BriskoLogger::Log(std::string_view message, LogEnvironment environment, LogType logType) {
    // An unclassified line is shown like a production one rather than lost.
    if (environment == LogEnvironment::Development && !g_developmentLogs) return;
    engine::Log::Write(LevelOf(logType), kModule, message);
}

void BriskoLogger::WarningLog(std::string_view message, LogEnvironment environment) {
    Log(message, environment, LogType::Warning);
}
// An error marked Development is also dropped while development logs are off.
void BriskoLogger::ErrorLog(std::string_view message, LogEnvironment environment) {
    Log(message, environment, LogType::Error);
}
void BriskoLogger::SpecialLog(std::string_view message, LogEnvironment environment) {
    Log(message, environment, LogType::Special);
}

void BriskoLogger::ActivateDevelopmentLogs(bool active) {
    g_developmentLogs = active;
}
bool BriskoLogger::developmentLogsActive() {
    return g_developmentLogs;
}
