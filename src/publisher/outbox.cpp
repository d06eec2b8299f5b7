/*
 * Keeps events as rows of an SQLite table until they are acknowledged, and turns them into JSON
 * for upload, automation and printing. Open probes the file, sets a damaged one aside and falls
 * back to a database in memory when the file cannot be used. Append adds unsent rows, Pending
 * reads them in seq order, and MarkSent flags them and prunes old ones. They share one connection,
 * opened without SQLite's own mutex, and its prepared statements, so each call holds mutex_ while
 * it uses them. Print works apart from this, on a copy of the file.
 */
#include "publisher/outbox.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <ostream>

#include "engine/core/log.h"
#include "publisher/outbox_json.h"

namespace {

constexpr const char* kModule = "OUTBOX";
constexpr int kApplicationId = 0x52564C4F;  // "RVLO"
// Acknowledged rows kept for `--events`; older ones are pruned.
constexpr int kKeepSent = 20000;

// AUTOINCREMENT keeps a seq from being used again after its row is pruned, which positions
// remembered by callers depend on. The index serves the search for unsent rows in seq order.
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS outbox("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, kind TEXT NOT NULL, level INTEGER "
    "NOT NULL,"
    " name TEXT NOT NULL, params TEXT NOT NULL, custom TEXT NOT NULL, sent INTEGER NOT NULL "
    "DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS outbox_pending ON outbox(sent, seq);";

// A NULL column becomes an empty string. The text is fetched before its length, because
// sqlite3_column_bytes then counts the bytes of that same UTF-8 form.
std::string Text(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, col))
             : std::string();
}

// First column of the first row, or SQLite's error message on failure. It therefore suits
// comparison with an expected word, such as "wal", where an error text simply does not match.
std::string QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        out = Text(st, 0);
    else
        out = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return out;
}

// Gives -1 when the query fails, which no count can be.
int QueryInt(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    int out = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        out = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return out;
}

// What an opened file is. Only a file SQLite finds corrupt, that is not a
// database, fails its quick check or belongs to someone else is Damaged and
// set aside; any other failure (a full disk, an I/O error, a lock) says
// nothing about the file, which is then kept as it is with its unsent rows.
enum class Verdict { Usable, Damaged, Unusable };

// The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// Only reads, so a file that turns out to belong to something else is not changed. Whenever the
// verdict is not Usable, `why` holds the reason; Open picks its log message by that.
Verdict Probe(sqlite3* db, std::string& why) {
    sqlite3_stmt* st = nullptr;
    auto queryInt = [&](const char* sql, int& out) {
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            // A row counts as SQLITE_OK. A query that yields no row keeps SQLITE_DONE and so is
            // treated as a failure.
            if (rc == SQLITE_ROW) {
                out = sqlite3_column_int(st, 0);
                rc = SQLITE_OK;
            }
        }
        // Read before the statement is finalized, since later calls on the connection can replace
        // the message.
        if (rc != SQLITE_OK) why = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        st = nullptr;
        return rc;
    };
    int appId = 0, tables = 0;
    int rc = queryInt("PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = queryInt("SELECT count(*) FROM sqlite_master", tables);
    if (rc != SQLITE_OK) return IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable;
    // OpenDb creates a missing file with zero bytes, which reads as id 0 and no tables. An id of 0
    // with even one table falls through to the next test and is refused.
    if (appId == 0 && tables == 0) return Verdict::Usable;  // new, nothing in it yet
    if (appId != kApplicationId) {
        why = "it is not a Revline outbox";
        return Verdict::Damaged;
    }
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    // quick_check answers with the single row "ok", or with rows describing problems, of which the
    // first is enough for the log.
    std::string check = rc == SQLITE_ROW ? Text(st, 0) : std::string();
    if (rc != SQLITE_ROW) why = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable;
    if (check != "ok") {
        why = "quick_check: " + check;
        return Verdict::Damaged;
    }
    return Verdict::Usable;
}

