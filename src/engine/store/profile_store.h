#pragma once
// The player's persistent key-value profile: typed int, float and string
// values in one SQLite file. Every setter is one committed write (WAL,
// synchronous=NORMAL), so a crash of the game loses nothing that was set;
// only a power cut can take the last few writes.
//
// Types: a value keeps the type it was last written with. A read with a
// different type answers the caller's default, as if the key were absent
// (HasKey still says true), and logs one warning per key: an int is never
// read back as a float or the other way round, so a key written with the
// wrong type shows up instead of silently truncating.
//
// Reads are answered from memory after the first one for a key (absent keys
// too): the race reads the profile every frame. The store holds the file's
// lock alone, so only its own writes change the values; each write updates the
// memory copy only once it is committed, and a refused write forgets the key
// so the next read asks the file again. Another Open of the file builds its
// own copy from the file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class StoreType { Int = 0, Float = 1, String = 2 };
using StoreValue = std::variant<int, float, std::string>;

struct StoreEntry {
    std::string key;
    StoreValue value;
    StoreType type() const { return static_cast<StoreType>(value.index()); }
};

const char* StoreTypeName(StoreType type);  // "int", "float", "string"

class ProfileStore {
  public:
    // Opens `file`, creating it (mode 0600) and its folder (0700) when absent.
    // Never fails: a damaged or foreign file is renamed aside
    // ("<file>.damaged-<time>") and a fresh profile starts, with notice() set;
    // a file that cannot be used at all (folder not writable, held by another
    // running game) leaves a profile in memory and an error in the log.
    static std::unique_ptr<ProfileStore> Open(const std::filesystem::path& file);
    // A profile that lives in memory only; for tests and tools.
    static std::unique_ptr<ProfileStore> OpenInMemory();
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    bool HasKey(std::string_view key);
    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // The stored value with its type, or nothing when absent.
    std::optional<StoreValue> Get(std::string_view key);

    // Each is one committed write; false (and an error in the log) only when
    // the disk refused it.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool Set(std::string_view key, const StoreValue& value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // What SQLite said when the last write of this store failed ("database or
    // disk is full"); empty after a write that was stored.
    const std::string& lastWriteError() const { return lastWriteError_; }

    // Every stored value, ordered by key.
    std::vector<StoreEntry> Entries();
    // "ok", or what SQLite found wrong with the file.
    std::string IntegrityCheck();

    // The line to show the player after a damaged file was set aside; empty otherwise.
    const std::string& notice() const { return notice_; }
    // Where the damaged file went, when one was set aside.
    const std::filesystem::path& setAside() const { return setAside_; }
    const std::filesystem::path& path() const { return path_; }
    bool persistent() const { return !path_.empty(); }
    // Why the file could not be used, when Open fell back to a profile in memory; empty otherwise.
    const std::string& openError() const { return openError_; }

  private:
    ProfileStore() = default;
    bool Prepare();
    bool Reopen();
    bool Commit(std::string_view what);
    bool Write(std::string_view key, const StoreValue& value);
    // The value of `key` as stored, from memory or, the first time, from the file.
    // Null when the file could not be read.
    const std::optional<StoreValue>* Cached(std::string_view key);
    void Remember(std::string_view key, std::optional<StoreValue> value);
    void Forget(std::string_view key);
    void WarnType(std::string_view key, StoreType stored, StoreType asked);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    std::filesystem::path path_;
    std::filesystem::path setAside_;
    std::string notice_;
    std::string openError_;
    std::string lastWriteError_;
    std::set<std::string, std::less<>> typeWarned_;
    std::map<std::string, std::optional<StoreValue>, std::less<>> cache_;
};

// The profile of this run, for game code. Until Install() is called it is a
// profile in memory (so tools and tests never crash on a missing store).
class Store {
  public:
    static ProfileStore& Current();
    static void Install(std::unique_ptr<ProfileStore> store);

    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Current().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Current().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Current().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) {
        Current().SetString(key, value);
    }
    static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
};

}  // namespace engine
