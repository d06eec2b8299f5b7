/*
 * Keeps a typed key-value profile in one SQLite file, or in memory when that file cannot be used.
 * Opening probes the file, sets a damaged or foreign one aside, creates the schema if needed and
 * prepares the statements the store reuses. From then on a transaction stays open between calls:
 * reads go through a cache and fall back to the file, while each write or delete commits, opens
 * the next transaction and then updates or drops the cached entry. The connection has no mutex of
 * its own, so a store must not be used from two threads at once.
 */
#include "engine/store/profile_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr const char* kModule = "STORE";
// "RVLN": marks a file as ours, so a foreign SQLite file is never taken over.
constexpr int kApplicationId = 0x52564C4E;
// Written as user_version into new files. Probe turns away a file with a higher number, while an
// equal or lower one goes on to the remaining checks.
constexpr int kSchemaVersion = 1;

// Decides what Open does with a file: Ours and Empty are used, Damaged and Foreign are renamed
// aside and replaced by a new file, Busy and Unreadable stay where they are while the run falls
// back to memory.
enum class Verdict { Ours, Empty, Damaged, Foreign, Busy, Unreadable };

// Local time as eight digits, a dash and six digits: 15 characters and a terminator, well within
// the buffer. It resolves only to the second, so Open still has to check that the resulting name
// is free.
std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// One integer from a pragma or query; the SQLite result code goes to `rc`.
int QueryInt(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    // A query that succeeds without a row leaves this 0 and reports SQLITE_OK, so callers need
    // only compare `rc` with SQLITE_OK.
    int value = 0;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            value = sqlite3_column_int(st, 0);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK && st == nullptr) rc = sqlite3_errcode(db);
    sqlite3_finalize(st);
    return value;
}

// Gives the first row's text, or SQLite's error message in its place. Callers therefore compare
// with the one word they expect, such as "ok" or "wal", and anything else doubles as the reason.
std::string QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
    } else {
        out = sqlite3_errmsg(db);
    }
    // Must come after the copy into `out`, since finalizing frees the memory the column text
    // points to.
    sqlite3_finalize(st);
    return out;
}

