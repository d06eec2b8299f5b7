/*
 * Holds a process-wide queue of callbacks, each stamped with the frame it was posted in. OnUpdate
 * ticks the ad manager, then runs the callbacks from earlier frames. The queue has no lock, so its
 * callers must share one thread.
 */
#include "publisher/publisher_pump.h"

#include <deque>

#include "publisher/bk_advertisement_manager.h"

namespace {
struct Posted {
    uint64_t frame;
    std::function<void()> fn;
};
std::deque<Posted>& Queue() {
    static std::deque<Posted> q;
    return q;
}
}  // namespace

void PublisherPump::EnsureInstalled() {
    if (engine::World* world = engine::World::current())
        world->GetOrCreateSystem<PublisherPump>(1000);
}

void PublisherPump::Post(std::function<void()> fn) {
    engine::World* world = engine::World::current();
    EnsureInstalled();
    Queue().push_back({world ? world->time().frameCount : 0, std::move(fn)});
}

void PublisherPump::Clear() {
    Queue().clear();
}

void PublisherPump::OnUpdate() {
    const engine::TimeState& t = engine::World::instance().time();
    BKAdvertisementManager::Instance().Tick(t.unscaledDeltaTime);
    // Calls posted by what runs now wait for the next frame.
    std::deque<Posted> due;
    auto& q = Queue();
    while (!q.empty() && q.front().frame < t.frameCount) {
        due.push_back(std::move(q.front()));
        q.pop_front();
    }
    // The callbacks run from a separate deque, so one that calls Post or Clear does not disturb
    // this loop.
    for (auto& p : due) p.fn();
}
