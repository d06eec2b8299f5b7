/*
 * Exercises an on-disk SQLite event queue and the background uploader that drains it over HTTP.
 * The tests append records, drop the queue object to close the file, then reopen, print, damage or
 * upload it and check what survived. Sequence numbers run through everything: appending returns
 * one, reading asks for rows after one, and the local server collects them to prove order and
 * single delivery. Queues handed to an uploader are declared outside its scope, so the uploader is
 * destroyed first.
 */
#include "publisher/outbox.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/file_size_limit.h"
#include "../support/local_server.h"
#include "engine/core/log.h"
#include "publisher/outbox_json.h"
#include "publisher/outbox_uploader.h"

using engine::LogCapture;
using engine::LogLevel;
using testing_support::LocalServer;
namespace fs = std::filesystem;

namespace {

// Carries one integer, one double and one string under a fixed time, so that tests can spell out
// the expected JSON literally, key order included.
OutboxRecord Event(const std::string& name, int level) {
    OutboxRecord r;
    r.time = "2021-03-01T12:00:00.000Z";
    r.kind = "event";
    r.level = level;
    r.name = name;
    r.params = Params::New().Set("gear", 3).Set("speed", 41.5).Set("car", "red");
    return r;
}

class OutboxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep test processes running side by side out
        // of each other's files.
        dir = fs::temp_directory_path() /
              ("revline-outbox-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is removed but not created again: tests that go straight to Open rely on it
        // to make the folder, while those that plant a file first create it themselves.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(OutboxTest, RowsKeepOrderTypesAndSurviveReopen) {
    {
        // The inner scope destroys this handle, so the rows checked below must come from the file
        // and not from memory.
        auto box = Outbox::Open(dir / "outbox.db");
        EXPECT_EQ(box->Append(Event("user_changedGear", 4)), 1);
        OutboxRecord t;
        t.kind = "transaction";
        t.level = 4;
        t.name = "coin";
        // 9000000000 is beyond the 32-bit range, so the amount only survives if it is stored and
        // read back as a 64-bit integer.
        t.params = Params::New()
                       .Set("amount", -250)
                       .Set("finalAmount", int64_t{9000000000})
                       .Set("source", "upgrade_engine");
        EXPECT_EQ(box->Append(t), 2);
    }
    auto box = Outbox::Open(dir / "outbox.db");
    auto rows = box->Since(0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(
        ToAutomationJson(rows[0]).dump(),
        R"({"kind":"event","name":"user_changedGear","level":4,"params":{"gear":3,"speed":41.5,"car":"red"}})");
    // A transaction is flattened: its name appears as "type" and the amounts stand beside it,
    // whereas an event keeps its values nested under "params".
    EXPECT_EQ(
        ToAutomationJson(rows[1]).dump(),
        R"({"kind":"transaction","type":"coin","level":4,"amount":-250,"finalAmount":9000000000,"source":"upgrade_engine"})");
    // The argument is the last sequence number already seen: Since(0) gave rows 1 and 2, Since(1)
    // leaves only row 2.
    EXPECT_EQ(box->Since(1).size(), 1u);
    // Reading rows does not mark them sent, so both still count as pending after two calls to
    // Since.
    EXPECT_EQ(box->PendingCount(), 2);

    std::ostringstream out, err;
    // Print is given a path and opens the file itself, so this handle is let go first.
    box.reset();
    EXPECT_TRUE(Outbox::Print(dir / "outbox.db", out, err));
    EXPECT_NE(out.str().find(R"("seq":1,"time":"2021-03-01T12:00:00.000Z","kind":"event")"),
              std::string::npos);
    const std::string printed = out.str();
    // One line per record: two rows must give exactly two newlines.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2);
    EXPECT_FALSE(Outbox::Print(dir / "none.db", out, err));
    EXPECT_NE(err.str().find("no events recorded"), std::string::npos);
}

TEST_F(OutboxTest, ParametersComeBackWithTheirTypes) {
    {
        auto box = Outbox::Open(dir / "outbox.db");
        OutboxRecord r = Event("race_end", 2);
        // Covers the values that a JSON round trip could change: NaN has no JSON number and comes
        // back as null, and 1.0 must not collapse into the integer 1. The custom string travels
        // apart from the parameters, so it is missing from their JSON and shows up under "custom".
        r.params = Params::New()
                       .Set("gear", 3)
                       .Set("ratio", 1.0)  // a whole double stays a double
                       .Set("big", int64_t{9000000000})
                       .Set("car", "red")
                       .Set("broken", std::nan(""))
                       .CustomString("boss");
        ASSERT_EQ(box->Append(r), 1);
    }
    auto rows = Outbox::Open(dir / "outbox.db")->Since(0);
    ASSERT_EQ(rows.size(), 1u);
    const Params& p = rows[0].params;
    EXPECT_EQ(ToJson(p).dump(),
              R"({"gear":3,"ratio":1.0,"big":9000000000,"car":"red","broken":null})");
    // The variant's alternative is checked as well as the text: the plain int 3 is read back as
    // int64_t.
    EXPECT_TRUE(std::holds_alternative<int64_t>(*p.Find("gear")));
    EXPECT_TRUE(std::holds_alternative<double>(*p.Find("ratio")));
    EXPECT_EQ(p.customString(), "boss");
    EXPECT_EQ(
        ToAutomationJson(rows[0]).dump(),
        R"({"kind":"event","name":"race_end","level":2,)"
        R"("params":{"gear":3,"ratio":1.0,"big":9000000000,"car":"red","broken":null},"custom":"boss"})");
}

TEST_F(OutboxTest, ATransactionRowWithForeignAmountsStillPrints) {
    {
        auto box = Outbox::Open(dir / "outbox.db");
        OutboxRecord t;
        t.kind = "transaction";
        t.name = "coin";
        box->Append(t);
    }
    // Written by something else: amounts as text, a source as a number.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "outbox.db").c_str(), &db), SQLITE_OK);
    // Without a WHERE clause the update hits the whole table, which holds just the one row
    // appended above.
    ASSERT_EQ(
        sqlite3_exec(db,
                     R"(UPDATE outbox SET params = '{"amount":"50","finalAmount":7.9,"source":3}')",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    std::ostringstream out, err;
    ASSERT_TRUE(Outbox::Print(dir / "outbox.db", out, err));
    // Each foreign value has its own outcome: the text "50" is not parsed and gives 0, 7.9 is cut
    // to 7, and the numeric source becomes an empty string. The level was never set and prints as
    // 0.
    EXPECT_NE(
        out.str().find(
            R"("kind":"transaction","type":"coin","level":0,"amount":0,"finalAmount":7,"source":"")"),
        std::string::npos)
        << out.str();
}

TEST_F(OutboxTest, DamagedOutboxIsSetAsideAndANewOneStarts) {
    fs::create_directories(dir);
    // 4096 bytes of 'z' lack the header SQLite expects, so the file cannot be read as a database.
    // The temporary stream closes at the end of the statement, which flushes the bytes before Open
    // looks.
    std::ofstream(dir / "outbox.db") << std::string(4096, 'z');
    LogCapture log;
    auto box = Outbox::Open(dir / "outbox.db");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "was damaged"));
    // Number 1 shows that a fresh queue is in use and that it accepts events straight away.
    EXPECT_EQ(box->Append(Event("a", 1)), 1);
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
        aside += e.path().filename().string().starts_with("outbox.db.damaged-");
    EXPECT_EQ(aside, 1);
}

// Counts entries by name prefix, folders as well as files. The folder must exist, since
// directory_iterator throws on a missing one.
int DamagedCopies(const fs::path& dir) {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir))
        n += e.path().filename().string().starts_with("outbox.db.damaged-");
    return n;
}