// Renames `file` (and its write-ahead log) aside; the new name, or an error in `why`.
std::filesystem::path SetAside(const std::filesystem::path& file, std::string& why) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path aside = file;
    aside += std::string(".damaged-") + stamp;
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return {};
    }
    // The log can hold committed rows that are not in the main file yet, so it has to keep the
    // matching name. Left behind, it would also lie beside the new database that takes over the
    // old name.
    std::filesystem::path wal = file, walAside = aside;
    wal += "-wal";
    walAside += "-wal";
    if (std::filesystem::exists(wal, ec)) std::filesystem::rename(wal, walAside, ec);
    return aside;
}

sqlite3* OpenDb(const std::filesystem::path& file) {
    // Creates the file first so that it is readable and writable by its owner only; SQLite would
    // choose wider permissions, and it gives its log the permissions of the database. The
    // descriptor is not needed further: if this fails, the open below fails too, as it does not
    // ask SQLite to create anything.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to two seconds for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(db, 2000);
    return db;
}

// The parameters column back as typed values. Only strings, whole numbers and
// doubles are ever written; a double that was not finite was written as null.
Params StoredParams(const std::string& text) {
    Params p;
    // With exceptions turned off, broken text gives a discarded value, which is not an object, so
    // the result is empty parameters.
    const auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!j.is_object()) return p;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        // The order of the number tests matters: is_number_integer is also true for unsigned
        // values. 9223372036854775808 is one above INT64_MAX and becomes a double, while 5 goes on
        // to the integer branch.
        if (v.is_string())
            p.Set(it.key(), v.get<std::string>());
        else if (v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX)
            p.Set(it.key(), static_cast<double>(v.get<uint64_t>()));
        else if (v.is_number_integer())
            p.Set(it.key(), v.get<int64_t>());
        else if (v.is_number_float())
            p.Set(it.key(), v.get<double>());
        else if (v.is_null())
            p.Set(it.key(), std::numeric_limits<double>::quiet_NaN());
    }
    return p;
}

// A transaction amount; 0 for one that is missing or no number (a row written by something else).
int64_t WholeNumber(const Params::Value* v) {
    if (const auto* n = v ? std::get_if<int64_t>(v) : nullptr) return *n;
    // 12.7 becomes 12; NaN, infinity and 1e19 become 0. The bound lies below 2^63, about 9.22e18,
    // because converting a double outside the int64_t range is undefined.
    if (const auto* d = v ? std::get_if<double>(v) : nullptr)
        return std::isfinite(*d) && std::fabs(*d) < 9.0e18 ? static_cast<int64_t>(*d) : 0;
    return 0;
}

// The column numbers follow the order in kColumns; a change to one needs the same change in the
// other.
OutboxRecord Row(sqlite3_stmt* st) {
    OutboxRecord r;
    r.seq = sqlite3_column_int64(st, 0);
    r.time = Text(st, 1);
    r.kind = Text(st, 2);
    r.level = sqlite3_column_int(st, 3);
    r.name = Text(st, 4);
    r.params = StoredParams(Text(st, 5));
    // Set after the assignment above, which replaces the whole Params object.
    r.params.CustomString(Text(st, 6));
    r.sent = sqlite3_column_int(st, 7) != 0;
    return r;
}

constexpr const char* kColumns = "seq, time, kind, level, name, params, custom, sent";

}  // namespace

// Each value keeps its stored type, so 3 stays a whole number and "3" a string. A double that is
// not finite is dumped as null, which StoredParams reads back as NaN.
nlohmann::ordered_json ToJson(const Params& params) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& entry : params.values())
        std::visit([&](const auto& x) { out[entry.first] = x; }, entry.second);
    return out;
}

// A transaction has its amounts and source lifted to the top level and shows no other parameters.
// The other kinds keep a params object, and the custom string appears only when it is not empty.
nlohmann::ordered_json ToAutomationJson(const OutboxRecord& r) {
    nlohmann::ordered_json j;
    j["kind"] = r.kind;
    if (r.kind == "transaction") {
        const Params::Value* source = r.params.Find("source");
        j["type"] = r.name;
        j["level"] = r.level;
        j["amount"] = WholeNumber(r.params.Find("amount"));
        j["finalAmount"] = WholeNumber(r.params.Find("finalAmount"));
        j["source"] = source && std::holds_alternative<std::string>(*source)
                          ? std::get<std::string>(*source)
                          : std::string();
        return j;
    }
    if (r.kind == "event" || r.kind == "analytics") j["name"] = r.name;
    if (r.kind == "attribution") j["token"] = r.name;
    j["level"] = r.level;
    j["params"] = ToJson(r.params);
    if (!r.params.customString().empty()) j["custom"] = r.params.customString();
    return j;
}

