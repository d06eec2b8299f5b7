#pragma once
// Remote values: one JSON object of keys, from the bundled file, an https
// address (fetched at start within a time limit and cached for offline
// starts) or `--remote FILE`; the automation `remote` command lays values
// over it from the next scene load on, for the rest of the run.
//
// Typed lookups never fail: an absent key gives the caller's default, and
// so does a value of the wrong type, with one warning naming key and value.
// Accepted forms: GetInt an integer (or a whole number, or text of one),
// GetFloat any number (or text of one), GetBool true/false (or the texts
// "true"/"false"), Get a string.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

struct RemoteSources {
    std::filesystem::path overrideFile;  // --remote FILE: used alone when set
    std::string url;                     // https document; empty: none
    std::filesystem::path cacheFile;     // last good document from the url
    std::filesystem::path bundledFile;   // assets/remote.json
    std::string caFile;
    double timeoutSeconds = 3.0;
};

class RemoteConfig {
  public:
    static RemoteConfig& GetInstance();

    std::string Get(std::string_view key, std::string_view defaultValue);
    int GetInt(std::string_view key, int defaultValue);
    bool GetBool(std::string_view key, bool defaultValue);
    float GetFloat(std::string_view key, float defaultValue);
    bool Has(std::string_view key) const;

    // Loads the document for this run from `sources` (see RemoteSources). Blocks
    // at most the time limit; call before the first scene.
    void LoadAtStart(const RemoteSources& sources);
    // Replaces the document; text that is not a JSON object leaves no values
    // and one warning naming `origin`. False then.
    bool LoadDocument(std::string_view text, std::string_view origin);
    // Values to lay over the document from the next ApplyStaged() on (the
    // next scene load); they stay for the rest of the run. Error text when
    // `values` is not an object.
    std::string StageOverrides(const nlohmann::json& values);
    void ApplyStaged();
    // Forgets the document, the overrides and the warnings.
    void Reset();
    // Where the document of this run came from ("file assets/remote.json", "cache", ...).
    const std::string& origin() const { return origin_; }

  private:
    const nlohmann::json* Find(std::string_view key) const;
    void WarnOnce(std::string_view key, const nlohmann::json& value, const char* wanted);

    nlohmann::json document_ = nlohmann::json::object();
    nlohmann::json overrides_ = nlohmann::json::object();
    nlohmann::json staged_ = nlohmann::json::object();
    std::set<std::string, std::less<>> warned_;
    std::string origin_ = "none";
};
