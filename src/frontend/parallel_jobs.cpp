#include "frontend/parallel_jobs.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace frontend {

void RunParallel(size_t count, const std::function<void(size_t)>& job, unsigned maxThreads,
                 const std::function<void()>& onCaller) {
    if (count == 0) return;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min<size_t>({count, cores, std::max(1u, maxThreads)});
    std::atomic<size_t> next{0};
    // Each thread takes the next job left, so one slow job does not hold up a share of the rest.
    auto work = [&](bool caller) {
        for (size_t i = next++; i < count; i = next++) {
            job(i);
            if (caller && onCaller) onCaller();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work, false);
    work(true);
    for (std::thread& h : helpers) h.join();
    if (onCaller) onCaller();
}

}  // namespace frontend