// Wraps the automation form between the row's seq and time and its sent flag; the ordered JSON
// type keeps members in the order they are added.
nlohmann::ordered_json ToJson(const OutboxRecord& r) {
    nlohmann::ordered_json j;
    j["seq"] = r.seq;
    j["time"] = r.time;
    const nlohmann::ordered_json fields = ToAutomationJson(r);
    for (auto it = fields.begin(); it != fields.end(); ++it) j[it.key()] = *it;
    j["sent"] = r.sent;
    return j;
}

std::unique_ptr<Outbox> Outbox::Open(const std::filesystem::path& file) {
    auto box = std::unique_ptr<Outbox>(new Outbox());
    if (!file.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        box->db_ = OpenDb(file);
        std::string why;
        // When the file could not even be opened, `why` stays empty. That is how the branches
        // below tell "cannot open" from "cannot read", so that one failure is logged once.
        Verdict verdict = box->db_ ? Probe(box->db_, why) : Verdict::Unusable;
        // The connection is closed before SetAside renames the file under it. The null pointer
        // then means that there is no file database to go on with.
        if (verdict != Verdict::Usable && box->db_) {
            sqlite3_close(box->db_);
            box->db_ = nullptr;
        }
        if (verdict == Verdict::Damaged) {
            std::string renameWhy;
            std::filesystem::path aside = SetAside(file, renameWhy);
            if (aside.empty()) {
                engine::Log::Error(
                    kModule,
                    "the outbox {} is damaged ({}) and could not be renamed aside "
                    "({}); it is left as it is and events of this run stay in memory",
                    file.string(), why, renameWhy);
            } else {
                engine::Log::Error(
                    kModule, "the outbox {} was damaged ({}); kept it as {} and started a new one",
                    file.string(), why, aside.string());
                // The old name is free now, so this creates an empty file, which needs no probe.
                box->db_ = OpenDb(file);
            }
        } else if (verdict == Verdict::Unusable && box->db_ == nullptr && !why.empty()) {
            engine::Log::Error(kModule,
                               "cannot read the outbox {} ({}); it is kept as it is with its "
                               "unsent events, and events of this run stay in memory",
                               file.string(), why);
        }
        if (box->db_) {
            bool ok = QueryText(box->db_, "PRAGMA journal_mode=WAL") == "wal" &&
                      sqlite3_exec(box->db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr,
                                   nullptr) == SQLITE_OK;
            // The tables and the application id are committed together. If a crash could leave
            // tables without the id, Probe would take the file for someone else's at the next
            // start. On an existing outbox this changes nothing.
            std::string schema = std::string("BEGIN;") + kSchema +
                                 "PRAGMA application_id=" + std::to_string(kApplicationId) +
                                 ";COMMIT;";
            ok = ok &&
                 sqlite3_exec(box->db_, schema.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
            if (ok && box->Prepare()) return box;
            engine::Log::Error(kModule,
                               "cannot use the outbox {}: {}; events of this run stay in memory",
                               file.string(), sqlite3_errmsg(box->db_));
        } else if (verdict == Verdict::Unusable && why.empty()) {
            engine::Log::Error(kModule,
                               "cannot open the outbox {}; events of this run stay in memory",
                               file.string());
        }
        // Destroying the failed box finalizes what it had prepared and closes its connection,
        // which is why the error text was logged first.
        box = std::unique_ptr<Outbox>(new Outbox());
    }
    // Same schema and statements as the file, so callers need not know which they have; the rows
    // are lost when the box is destroyed.
    sqlite3_open_v2(":memory:", &box->db_,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(box->db_, kSchema, nullptr, nullptr, nullptr);
    box->Prepare();
    return box;
}

// Needs the table to exist, as preparing checks table and column names; Open therefore runs the
// schema first. The statements are kept as long as the connection, which is what the persistent
// flag tells SQLite.
bool Outbox::Prepare() {
    auto prep = [&](const std::string& sql, sqlite3_stmt** st) {
        return sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) ==
               SQLITE_OK;
    };
    const std::string cols = kColumns;
    return prep(
               "INSERT INTO outbox(time, kind, level, name, params, custom) VALUES(?1, ?2, ?3, ?4, "
               "?5, ?6)",
               &insert_) &&
           prep("SELECT " + cols + " FROM outbox WHERE seq > ?1 ORDER BY seq LIMIT ?2", &since_) &&
           prep("SELECT " + cols + " FROM outbox WHERE sent = 0 ORDER BY seq LIMIT ?1",
                &pending_) &&
           prep("UPDATE outbox SET sent = 1 WHERE seq = ?1", &markSent_) &&
           prep("DELETE FROM outbox WHERE sent = 1 AND seq <= (SELECT max(seq) FROM outbox) - ?1",
                &prune_);
}

Outbox::~Outbox() {
    // Statements go first: sqlite3_close refuses to close a connection that still has some.
    // Finalizing null does nothing.
    for (sqlite3_stmt* st : {insert_, since_, pending_, markSent_, prune_}) sqlite3_finalize(st);
    sqlite3_close(db_);
}

// Returns the new row's seq, or 0 if it could not be stored; real ones start at 1. With no
// transaction open, the insert commits by itself.
int64_t Outbox::Append(OutboxRecord r) {
    // Held up to the return, so that no other thread's insert can come between the step and
    // sqlite3_last_insert_rowid.
    std::lock_guard lock(mutex_);
    std::string params = ToJson(r.params).dump();
    sqlite3_reset(insert_);
    // SQLITE_TRANSIENT makes SQLite copy the text, so the bindings left on the statement do not
    // point into `r` or `params` after they are gone.
    sqlite3_bind_text(insert_, 1, r.time.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 2, r.kind.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert_, 3, r.level);
    sqlite3_bind_text(insert_, 4, r.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 5, params.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 6, r.params.customString().c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(insert_);
    // Ends the statement at once instead of at the next call. After a failed step, reset reports
    // the same error again, so the message below still fits.
    sqlite3_reset(insert_);
    if (rc != SQLITE_DONE) {
        engine::Log::Error(kModule, "cannot record '{}': {}", r.name, sqlite3_errmsg(db_));
        return 0;
    }
    return sqlite3_last_insert_rowid(db_);
}

// For callers that hold mutex_ and have bound the parameters. The reset at the end closes the
// read, which would otherwise hold back checkpoints of the log.
std::vector<OutboxRecord> Outbox::Query(sqlite3_stmt* st) {
    std::vector<OutboxRecord> out;
    while (sqlite3_step(st) == SQLITE_ROW) out.push_back(Row(st));
    sqlite3_reset(st);
    return out;
}

// Rows strictly after afterSeq, oldest first, sent or not: with rows 1 to 5, afterSeq 3 gives 4
// and 5. SQLite takes a negative limit as no limit.
std::vector<OutboxRecord> Outbox::Since(int64_t afterSeq, int limit) {
    std::lock_guard lock(mutex_);
    sqlite3_reset(since_);
    sqlite3_bind_int64(since_, 1, afterSeq);
    sqlite3_bind_int(since_, 2, limit);
    return Query(since_);
}

// Reading does not claim the rows: until MarkSent has flagged them, the next call returns the same
// ones.
std::vector<OutboxRecord> Outbox::Pending(int limit) {
    std::lock_guard lock(mutex_);
    sqlite3_reset(pending_);
    sqlite3_bind_int(pending_, 1, limit);
    return Query(pending_);
}

void Outbox::MarkSent(const std::vector<int64_t>& seqs) {
    std::lock_guard lock(mutex_);
    // One transaction: a batch is acknowledged whole or not at all.
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    for (int64_t seq : seqs) {
        // A statement that has been stepped takes new bindings only after a reset. A seq that is
        // already sent or no longer there changes nothing harmful.
        sqlite3_reset(markSent_);
        sqlite3_bind_int64(markSent_, 1, seq);
        sqlite3_step(markSent_);
    }
    sqlite3_reset(markSent_);
    sqlite3_reset(prune_);
    // Counted in seq numbers, not rows: when the newest seq is 20500, sent rows up to 500 are
    // deleted. Unsent rows stay, however old they are.
    sqlite3_bind_int(prune_, 1, kKeepSent);
    sqlite3_step(prune_);
    sqlite3_reset(prune_);
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        engine::Log::Error(kModule, "cannot mark a sent batch: {}", sqlite3_errmsg(db_));
        // A failed commit can leave the transaction open, and the next BEGIN would then fail.
        // After the rollback the batch is unsent again, so it can be uploaded a second time.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

int64_t Outbox::LastSeq() {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* st = nullptr;
    int64_t out = 0;
    // max(seq) is NULL for an empty table; coalesce turns that into 0, the position before the
    // first row.
    if (sqlite3_prepare_v2(db_, "SELECT coalesce(max(seq), 0) FROM outbox", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        out = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return out;
}

int64_t Outbox::PendingCount() {
    std::lock_guard lock(mutex_);
    return QueryInt(db_, "SELECT count(*) FROM outbox WHERE sent = 0");
}

namespace {
// A private copy of the outbox and its write-ahead log, removed with this
// object. Even a read-only connection creates the log and its index beside a
// database in WAL mode; reading a copy leaves the player's folder as it was,
// and still sees rows a running or crashed game has not checkpointed yet.
struct OutboxCopy {
    std::filesystem::path dir, file;
    bool Make(const std::filesystem::path& original, std::string& why) {
        std::string name =
            (std::filesystem::temp_directory_path() / "revline-events-XXXXXX").string();
        // mkdtemp writes the final name over the six X characters, so it needs the string's own
        // buffer.
        if (!mkdtemp(name.data())) {
            why = std::strerror(errno);
            return false;
        }
        // Set only once the directory exists, so the destructor removes nothing that this object
        // did not create.
        dir = name;
        file = dir / original.filename();
        std::error_code ec;
        std::filesystem::copy_file(original, file, ec);
        std::filesystem::path wal = original;
        wal += "-wal";
        // SQLite finds a log by the database's name plus "-wal", so the copy has to follow the
        // same pattern for its rows to be seen.
        std::filesystem::path walCopy = file;
        walCopy += "-wal";
        if (!ec && std::filesystem::exists(wal)) std::filesystem::copy_file(wal, walCopy, ec);
        if (ec) why = ec.message();
        return !ec;
    }
    ~OutboxCopy() {
        std::error_code ec;
        // The error_code form reports failure without throwing, which a destructor must not do.
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};
}  // namespace

bool Outbox::Print(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    if (!std::filesystem::exists(file)) {
        err << "no outbox at " << file.string() << " (no events recorded yet)\n";
        return false;
    }
    // Declared before the connection is opened; each return below closes the connection before
    // this object removes the directory.
    OutboxCopy copy;
    std::string why;
    sqlite3* db = nullptr;
    if (!copy.Make(file, why)) {
        err << "cannot read the outbox " << file.string() << ": " << why << "\n";
        return false;
    }
    // Opened for writing although it is only read, so that SQLite can build the log's index beside
    // the copy.
    if (sqlite3_open_v2(copy.file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        err << "cannot read the outbox " << file.string() << ": " << sqlite3_errmsg(db) << "\n";
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    std::string sql = std::string("SELECT ") + kColumns + " FROM outbox ORDER BY seq";
    // A database without the outbox table, or without one of its columns, is noticed here.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        err << file.string() << " is not an outbox: " << sqlite3_errmsg(db) << "\n";
        sqlite3_close(db);
        return false;
    }
    while (sqlite3_step(st) == SQLITE_ROW) out << ToJson(Row(st)).dump() << "\n";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return true;
}

// Two rows give {"events":[{...},{...}]} in batch order, and an empty batch gives {"events":[]}.
// The events carry their seq, the number MarkSent takes to acknowledge them.
std::string Outbox::UploadBody(const std::vector<OutboxRecord>& batch) {
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const OutboxRecord& r : batch) events.push_back(ToJson(r));
    return nlohmann::ordered_json{{"events", events}}.dump();
}
