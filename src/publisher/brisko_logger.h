#pragma once
// The publisher client's logger. Production lines always show; development
// lines only after ActivateDevelopmentLogs(true) (the `--dev-logs` switch).
#include <string_view>

enum class LogEnvironment { Undefined = 0, Development = 1, Production = 2 };
enum class LogType { Undefined = 0, Log = 1, Warning = 2, Error = 3, Event = 4, Special = 5 };

class BriskoLogger {
  public:
    static void Log(std::string_view message, LogEnvironment environment, LogType logType);
    static void WarningLog(std::string_view message, LogEnvironment environment);
    static void ErrorLog(std::string_view message, LogEnvironment environment);
    static void SpecialLog(std::string_view message, LogEnvironment environment);

    static void ActivateDevelopmentLogs(bool active);
    static bool developmentLogsActive();
};