// A healthy outbox opened on a full disk is not "damaged": it stays where it
// is with its unsent events, and the log says what happened.
TEST_F(OutboxTest, AFullDiskKeepsTheOutboxAndItsUnsentEvents) {
    {
        auto box = Outbox::Open(dir / "outbox.db");
        ASSERT_EQ(box->Append(Event("a", 1)), 1);
        ASSERT_EQ(box->Append(Event("b", 2)), 2);
    }
    {
        // Not even the shared-memory index of the log can be made.
        FileSizeLimit full(1024);
        LogCapture log;
        auto box = Outbox::Open(dir / "outbox.db");
        // The streamed part is evaluated only when the expectation fails, and then at least one
        // entry was logged, so front() has something to return.
        EXPECT_FALSE(log.Contains(LogLevel::Error, "damaged")) << log.entries().front().message;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "kept as it is with its unsent events"));
        // The file already holds 1 and 2; getting 1 again instead of 3 shows the event went to a
        // separate store.
        EXPECT_EQ(box->Append(Event("c", 3)), 1) << "this run's events go to memory";
    }
    EXPECT_EQ(DamagedCopies(dir), 0);
    // With the size limit gone the same file opens normally. It has exactly two rows, so "c" from
    // the limited run was not written to it.
    auto box = Outbox::Open(dir / "outbox.db");
    auto rows = box->Since(0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, "b");
    EXPECT_FALSE(rows[1].sent);
}

