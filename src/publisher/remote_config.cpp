/*
 * Answers typed lookups from two JSON objects, the overrides first and then the document.
 * LoadAtStart chooses one source and hands its text to LoadDocument, which parses it and records
 * where it came from. Overrides arrive in two steps: StageOverrides collects them and ApplyStaged
 * makes them visible to lookups. Keys already warned about are kept in warned_ until a new
 * document or a new override gives them another chance. No lock guards any of this state.
 */
#include "publisher/remote_config.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/resources/text_file.h"
#include "publisher/http_client.h"
#include "publisher/json_nesting.h"

namespace {

constexpr const char* kModule = "REMOTE";

// Nothing when the file is missing; a file that cannot be read for any other
// reason (a folder in its place, an I/O error) is named in the log.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::string why;
    std::optional<std::string> text = engine::ReadTextFile(file, &why);
    if (!text) engine::Log::Error(kModule, "cannot read {}: {}", file.string(), why);
    return text;
}

// Written beside and renamed over, so a crash never leaves half a cache.
void WriteCache(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The temporary file sits in the same folder as the cache, so the rename stays within one
    // filesystem and replaces the old file in one step.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            engine::Log::Warning(kModule, "cannot write the cache {}", tmp.string());
            return;
        }
    }
    ::chmod(tmp.c_str(), 0600);
    std::filesystem::rename(tmp, file, ec);
    if (ec)
        engine::Log::Warning(kModule, "cannot write the cache {}: {}", file.string(), ec.message());
}

bool IsObject(std::string_view text) {
    if (!JsonNestingProblem(text).empty()) return false;
    // The last argument turns exceptions off: malformed text comes back as a discarded value
    // instead of a throw.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    return !doc.is_discarded() && doc.is_object();
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    // The whole text has to be the number. from_chars skips no leading space and takes no plus
    // sign, so "12" passes while "12abc", " 12" and "+12" fail.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

RemoteConfig& RemoteConfig::GetInstance() {
    static RemoteConfig instance;
    return instance;
}

const nlohmann::json* RemoteConfig::Find(std::string_view key) const {
    std::string k(key);
    // An override wins even when its value is null: Has then says true, and a typed lookup warns
    // and gives the default without looking at the document. The returned pointer leads into the
    // stored object, so it must not be kept across a load, ApplyStaged or Reset.
    if (auto it = overrides_.find(k); it != overrides_.end()) return &*it;
    if (auto it = document_.find(k); it != document_.end()) return &*it;
    return nullptr;
}

bool RemoteConfig::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

void RemoteConfig::WarnOnce(std::string_view key, const nlohmann::json& value, const char* wanted) {
    // The key alone is remembered, so asking for the same bad value through a second getter stays
    // silent.
    if (warned_.contains(key)) return;
    warned_.emplace(key);
    engine::Log::Warning(kModule, "'{}' = {} is not {}; its default stands", key, value.dump(),
                         wanted);
}

std::string RemoteConfig::Get(std::string_view key, std::string_view defaultValue) {
    const nlohmann::json* v = Find(key);
    if (!v) return std::string(defaultValue);
    if (v->is_string()) return v->get<std::string>();
    WarnOnce(key, *v, "a string");
    return std::string(defaultValue);
}

int RemoteConfig::GetInt(std::string_view key, int defaultValue) {
    const nlohmann::json* v = Find(key);
    if (!v) return defaultValue;
    if (v->is_number_integer()) {
        auto i = v->get<long long>();
        if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<int>(i);
    } else if (v->is_number_float()) {
        double d = v->get<double>();
        // 30.0 counts as 30, while 30.5 fails the floor test and ends in the warning below. The
        // range is tested before the cast because converting a double that does not fit an int is
        // undefined.
        if (std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX) return static_cast<int>(d);
    } else if (v->is_string()) {
        int i = 0;
        // Text beyond an int's range, such as "3000000000", is refused by from_chars and also ends
        // in the warning.
        if (ParseNumber(v->get_ref<const std::string&>(), i)) return i;
    }
    WarnOnce(key, *v, "an integer");
    return defaultValue;
}

float RemoteConfig::GetFloat(std::string_view key, float defaultValue) {
    const nlohmann::json* v = Find(key);
    if (!v) return defaultValue;
    // A number past a float's range would be infinity.
    if (v->is_number() && std::isfinite(static_cast<float>(v->get<double>())))
        return v->get<float>();
    if (v->is_string()) {
        float f = 0;
        // from_chars accepts "inf" and "nan" as floats, so the finite test is what keeps them from
        // the caller.
        if (ParseNumber(v->get_ref<const std::string&>(), f) && std::isfinite(f)) return f;
    }
    WarnOnce(key, *v, "a number");
    return defaultValue;
}

bool RemoteConfig::GetBool(std::string_view key, bool defaultValue) {
    const nlohmann::json* v = Find(key);
    if (!v) return defaultValue;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        // Only these exact spellings count: "TRUE", "1" or the number 1 give the default and a
        // warning.
        if (s == "true" || s == "True") return true;
        if (s == "false" || s == "False") return false;
    }
    WarnOnce(key, *v, "true or false");
    return defaultValue;
}

