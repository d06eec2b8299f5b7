/*
 * Keeps notification channels and scheduled reminders in two SQLite tables and hands reminders
 * back as plain structs. Open tries the given file and falls back to a database in memory, so the
 * caller gets a store object either way; Install puts one in the process-wide slot that Current
 * reads. A channel has to be registered before Schedule accepts a reminder on it. Writes go
 * through Run, while Scheduled steps its own statement and Find searches its result.
 */
#include "services/local_notification_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace {

constexpr const char* kModule = "NOTIFY";

// Whole seconds since the epoch, the fraction dropped: 10.9 s is stored as 10, so a reminder read
// back may be slightly earlier than the one given.
int64_t Seconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// A NULL column becomes "", since a std::string cannot be built from a null pointer. The text is
// copied because SQLite's pointer ends with the next step or finalize.
std::string Column(sqlite3_stmt* st, int i) {
    const unsigned char* t = sqlite3_column_text(st, i);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// One statement with text and whole-number parameters; SQLite's result code.
int Run(sqlite3* db, const char* sql, const std::vector<std::string>& texts,
        const std::vector<int64_t>& numbers = {}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return sqlite3_errcode(db);
    // Indexes start at 1 and the numbers are bound first, so a statement must list its number
    // columns before its text columns. In Schedule the two numbers fill 1 and 2, the three texts 3
    // to 5.
    int i = 1;
    for (const int64_t n : numbers) sqlite3_bind_int64(st, i++, n);
    for (const std::string& t : texts) sqlite3_bind_text(st, i++, t.c_str(), -1, SQLITE_TRANSIENT);
    // A single step is enough: a finished write gives SQLITE_DONE, a query with a match
    // SQLITE_ROW.
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc;
}

}  // namespace

std::unique_ptr<LocalNotificationStore> LocalNotificationStore::Open(
    const std::filesystem::path& file) {
    std::unique_ptr<LocalNotificationStore> store(new LocalNotificationStore());
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string why;
    // Creating the file here fixes its mode before SQLite opens it without SQLITE_OPEN_CREATE.
    // SQLite takes an empty file as a new database.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
    } else {
        ::close(fd);
        if (sqlite3_open_v2(file.c_str(), &store->db_, SQLITE_OPEN_READWRITE, nullptr) !=
                SQLITE_OK ||
            !store->Prepare()) {
            // The message belongs to the handle, so it is read before the close.
            why = store->db_ ? sqlite3_errmsg(store->db_) : "cannot be opened";
            sqlite3_close(store->db_);
            store->db_ = nullptr;
        }
    }
    if (!why.empty()) {
        engine::Log::Error(kModule, "cannot use {}: {}; reminders are kept in memory this run",
                           file.string(), why);
        return OpenInMemory();
    }
    return store;
}

std::unique_ptr<LocalNotificationStore> LocalNotificationStore::OpenInMemory() {
    std::unique_ptr<LocalNotificationStore> store(new LocalNotificationStore());
    sqlite3_open(":memory:", &store->db_);
    store->Prepare();
    return store;
}

LocalNotificationStore::~LocalNotificationStore() {
    sqlite3_close(db_);
}

// SQLite reads the file lazily, so one that is not a database is noticed here and not at the open.
// The timeout waits up to 1000 ms for another connection's lock.
bool LocalNotificationStore::Prepare() {
    sqlite3_busy_timeout(db_, 1000);
    return sqlite3_exec(db_,
                        "CREATE TABLE IF NOT EXISTS channels (id TEXT PRIMARY KEY, name TEXT,"
                        " description TEXT, importance INTEGER);"
                        "CREATE TABLE IF NOT EXISTS scheduled (id INTEGER PRIMARY KEY,"
                        " channel TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL,"
                        " fire_time INTEGER NOT NULL)",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
}

namespace {
std::unique_ptr<LocalNotificationStore>& Slot() {
    static std::unique_ptr<LocalNotificationStore> store;
    return store;
}
}  // namespace

LocalNotificationStore& LocalNotificationStore::Current() {
    if (!Slot()) Slot() = OpenInMemory();
    return *Slot();
}

// The previous store is destroyed and its database closed, so references taken from Current before
// this call must not be used after it.
void LocalNotificationStore::Install(std::unique_ptr<LocalNotificationStore> store) {
    Slot() = std::move(store);
}

void LocalNotificationStore::RegisterChannel(const std::string& id, const std::string& name,
                                             const std::string& description, int importance) {
    // Registering a known id again updates its row instead of failing on the primary key.
    if (Run(db_,
            "INSERT INTO channels(importance, id, name, description) VALUES (?,?,?,?) "
            "ON CONFLICT(id) DO UPDATE SET name=excluded.name, description=excluded.description,"
            " importance=excluded.importance",
            {id, name, description}, {importance}) != SQLITE_DONE)
        engine::Log::Error(kModule, "channel '{}' was not registered: {}", id, sqlite3_errmsg(db_));
}

bool LocalNotificationStore::HasChannel(const std::string& id) {
    return Run(db_, "SELECT 1 FROM channels WHERE id = ?", {id}) == SQLITE_ROW;
}

void LocalNotificationStore::Cancel(int id) {
    Run(db_, "DELETE FROM scheduled WHERE id = ?", {}, {id});
}

bool LocalNotificationStore::Schedule(const ScheduledNotification& n) {
    if (!HasChannel(n.channel)) {
        engine::Log::Error(kModule, "reminder {} not scheduled: no channel '{}'", n.id, n.channel);
        return false;
    }
    if (Run(db_,
            "INSERT OR REPLACE INTO scheduled(id, fire_time, channel, title, body) "
            "VALUES (?,?,?,?,?)",
            {n.channel, n.title, n.body}, {n.id, Seconds(n.fireTime)}) != SQLITE_DONE) {
        engine::Log::Error(kModule, "reminder {} not scheduled: {}", n.id, sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

std::vector<ScheduledNotification> LocalNotificationStore::Scheduled() {
    std::vector<ScheduledNotification> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "SELECT id, channel, title, body, fire_time FROM scheduled ORDER BY id",
                       -1, &st, nullptr);
    // A statement that failed to prepare leaves st null, and the list is then empty.
    while (st && sqlite3_step(st) == SQLITE_ROW)
        out.push_back({sqlite3_column_int(st, 0), Column(st, 1), Column(st, 2), Column(st, 3),
                       std::chrono::system_clock::time_point(
                           std::chrono::seconds(sqlite3_column_int64(st, 4)))});
    sqlite3_finalize(st);
    return out;
}

std::optional<ScheduledNotification> LocalNotificationStore::Find(int id) {
    for (ScheduledNotification& n : Scheduled())
        if (n.id == id) return n;
    return std::nullopt;
}
