#pragma once
// One log for the whole program: a line has a level, a module prefix
// ("ENGINE", "CONTENT", "STORE") and a message. Lines go to stderr (so the
// automation protocol keeps stdout for its answers) and to any sink added.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string module;
    std::string message;
};

class Log {
  public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Write(LogLevel level, std::string_view module, std::string_view message);
    template <class... A>
    static void Debug(std::string_view module, fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Debug, module, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Info(std::string_view module, fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, module, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(std::string_view module, fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, module, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(std::string_view module, fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, module, fmt::format(f, std::forward<A>(a)...));
    }

    // Lines below this level are not printed to stderr (sinks still get them).
    static void SetStderrLevel(LogLevel level);
    // No line at all on stderr (sinks still get them): for a fuzzer feeding
    // millions of bad inputs, each of which is logged.
    static void SilenceStderr(bool silent);
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line written while it lives; for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    // True when a line at `level` contains `text` in its message.
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

  private:
    int sink_;
    std::vector<LogEntry> entries_;
};

}  // namespace engine