bool RemoteConfig::LoadDocument(std::string_view text, std::string_view origin) {
    warned_.clear();
    const std::string tooDeep = JsonNestingProblem(text);
    // Text with a nesting problem is never parsed; a discarded value stands in for the result, so
    // both kinds of failure share the branch below.
    auto doc = tooDeep.empty() ? nlohmann::json::parse(text, nullptr, false)
                               : nlohmann::json(nlohmann::json::value_t::discarded);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Warning(
            kModule, "the remote document from {} is not a JSON object{}; every default stands",
            origin, tooDeep.empty() ? "" : " (" + tooDeep + ")");
        // Only the document is emptied. Overrides already applied stay in force over it.
        document_ = nlohmann::json::object();
        origin_ = std::string(origin) + " (unusable)";
        return false;
    }
    document_ = std::move(doc);
    origin_ = origin;
    return true;
}

void RemoteConfig::LoadAtStart(const RemoteSources& sources) {
    if (!sources.overrideFile.empty()) {
        auto text = ReadFile(sources.overrideFile);
        // A failed override file ends the search here; neither the address nor the bundled file is
        // tried in its place.
        if (!text) {
            engine::Log::Error(kModule, "cannot read the remote file {}; every default stands",
                               sources.overrideFile.string());
            LoadDocument("{}", "nothing");
            return;
        }
        LoadDocument(*text, "file " + sources.overrideFile.string());
        return;
    }
    if (!sources.url.empty()) {
        HttpRequest request;
        request.url = sources.url;
        request.timeoutSeconds = sources.timeoutSeconds;
        request.caFile = sources.caFile;
        HttpResponse response = HttpClient::Perform(request);
        // The body is checked before it is loaded or cached, so an answer that is ok but not an
        // object, such as an HTML login page, leaves the last good cache untouched.
        if (response.ok() && IsObject(response.body)) {
            LoadDocument(response.body, sources.url);
            if (!sources.cacheFile.empty()) WriteCache(sources.cacheFile, response.body);
            return;
        }
        std::string why = !response.error.empty() ? response.error
                          : !response.ok()        ? "status " + std::to_string(response.status)
                                                  : "the answer is not a JSON object";
        engine::Log::Warning(kModule, "cannot fetch {} ({}); using the last fetched values",
                             sources.url, why);
        // Reached only after a failed fetch. Without a readable cache, control falls through to
        // the bundled file.
        if (!sources.cacheFile.empty())
            if (auto cached = ReadFile(sources.cacheFile)) {
                LoadDocument(*cached, "cache " + sources.cacheFile.string());
                return;
            }
    }
    if (auto bundled = ReadFile(sources.bundledFile)) {
        LoadDocument(*bundled, "file " + sources.bundledFile.string());
        return;
    }
    engine::Log::Warning(kModule, "no remote document ({} is missing); every default stands",
                         sources.bundledFile.string());
    LoadDocument("{}", "nothing");
}

std::string RemoteConfig::StageOverrides(const nlohmann::json& values) {
    if (!values.is_object()) return "remote values must be a JSON object";
    // Staging merges by key: {"a":1} followed by {"a":2,"b":3} leaves a at 2 and b at 3. The empty
    // text returned afterwards means success.
    for (auto& [k, v] : values.items()) staged_[k] = v;
    return {};
}

void RemoteConfig::ApplyStaged() {
    if (staged_.empty()) return;
    for (auto& [k, v] : staged_.items()) {
        overrides_[k] = v;
        // The key has a new value, so a wrong type in it deserves its own warning.
        warned_.erase(k);
    }
    staged_ = nlohmann::json::object();
}

void RemoteConfig::Reset() {
    // Values staged but not yet applied are dropped too.
    document_ = overrides_ = staged_ = nlohmann::json::object();
    warned_.clear();
    origin_ = "none";
}
