/*
 * Turns automation requests into calls on the profile store, the event recorder, the ad manager,
 * the remote config, the device clock and the outbox. It keeps no state of its own. Queries answer
 * with JSON, while most commands answer with a text that is empty on success. Input is checked
 * before the call that acts on it, so a request refused here changes nothing.
 */
#include "core/automation_bridge.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <sstream>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/device/local_time.h"
#include "engine/store/profile_store.h"
#include "publisher/bk_advertisement_manager.h"
#include "publisher/device_clock.h"
#include "publisher/orvex.h"
#include "publisher/outbox.h"
#include "publisher/outbox_json.h"
#include "publisher/remote_config.h"

namespace {
nlohmann::ordered_json ToJson(const engine::StoreValue& v) {
    // The visit picks the JSON type from the type held. A float is widened to double, so a stored
    // 0.1 prints as 0.10000000149011612.
    return std::visit([](const auto& x) { return nlohmann::ordered_json(x); }, v);
}
}  // namespace

nlohmann::ordered_json AutomationBridge::ProfileValues() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // ordered_json keeps insertion order, so the output follows the order of the store's entries.
    for (const auto& e : engine::Store::Current().Entries()) out[e.key] = ToJson(e.value);
    return out;
}

nlohmann::ordered_json AutomationBridge::ProfileEntries() {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& e : engine::Store::Current().Entries())
        out.push_back({{"key", e.key},
                       {"type", engine::StoreTypeName(e.type())},
                       {"value", ToJson(e.value)}});
    return out;
}

nlohmann::ordered_json AutomationBridge::ProfileValue(std::string_view key) {
    auto v = engine::Store::Current().Get(key);
    // Null can only mean an absent key, as a stored value is an int, a float or a string.
    return v ? ToJson(*v) : nlohmann::ordered_json(nullptr);
}

std::string AutomationBridge::SetProfileValue(std::string_view key, std::string_view type,
                                              const nlohmann::json& value) {
    if (key.empty()) return "setProfile needs a key";
    engine::ProfileStore& store = engine::Store::Current();
    bool stored = false;
    if (type == "int") {
        // An unsigned number reads back wrapped as a signed one: 2^64 - 1 as -1.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                              : value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
                                    value.get<long long>() <= INT32_MAX;
        // 2147483647 passes and 2147483648 does not. A JSON 2.0 is refused too, because it parses
        // as a floating-point number.
        if (!fits)
            return "setProfile " + std::string(key) + ": " + value.dump() +
                   " is not a 32-bit integer";
        stored = store.SetInt(key, value.get<int>());
    } else if (type == "float") {
        // A float holds up to about 3.4e38; a larger number would be stored as infinity.
        if (!value.is_number() || !std::isfinite(value.get<double>()) ||
            std::fabs(value.get<double>()) > std::numeric_limits<float>::max())
            return "setProfile " + std::string(key) + ": " + value.dump() +
                   " is not a number a float holds (at most 3.4e38 either way)";
        // Whole numbers are accepted here as well. Precision may be lost without an error:
        // 16777217 is stored as 16777216.
        stored = store.SetFloat(key, value.get<float>());
    } else if (type == "string") {
        if (!value.is_string())
            return "setProfile " + std::string(key) + ": " + value.dump() + " is not a string";
        stored = store.SetString(key, value.get<std::string>());
    } else {
        return "setProfile type must be int, float or string, not '" + std::string(type) + "'";
    }
    // A value of the right type can still be turned down by the store, whose own reason is passed
    // on.
    if (!stored)
        return "setProfile " + std::string(key) + ": the profile did not store it (" +
               store.lastWriteError() + ")";
    return {};
}

nlohmann::ordered_json AutomationBridge::DrainEvents() {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    // Draining takes the events out of the recorder, so a second call straight after gives an
    // empty array.
    for (const auto& r : Orvex::DrainRecorded()) out.push_back(ToAutomationJson(r));
    return out;
}

std::string AutomationBridge::AnswerAd(std::string_view result) {
    BKRewardedAdResult r;
    if (result == "finished")
        r = BKRewardedAdResult::Finished;
    else if (result == "skipped")
        r = BKRewardedAdResult::Skipped;
    else if (result == "failed")
        r = BKRewardedAdResult::Failed;
    else
        return "ad result must be finished, skipped or failed, not '" + std::string(result) + "'";
    // An unknown word has returned by now and never reaches the manager. The manager's own text is
    // the answer from here on.
    return BKAdvertisementManager::Instance().Answer(r);
}

void AutomationBridge::SetAdFill(std::optional<bool> rewarded, std::optional<bool> interstitial) {
    BKAdvertisementManager::Instance().SetFill(rewarded, interstitial);
}

std::string AutomationBridge::SetRemoteValues(const nlohmann::json& values) {
    return RemoteConfig::GetInstance().StageOverrides(values);
}

namespace {
std::string ClockRangeError(double seconds) {
    std::ostringstream out;
    // The stream's default six digits apply, so 31536000 appears as 3.1536e+07.
    out << "moving the clock by " << seconds << " s would leave the years "
        << engine::LocalTime::kFirstYear << ".." << engine::LocalTime::kLastYear;
    return out.str();
}
}  // namespace

std::string AutomationBridge::AdvanceClock(double seconds) {
    // Infinity and NaN are stopped before they become a duration; a negative number is allowed and
    // moves the clock back.
    if (!std::isfinite(seconds)) return "clock advance must be a number of seconds";
    if (!DeviceClock::Advance(std::chrono::duration<double>(seconds)))
        return ClockRangeError(seconds);
    return {};
}

std::string AutomationBridge::SetClock(std::string_view localTime) {
    std::string error;
    auto moment = engine::Device::ParseLocalTime(localTime, &error);
    // The parser fills in the error text, and the clock is left as it was.
    if (!moment) return error;
    engine::Device::SetClock(*moment);
    return {};
}

std::string AutomationBridge::PauseApplication(engine::World& world, double seconds) {
    // Unlike AdvanceClock this refuses to go back, as a pause cannot last less than no time. Zero
    // is valid and gives a pause and resume with no added time.
    if (!std::isfinite(seconds) || seconds < 0) return "seconds must not be negative";
    // Refused before the pause, so a refused move pauses nothing.
    if (!engine::LocalTime::Moved(DeviceClock::Now(), seconds)) return ClockRangeError(seconds);
    world.SetApplicationPause(true);
    // The move has to fall between the two notices, because a handler measures its absence from
    // them. With 90.5 s, ControllerTime::OnApplicationPause would report 90. The result is not
    // tested, since the range was checked above.
    DeviceClock::Advance(std::chrono::duration<double>(seconds));
    world.SetApplicationPause(false);
    return {};
}

int AutomationBridge::PrintOutbox(const std::filesystem::path& outboxFile, std::ostream& out,
                                  std::ostream& err) {
    // Turns the outbox's success flag into a process exit code.
    return Outbox::Print(outboxFile, out, err) ? 0 : 1;
}