// A damaged outbox that cannot be renamed aside is left alone, and the log
// does not claim it was kept under another name.
TEST_F(OutboxTest, ADamagedOutboxThatCannotBeRenamedIsSaidSo) {
    fs::create_directories(dir);
    std::ofstream(dir / "outbox.db") << std::string(4096, 'z');
    // The name it would be renamed to, for this second and the next few, is a
    // folder with something in it: the rename cannot land.
    for (int s = -1; s <= 5; ++s) {
        char stamp[32];
        // The offsets -1 to 5 block seven consecutive seconds, so the test still holds if the
        // clock ticks over between this loop and the call to Open.
        std::time_t t = std::time(nullptr) + s;
        std::tm tm{};
        localtime_r(&t, &tm);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        // The inner "x" keeps the folder from being empty, and a file cannot be renamed over a
        // folder.
        fs::create_directories(dir / (std::string("outbox.db.damaged-") + stamp) / "x");
    }
    LogCapture log;
    auto box = Outbox::Open(dir / "outbox.db");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be renamed aside"));
    EXPECT_FALSE(log.Contains(LogLevel::Error, "kept it as"));
    EXPECT_EQ(box->Append(Event("a", 1)), 1);
    std::ifstream in(dir / "outbox.db", std::ios::binary);
    // Append succeeded, yet the damaged file still has its original bytes, so the event was kept
    // somewhere else.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(4096, 'z'));
}

// The endpoint answers 500 to the first attempts: nothing may be lost or
// marked sent before a 2xx, and every event arrives.
class UploaderTest : public OutboxTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UploaderTest, RetriesUntilAcknowledgedAndSendsEachEventOnce) {
    // The handler runs on a server thread, so this lock guards both the attempt counter and the
    // list of received numbers.
    std::mutex mutex;
    std::vector<int64_t> received;
    int attempts = 0;
    LocalServer server(GetParam());
    server.server().Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        // Attempts 1 and 2 get a 500 and record nothing; from the third on, bodies are parsed and
        // their sequence numbers stored.
        if (++attempts <= 2) {
            res.status = 500;
            return;
        }
        const nlohmann::json body = nlohmann::json::parse(req.body);
        for (const auto& e : body.at("events")) received.push_back(e.at("seq").get<int64_t>());
    });
    server.Start();
    auto box = Outbox::Open(dir / "outbox.db");
    for (int i = 0; i < 7; ++i) box->Append(Event("e" + std::to_string(i), i));
    {
        LogCapture log;
        OutboxUploader uploader(*box, {server.Url("/collect"), server.caFile(), 3, 0.05, 0.2, 5.0});
        // Polls for at most 400 × 10 ms, about 4 s, and leaves as soon as nothing is pending.
        for (int i = 0; i < 400 && box->PendingCount() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(box->PendingCount(), 0);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);  // one line for the failing stretch
        // Sent after the queue has drained, to show that an idle uploader picks up new work once
        // notified and that its earlier failures do not hold it back.
        box->Append(Event("late", 9));
        uploader.Notify();
        for (int i = 0; i < 400 && box->PendingCount() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(box->PendingCount(), 0);
    }
    std::lock_guard lock(mutex);
    // Exact equality covers loss, repetition and order at once: seven events from the loop plus
    // the late one give 1 to 8.
    EXPECT_EQ(received, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

INSTANTIATE_TEST_SUITE_P(PlainAndTls, UploaderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tls" : "Plain"; });

TEST_F(OutboxTest, UnreachableEndpointKeepsEverythingAndStopsPromptly) {
    auto box = Outbox::Open(dir / "outbox.db");
    for (int i = 0; i < 3; ++i) box->Append(Event("e", i));
    LogCapture log;
    auto start = std::chrono::steady_clock::now();
    {
        // Port 9 on the loopback address: connection refused at once.
        OutboxUploader uploader(*box, {"http://127.0.0.1:9/collect", "", 50, 10.0, 60.0, 2.0});
        // Waits up to 200 × 5 ms, about 1 s, for the first failure, so that the uploader is
        // destroyed while it backs off and not before it has tried.
        for (int i = 0; i < 200 && uploader.failures() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GE(uploader.failures(), 1);
    }  // stops in the middle of a 10 s backoff
    // The 3 s limit is well below the 10 s backoff, so it can only be met if destruction
    // interrupts the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(box->PendingCount(), 3);
}

}  // namespace