bool IsBusy(int rc) {
    // Extended result codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, which is SQLITE_BUSY.
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// Only these say the file itself is bad; any other failure (a full disk, an
// I/O error, a log that cannot be opened) says nothing about what it holds.
bool IsDamage(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// Looks at an open file and says whether it is our profile. `why` names what is wrong.
Verdict Probe(sqlite3* db, std::string& why) {
    int rc = SQLITE_OK;
    // Opening a database does not read it yet, so a bad header or a lock held by another process
    // first shows up in this query.
    int appId = QueryInt(db, "PRAGMA application_id", rc);
    if (IsBusy(rc)) return Verdict::Busy;
    if (rc != SQLITE_OK) {
        why = sqlite3_errstr(rc);
        return IsDamage(rc) ? Verdict::Damaged : Verdict::Unreadable;
    }
    int tables = QueryInt(db, "SELECT count(*) FROM sqlite_master", rc);
    if (IsBusy(rc)) return Verdict::Busy;
    if (rc != SQLITE_OK) {
        why = sqlite3_errstr(rc);
        return IsDamage(rc) ? Verdict::Damaged : Verdict::Unreadable;
    }
    // A file with no tables and no id was created by us and killed before its
    // schema was committed (or is a zero-length file): it holds nothing to keep.
    if (appId == 0 && tables == 0) return Verdict::Empty;
    // Tested before the integrity check, so another program's healthy database is reported as
    // foreign and not as damaged.
    if (appId != kApplicationId) {
        why = "it is not a Revline profile";
        return Verdict::Foreign;
    }
    int version = QueryInt(db, "PRAGMA user_version", rc);
    if (rc == SQLITE_OK && version > kSchemaVersion) {
        why = "it was written by a newer version of the game";
        return Verdict::Foreign;
    }
    // The full check: a quick one passes a file whose index disagrees with
    // its table, which then fails every write. A profile is a few pages, so
    // the full check costs next to nothing.
    std::string check = QueryText(db, "PRAGMA integrity_check");
    if (check != "ok") {
        why = "integrity_check: " + check;
        return Verdict::Damaged;
    }
    // A missing table gives no rows and so a count of 0. Extra columns are tolerated, because only
    // these three names are counted.
    int columns = QueryInt(db,
                           "SELECT count(*) FROM pragma_table_info('profile') "
                           "WHERE name IN ('key','kind','value')",
                           rc);
    if (rc != SQLITE_OK || columns != 3) {
        why = "its profile table is missing or malformed";
        return Verdict::Damaged;
    }
    return Verdict::Ours;
}

sqlite3* OpenFile(const std::filesystem::path& file, int& rc) {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error, so the file has to be made first by
    // CreateEmptyFile, which sets its permissions.
    rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // Held for the whole run: no shared-memory index, no lock traffic per
    // statement, and a second game on the same profile is refused rather
    // than interleaving its writes.
    Exec(db, "PRAGMA locking_mode=EXCLUSIVE");
    return db;
}

// Before SQLite's first use in the process: no global allocation counters
// (a mutex and bookkeeping on every malloc we never read).
void ConfigureOnce() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

bool CreateEmptyFile(const std::filesystem::path& file, std::string& why) {
    // O_EXCL fails if the file has appeared since the caller looked, and 0600 keeps it private
    // from the first moment. A zero-length file is a valid empty database to SQLite, and Probe
    // reports it as Empty.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace

const char* StoreTypeName(StoreType type) {
    switch (type) {
        case StoreType::Int:
            return "int";
        case StoreType::Float:
            return "float";
        case StoreType::String:
            return "string";
    }
    // Reached only by a number cast to StoreType that matches no enumerator.
    return "?";
}

// ---- opening -----------------------------------------------------------------------

std::unique_ptr<ProfileStore> ProfileStore::OpenInMemory() {
    ConfigureOnce();
    auto store = std::unique_ptr<ProfileStore>(new ProfileStore());
    sqlite3_open_v2(":memory:", &store->db_,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The value column has no declared type, so SQLite converts nothing on the way in and each
    // value keeps its own storage class. The table has to exist before Prepare, because preparing
    // a statement resolves the names in it.
    Exec(store->db_,
         "CREATE TABLE profile(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT "
         "NULL) WITHOUT ROWID");
    store->Prepare();
    return store;
}

std::unique_ptr<ProfileStore> ProfileStore::Open(const std::filesystem::path& file) {
    ConfigureOnce();
    // Every failure in Open ends here, so the caller gets a store that works but does not outlive
    // the run. openError_ keeps the technical reason with the path, and notice_ the wording
    // addressed to the player.
    auto memoryFallback = [&](const std::string& why) {
        Log::Error(
            kModule,
            "cannot use the profile {}: {}; this run keeps its profile in memory and saves nothing",
            file.string(), why);
        auto store = OpenInMemory();
        store->openError_ = "cannot use " + file.string() + ": " + why;
        store->notice_ = "Your profile could not be opened (" + why +
                         "). Progress in this session will not be saved.";
        return store;
    };

    std::error_code ec;
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec)
            return memoryFallback("cannot create the folder " + folder.string() + ": " +
                                  ec.message());
        // Only a folder created here is narrowed to its owner; one that already existed keeps its
        // permissions.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }

    std::filesystem::path setAside;
    std::string asideWhy;
    sqlite3* db = nullptr;
    bool fresh = false;
    // The first pass may set a bad file aside, after which the second finds no file, creates one
    // and probes it as Empty. A file refused on the second pass too ends in the memory fallback,
    // so files are not renamed over and over.
    for (int attempt = 0; attempt < 2 && !db; ++attempt) {
        if (!std::filesystem::exists(file, ec)) {
            std::string why;
            if (!CreateEmptyFile(file, why)) return memoryFallback(why);
        }
        ::chmod(file.c_str(), 0600);
        int rc = SQLITE_OK;
        db = OpenFile(file, rc);
        if (!db) return memoryFallback(sqlite3_errstr(rc));
        std::string why;
        Verdict verdict = Probe(db, why);
        if (verdict == Verdict::Ours || verdict == Verdict::Empty) {
            fresh = verdict == Verdict::Empty;
            break;
        }
        // Closed before the rename below, so that SQLite has let go of the file and its lock
        // before the name changes.
        sqlite3_close(db);
        db = nullptr;
        if (verdict == Verdict::Busy) return memoryFallback("another running game holds it");
        if (verdict == Verdict::Unreadable)
            return memoryFallback(why + "; the file is kept as it is");
        if (attempt == 1) return memoryFallback(why);
        // Damaged or foreign: keep it aside with its write-ahead log, never overwrite it.
        setAside = file;
        setAside += ".damaged-" + TimeStamp();
        // A second file set aside within the same second gets "-2" after the time stamp, the next
        // "-3", so an earlier copy is not overwritten by the rename.
        for (int n = 2; std::filesystem::exists(setAside, ec); ++n) {
            setAside = file;
            setAside += ".damaged-" + TimeStamp() + "-" + std::to_string(n);
        }
        std::filesystem::rename(file, setAside, ec);
        if (ec) return memoryFallback(why + ", and it could not be renamed aside: " + ec.message());
        std::filesystem::path wal = file, walAside = setAside, shm = file;
        wal += "-wal";
        walAside += "-wal";
        shm += "-shm";
        // The log can hold committed changes that have not reached the main file, and SQLite finds
        // it by the database's name plus "-wal", so it must be renamed to match. Left behind, it
        // would sit beside the new, unrelated database.
        if (std::filesystem::exists(wal, ec)) std::filesystem::rename(wal, walAside, ec);
        // The shared-memory file is only an index of the log, which SQLite can rebuild, so it need
        // not be kept.
        std::filesystem::remove(shm, ec);
        asideWhy = why;
    }

    auto store = std::unique_ptr<ProfileStore>(new ProfileStore());
    store->db_ = db;
    store->path_ = file;
    if (!setAside.empty()) {
        store->setAside_ = setAside;
        store->notice_ = "Your saved profile could not be read (" + asideWhy +
                         "). It was kept as " + setAside.filename().string() +
                         " and a new profile was started.";
        Log::Error(kModule,
                   "profile {} could not be used ({}); kept it as {} and started a fresh profile",
                   file.string(), asideWhy, setAside.string());
    }
    bool ok = QueryText(db, "PRAGMA journal_mode=WAL") == "wal";
    // In WAL mode this syncs at checkpoints and not at every commit: a power cut may lose the
    // latest commits but does not corrupt the database.
    ok = ok && Exec(db, "PRAGMA synchronous=NORMAL");
    if (ok && fresh) {
        // Table, application id and version are committed together. If the process dies halfway,
        // the file still has no tables and id 0, so the next start sees it as Empty and runs this
        // again.
        std::string sql =
            "BEGIN;"
            "CREATE TABLE IF NOT EXISTS profile(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
            "NULL,"
            " value NOT NULL) WITHOUT ROWID;"
            "PRAGMA application_id=" +
            std::to_string(kApplicationId) +
            ";"
            "PRAGMA user_version=" +
            std::to_string(kSchemaVersion) +
            ";"
            "COMMIT;";
        ok = Exec(db, sql.c_str());
    }
    if (!ok || !store->Prepare()) {
        // Copied before the reset, because the message belongs to the connection that the store's
        // destructor closes.
        std::string why = sqlite3_errmsg(db);
        store.reset();
        return memoryFallback(why);
    }
    return store;
}

bool ProfileStore::Prepare() {
    auto prep = [&](const char* sql, sqlite3_stmt** st) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) ==
               SQLITE_OK;
    };
    // The chain stops at the first statement that fails to prepare. Reopen comes last because it
    // steps begin_, and its success means the store is ready for reads. The upsert replaces kind
    // along with value, so a key may change type when it is written again.
    return prep("SELECT kind, value FROM profile WHERE key = ?1", &select_) &&
           prep(
               "INSERT INTO profile(key, kind, value) VALUES(?1, ?2, ?3) "
               "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
               &upsert_) &&
           prep("DELETE FROM profile WHERE key = ?1", &delete_) &&
           prep("DELETE FROM profile", &deleteAll_) &&
           prep("SELECT key, kind, value FROM profile ORDER BY key", &all_) &&
           prep("BEGIN", &begin_) && prep("COMMIT", &commit_) && Reopen();
}

// Reads run inside one open transaction, so a get is a lookup and nothing
// more; every change commits it and opens the next. The lock is ours alone
// (exclusive mode), so the open snapshot is always the latest state.
bool ProfileStore::Reopen() {
    // The reset makes the statement ready for its next use. BEGIN fails while a transaction is
    // still open, so each caller has to commit or roll back first.
    int rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    return rc == SQLITE_DONE;
}

bool ProfileStore::Commit(std::string_view what) {
    // Ends the open transaction, which holds the change just made, and starts the next one
    // whatever the outcome. `what` is used only in the log line.
    int rc = sqlite3_step(commit_);
    sqlite3_reset(commit_);
    if (rc != SQLITE_DONE) {
        lastWriteError_ = sqlite3_errmsg(db_);
        Log::Error(kModule, "cannot save {}: {}", what, lastWriteError_);
        // A failed COMMIT can leave the transaction open. Rolling back drops the unsaved change
        // and lets the BEGIN in Reopen succeed.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        lastWriteError_.clear();
    }
    Reopen();
    return rc == SQLITE_DONE;
}

ProfileStore::~ProfileStore() {
    // Autocommit is off exactly while a transaction is open, so this closes the one kept for
    // reads.
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    // Statements go before the connection, since sqlite3_close refuses to close while any remain.
    // Finalizing null does nothing, which covers a store whose Prepare stopped early.
    for (sqlite3_stmt* st : {select_, upsert_, delete_, deleteAll_, all_, begin_, commit_})
        sqlite3_finalize(st);
    sqlite3_close(db_);
}

// ---- reads -------------------------------------------------------------------------

void ProfileStore::WarnType(std::string_view key, StoreType stored, StoreType asked) {
    // One warning per key for the life of the store, even if later reads ask for yet another type,
    // so a read repeated every frame does not flood the log.
    if (typeWarned_.contains(key)) return;
    typeWarned_.emplace(key);
    Log::Warning(kModule, "'{}' holds a {} but was read as a {}; the default is used", key,
                 StoreTypeName(stored), StoreTypeName(asked));
}

namespace {
// Expects the value in the column right after the kind. The kind on disk is the index of the
// variant's alternative, so the order of StoreValue and the numbers of StoreType must agree and
// stay as they are, or existing rows would be misread.
StoreValue ColumnValue(sqlite3_stmt* st, int kindColumn) {
    switch (static_cast<StoreType>(sqlite3_column_int(st, kindColumn))) {
        case StoreType::Int:
            return sqlite3_column_int(st, kindColumn + 1);
        case StoreType::Float:
            return static_cast<float>(sqlite3_column_double(st, kindColumn + 1));
        case StoreType::String: {
            const unsigned char* text = sqlite3_column_text(st, kindColumn + 1);
            // The length comes from SQLite and not from a terminator, so text with embedded zero
            // bytes comes back whole.
            return std::string(text ? reinterpret_cast<const char*>(text) : "",
                               sqlite3_column_bytes(st, kindColumn + 1));
        }
    }
    // A kind outside the enum is read as the int 0.
    return 0;
}
}  // namespace

const std::optional<StoreValue>* ProfileStore::Cached(std::string_view key) {
    // Three answers are possible: null when the read failed, an empty optional when the key is
    // known to be absent, and otherwise the value. Absence is cached too, so asking repeatedly for
    // an unset key queries the file once. The pointer leads into cache_, so use it before anything
    // erases the entry.
    if (auto it = cache_.find(key); it != cache_.end()) return &it->second;
    sqlite3_reset(select_);
    // SQLITE_STATIC makes SQLite keep the pointer without copying, which is enough because `key`
    // outlives the step below.
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(select_);
    std::optional<StoreValue> value;
    if (rc == SQLITE_ROW) value = ColumnValue(select_, 0);
    sqlite3_reset(select_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // A failed read says nothing about the key: it is asked again next time.
        Log::Error(kModule, "cannot read '{}': {}", key, sqlite3_errmsg(db_));
        return nullptr;
    }
    return &cache_.emplace(std::string(key), std::move(value)).first->second;
}

bool ProfileStore::HasKey(std::string_view key) {
    // True for a stored value of any type, so a typed getter may still return its default for this
    // key.
    const std::optional<StoreValue>* v = Cached(key);
    return v && v->has_value();
}

int ProfileStore::GetInt(std::string_view key, int defaultValue) {
    const std::optional<StoreValue>* v = Cached(key);
    if (!v || !*v) return defaultValue;
    // Types are not converted: a key written with SetFloat as 2.0 gives the default here, with a
    // warning. GetFloat and GetString are equally strict.
    if (const int* i = std::get_if<int>(&**v)) return *i;
    WarnType(key, static_cast<StoreType>((*v)->index()), StoreType::Int);
    return defaultValue;
}

float ProfileStore::GetFloat(std::string_view key, float defaultValue) {
    const std::optional<StoreValue>* v = Cached(key);
    if (!v || !*v) return defaultValue;
    if (const float* f = std::get_if<float>(&**v)) return *f;
    WarnType(key, static_cast<StoreType>((*v)->index()), StoreType::Float);
    return defaultValue;
}

std::string ProfileStore::GetString(std::string_view key, std::string_view defaultValue) {
    const std::optional<StoreValue>* v = Cached(key);
    if (!v || !*v) return std::string(defaultValue);
    if (const std::string* text = std::get_if<std::string>(&**v)) return *text;
    WarnType(key, static_cast<StoreType>((*v)->index()), StoreType::String);
    return std::string(defaultValue);
}

std::optional<StoreValue> ProfileStore::Get(std::string_view key) {
    const std::optional<StoreValue>* v = Cached(key);
    // A failed read and an absent key both come back as an empty optional.
    return v ? *v : std::nullopt;
}

std::vector<StoreEntry> ProfileStore::Entries() {
    std::vector<StoreEntry> out;
    // Walks the table and not the cache, which holds only the keys asked for so far. Rows arrive
    // sorted by key, and the final reset ends the read so that the statement can run again.
    sqlite3_reset(all_);
    while (sqlite3_step(all_) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(all_, 0);
        out.push_back({key ? reinterpret_cast<const char*>(key) : "", ColumnValue(all_, 1)});
    }
    sqlite3_reset(all_);
    return out;
}

std::string ProfileStore::IntegrityCheck() {
    // Leaves the long-lived transaction for the length of the check. Reopen then restores the open
    // transaction that reads and writes rely on.
    sqlite3_step(commit_);
    sqlite3_reset(commit_);
    std::string result = QueryText(db_, "PRAGMA integrity_check");
    Reopen();
    return result;
}

// ---- writes ------------------------------------------------------------------------

bool ProfileStore::Write(std::string_view key, const StoreValue& value) {
    // All setters end here. The change runs inside the open transaction, Commit makes it lasting,
    // and only then does the cache learn the value, so a getter never reports something that was
    // not saved.
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
    if (auto* i = std::get_if<int>(&value)) sqlite3_bind_int(upsert_, 3, *i);
    // Widening a float to SQLite's double is exact, so it reads back unchanged. SQLite turns NaN
    // into NULL, which the NOT NULL column refuses, so writing NaN returns false.
    if (auto* f = std::get_if<float>(&value)) sqlite3_bind_double(upsert_, 3, *f);
    if (auto* s = std::get_if<std::string>(&value))
        sqlite3_bind_text(upsert_, 3, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE) {
        lastWriteError_ = sqlite3_errmsg(db_);
        Log::Error(kModule, "cannot save '{}': {}", key, lastWriteError_);
        // Leaves the transaction the failed statement ran in, so that Reopen can begin a new one.
        // Forgetting the key sends the next read to the file.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        Reopen();
        Forget(key);
        return false;
    }
    if (!Commit("'" + std::string(key) + "'")) {
        Forget(key);
        return false;
    }
    Remember(key, value);
    return true;
}

void ProfileStore::Remember(std::string_view key, std::optional<StoreValue> value) {
    // An empty optional records that the key is absent, which differs from having no entry, where
    // Cached would query the file.
    if (auto it = cache_.find(key); it != cache_.end())
        it->second = std::move(value);
    else
        cache_.emplace(std::string(key), std::move(value));
}

void ProfileStore::Forget(std::string_view key) {
    if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
}

bool ProfileStore::SetInt(std::string_view key, int value) {
    return Write(key, value);
}
bool ProfileStore::SetFloat(std::string_view key, float value) {
    return Write(key, value);
}
bool ProfileStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, std::string(value));
}
bool ProfileStore::Set(std::string_view key, const StoreValue& value) {
    return Write(key, value);
}

