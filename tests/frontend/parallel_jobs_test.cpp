#include "frontend/parallel_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace frontend {
namespace {

// Every job runs exactly once whatever the split, and the call returns only when all are done.
TEST(ParallelJobsTest, EachJobRunsOnceBeforeTheCallReturns) {
    struct Case {
        size_t jobs;
        unsigned maxThreads;
    } cases[] = {{0, 4}, {1, 4}, {3, 8}, {200, 4}, {50, 1}, {7, 0}};  // 0 threads: the caller alone
    for (const Case& c : cases) {
        std::vector<std::atomic<int>> runs(c.jobs);
        RunParallel(
            c.jobs, [&runs](size_t i) { runs[i]++; }, c.maxThreads);
        for (size_t i = 0; i < c.jobs; ++i)
            EXPECT_EQ(runs[i].load(), 1) << "job " << i << " of " << c.jobs;
    }
}

// The hand-over hook runs on the caller only, and a last time once every job is done, so
// whatever it collects includes the jobs other threads finished last.
TEST(ParallelJobsTest, TheCallersHookRunsOnItsThreadAndAfterTheLastJob) {
    const std::thread::id caller = std::this_thread::get_id();
    constexpr size_t kJobs = 64;
    std::atomic<size_t> finished{0};
    bool elsewhere = false;
    size_t seenAtLastCall = 0;
    RunParallel(
        kJobs,
        [&finished](size_t) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            finished++;
        },
        4,
        [&] {
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
            seenAtLastCall = finished.load();
        });
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(seenAtLastCall, kJobs);
}

}  // namespace
}  // namespace frontend
