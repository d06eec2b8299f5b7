#pragma once
// What the automation protocol and `revline --events` need from the core
// state and the publisher client, as plain calls. Each returns its answer
// as JSON or an error text (empty on success); none throws.
#include <filesystem>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

class AutomationBridge {
  public:
    // `profile`: every stored value {"key": value}, ordered by key.
    static nlohmann::ordered_json ProfileValues();
    // The same with types: [{"key":K,"type":"int"|"float"|"string","value":V}].
    static nlohmann::ordered_json ProfileEntries();
    // `profile` with a key: the value, or null when absent.
    static nlohmann::ordered_json ProfileValue(std::string_view key);
    // `setProfile`: type "int", "float" or "string"; the value must fit the type.
    static std::string SetProfileValue(std::string_view key, std::string_view type,
                                       const nlohmann::json& value);

    // `events`: level events, named events and transactions since the last call, in order.
    static nlohmann::ordered_json DrainEvents();

    // `ad`: "finished", "skipped" or "failed" for the rewarded ad on screen.
    static std::string AnswerAd(std::string_view result);
    // `adFill`: absent values keep theirs.
    static void SetAdFill(std::optional<bool> rewarded, std::optional<bool> interstitial);

    // `remote`: values laid over the remote document from the next scene load
    // on, for the rest of the run (an in-process restart keeps them).
    static std::string SetRemoteValues(const nlohmann::json& values);

    // `clock`: "advance" seconds (may be negative) or "set" to a local time
    // "2021-03-01T12:00:00".
    static std::string AdvanceClock(double seconds);
    static std::string SetClock(std::string_view localTime);
    // `pause`: the application paused, the device clock moved on by `seconds`, then resumed.
    static std::string PauseApplication(engine::World& world, double seconds);

    // `revline --events`: one JSON line per outbox row; exit code 0, or 1 when there is no outbox.
    static int PrintOutbox(const std::filesystem::path& outboxFile, std::ostream& out,
                           std::ostream& err);
};