bool ProfileStore::DeleteKey(std::string_view key) {
    sqlite3_reset(delete_);
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    // Deleting a key that does not exist also ends in SQLITE_DONE, so it counts as success.
    int rc = sqlite3_step(delete_);
    sqlite3_reset(delete_);
    if (rc != SQLITE_DONE) Log::Error(kModule, "cannot delete '{}': {}", key, sqlite3_errmsg(db_));
    // Commit stands first so that it runs even after a failed delete, and the next transaction is
    // opened either way.
    const bool done = Commit("the deletion of '" + std::string(key) + "'") && rc == SQLITE_DONE;
    if (done)
        Remember(key, std::nullopt);
    else
        Forget(key);
    return done;
}

bool ProfileStore::DeleteAll() {
    sqlite3_reset(deleteAll_);
    int rc = sqlite3_step(deleteAll_);
    sqlite3_reset(deleteAll_);
    if (rc != SQLITE_DONE) Log::Error(kModule, "cannot clear the profile: {}", sqlite3_errmsg(db_));
    // Whether or not it went through, the file answers the next reads.
    cache_.clear();
    return Commit("the cleared profile") && rc == SQLITE_DONE;
}

// ---- the run's profile -------------------------------------------------------------

namespace {
std::unique_ptr<ProfileStore>& CurrentSlot() {
    static std::unique_ptr<ProfileStore> store;
    return store;
}
}  // namespace

ProfileStore& Store::Current() {
    auto& slot = CurrentSlot();
    // Code that runs before any Install, or after installing null, gets an empty in-memory profile
    // and not a null reference.
    if (!slot) slot = ProfileStore::OpenInMemory();
    return *slot;
}

void Store::Install(std::unique_ptr<ProfileStore> store) {
    // Destroys the previous store, which closes its file, so references obtained earlier from
    // Current are no longer valid.
    CurrentSlot() = std::move(store);
}

}  // namespace engine
