/*
 * Sends each log line to stderr and to the registered sinks, with the settings and sinks held in
 * one function-local state. Write builds a single LogEntry, prints it if the level and the silence
 * flag allow, then passes it to the sinks regardless of both. LogCapture is such a sink for as
 * long as it lives, storing copies that Contains and Count search.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <map>

namespace engine {

namespace {
struct LogState {
    LogLevel stderrLevel = LogLevel::Info;
    bool stderrSilent = false;
    int nextSink = 1;
    // Ordered by id, and ids only grow, so sinks are called in the order they were added.
    std::map<int, Log::Sink> sinks;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view module, std::string_view message) {
    LogState& s = State();
    LogEntry e{level, std::string(module), std::string(message)};
    // With the default Info level, a Debug line is not printed but still reaches the sinks below.
    if (level >= s.stderrLevel && !s.stderrSilent) {
        std::fprintf(stderr, "%s: %s: %s\n", e.module.c_str(), LevelName(level), e.message.c_str());
    }
    for (auto& [id, sink] : s.sinks) sink(e);
}

void Log::SetStderrLevel(LogLevel level) {
    State().stderrLevel = level;
}

void Log::SilenceStderr(bool silent) {
    State().stderrSilent = silent;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the destructor has to remove it before the entries
    // go away.
    sink_ = Log::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}
LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& e : entries_)
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : entries_) n += e.level == level;
    return n;
}

}  // namespace engine
