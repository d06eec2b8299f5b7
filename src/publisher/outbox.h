#pragma once
// The analytics outbox: every level event, named event and coin transaction
// as one row in SQLite (sequence, device time, kind, level, name, typed
// parameters, custom string), kept until an upload was acknowledged. One
// connection shared by the main thread and the uploader behind a mutex; the
// uploader holds it only to read a batch or mark one sent, never across a
// network call.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "publisher/params.h"

struct sqlite3;
struct sqlite3_stmt;

struct OutboxRecord {
    int64_t seq = 0;
    std::string time;  // device time, UTC ISO 8601
    std::string kind;  // "event", "transaction", "levelStarted", "levelCompleted", "levelFailed",
                       // "attribution", "analytics"
    int level = 0;
    std::string name;  // the event name; the currency kind of a transaction; an attribution token
    // The event's parameters and custom string; a transaction's "amount",
    // "finalAmount" (whole numbers) and "source".
    Params params;
    bool sent = false;
};

class Outbox {
  public:
    // Opens (creating, mode 0600) `file`; a damaged file is renamed aside and
    // a fresh one started. An empty path keeps the outbox in memory.
    static std::unique_ptr<Outbox> Open(const std::filesystem::path& file);
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    // One committed row; its sequence number, or 0 when the disk refused it.
    int64_t Append(OutboxRecord record);
    // Rows after `afterSeq`, in order.
    std::vector<OutboxRecord> Since(int64_t afterSeq, int limit = -1);
    // The oldest rows not yet acknowledged.
    std::vector<OutboxRecord> Pending(int limit);
    void MarkSent(const std::vector<int64_t>& seqs);
    int64_t LastSeq();
    int64_t PendingCount();

    // Prints every row of the outbox file as one JSON line; false (with a
    // message on `err`) when there is no outbox there.
    static bool Print(const std::filesystem::path& file, std::ostream& out, std::ostream& err);
    // The body of one upload: {"events":[row, ...]}, each row as `--events` prints it.
    static std::string UploadBody(const std::vector<OutboxRecord>& batch);

  private:
    Outbox() = default;
    bool Prepare();
    std::vector<OutboxRecord> Query(sqlite3_stmt* st);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* since_ = nullptr;
    sqlite3_stmt* pending_ = nullptr;
    sqlite3_stmt* markSent_ = nullptr;
    sqlite3_stmt* prune_ = nullptr;
};
