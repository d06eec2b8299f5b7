// A child process sets values in a loop and is killed with SIGKILL at random
// moments. After every kill the profile must pass integrity_check and hold
// every value whose setter had returned (the child reports each one through
// a pipe after the call returns).
//
// REVLINE_CRASH_KILLS sets the number of kills (`make crashtest` runs 10,000).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "engine/store/profile_store.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The write number n decides key, type and value, so the parent can replay
// what the child reported.
std::string KeyOf(uint64_t n) {
    return "k" + std::to_string(n % 37);
}
StoreValue ValueOf(uint64_t n) {
    switch (n % 3) {
        case 0:
            return static_cast<int>(n);
        case 1:
            return static_cast<float>(n % 100000) + 0.5f;
        default:
            return "value-" + std::to_string(n);
    }
}

int Kills() {
    const char* text = std::getenv("REVLINE_CRASH_KILLS");
    return text ? std::atoi(text) : 220;
}

[[noreturn]] void ChildLoop(const fs::path& file, uint64_t first, int reportFd) {
    auto store = ProfileStore::Open(file);
    for (uint64_t n = first;; ++n) {
        if (!store->Set(KeyOf(n), ValueOf(n))) _exit(3);
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
    }
}

TEST(ProfileCrashTest, KilledWritersLoseNothingThatWasSet) {
    const fs::path dir =
        fs::temp_directory_path() / ("revline-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path file = dir / "profile.db";
    std::mt19937 rng(20240611);
    std::map<std::string, StoreValue> expected;
    uint64_t next = 0;
    const int kills = Kills();
    int insideWrites = 0;  // kills after the child's first write had returned

    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            ChildLoop(file, next, fds[1]);
        }
        close(fds[1]);
        // Some kills land while the child is still opening (or creating) the file.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 25000)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own with " << WEXITSTATUS(status);

        uint64_t n = 0, reported = 0;
        while (read(fds[0], &n, sizeof n) == sizeof n) {
            expected[KeyOf(n)] = ValueOf(n);
            ++reported;
        }
        close(fds[0]);
        insideWrites += reported > 0;
        const uint64_t inFlight =
            reported ? n + 1 : next;  // the one setter that may have committed unreported

        auto store = ProfileStore::Open(file);
        ASSERT_TRUE(store->persistent());
        ASSERT_TRUE(store->notice().empty()) << "round " << round << ": " << store->notice();
        ASSERT_EQ(store->IntegrityCheck(), "ok") << "round " << round;
        for (const auto& [key, value] : expected) {
            auto stored = store->Get(key);
            ASSERT_TRUE(stored.has_value()) << "round " << round << " lost " << key;
            if (*stored != value) {
                ASSERT_EQ(key, KeyOf(inFlight))
                    << "round " << round << " lost the value of " << key;
                ASSERT_EQ(*stored, ValueOf(inFlight));
            }
        }
        // Adopt an unreported commit so the next round compares against the file's truth.
        if (auto stored = store->Get(KeyOf(inFlight)); stored && *stored == ValueOf(inFlight))
            expected[KeyOf(inFlight)] = *stored;
        next = inFlight + 1;
    }
    std::printf("%d kills, %d of them inside the write loop, %llu writes\n", kills, insideWrites,
                static_cast<unsigned long long>(next));
    EXPECT_GT(expected.size(), 30u);  // the children got far enough to write most keys
    fs::remove_all(dir);
}

}  // namespace
