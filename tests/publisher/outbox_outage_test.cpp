// The analytics endpoint down for an hour of play: the game keeps recording
// (six events a game minute, a restart half way), every attempt to send fails,
// and once the endpoint answers again the outbox drains: every event arrives
// once, in order, and nothing stays pending. The uploader's waits are scaled
// down (milliseconds for the game's seconds); the failed attempts they give
// stand for the hour's retries at the game's 300 s cap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../support/local_server.h"
#include "engine/core/log.h"
#include "publisher/outbox.h"
#include "publisher/outbox_json.h"
#include "publisher/outbox_uploader.h"

using testing_support::LocalServer;
namespace fs = std::filesystem;

namespace {

OutboxRecord AtMinute(int minute, int n) {
    OutboxRecord r;
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "2021-03-01T%02d:%02d:%02d.000Z", 12 + minute / 60,
                  minute % 60, n * 10);
    r.time = stamp;
    r.kind = "event";
    r.level = 1 + minute / 3;
    r.name = "minute_" + std::to_string(minute);
    r.params = Params::New().Set("n", n);
    return r;
}

TEST(OutboxOutageTest, AnHourWithoutTheEndpointLosesNothingAndDrainsAfterwards) {
    const fs::path dir = fs::temp_directory_path() / ("revline-outage-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::atomic<bool> down{true};
    std::atomic<int> refused{0};
    std::mutex mutex;
    std::vector<int64_t> received;
    LocalServer server(false);
    server.server().Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
        if (down) {
            ++refused;
            res.status = 503;
            return;
        }
        const nlohmann::json body = nlohmann::json::parse(req.body);
        std::lock_guard lock(mutex);
        for (const auto& e : body.at("events")) received.push_back(e.at("seq").get<int64_t>());
    });
    server.Start();
    const UploadOptions options{server.Url("/collect"), "", 50, 0.002, 0.02, 2.0};

    engine::LogCapture log;
    int64_t appended = 0;
    auto box = Outbox::Open(dir / "outbox.db");
    auto uploader = std::make_unique<OutboxUploader>(*box, options);
    for (int minute = 0; minute < 60; ++minute) {
        if (minute == 30) {
            // The player closes the game and opens it again mid-outage.
            uploader.reset();
            box.reset();
            box = Outbox::Open(dir / "outbox.db");
            EXPECT_EQ(box->PendingCount(), appended);
            uploader = std::make_unique<OutboxUploader>(*box, options);
        }
        for (int n = 0; n < 6; ++n) {
            box->Append(AtMinute(minute, n));
            ++appended;
            uploader->Notify();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(box->PendingCount(), appended);  // every event kept while the endpoint is down
    EXPECT_GE(refused.load(), 5);              // the uploader kept trying through the hour
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(received.empty());
    }

    down = false;
    for (int i = 0; i < 500 && box->PendingCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(box->PendingCount(), 0);
    uploader.reset();
    std::vector<int64_t> expected;
    for (int64_t seq = 1; seq <= appended; ++seq) expected.push_back(seq);
    std::lock_guard lock(mutex);
    EXPECT_EQ(received, expected);  // each once, in order
    fs::remove_all(dir);
}

}  // namespace
