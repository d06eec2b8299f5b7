#pragma once
// Delivers the publisher client's answers on the main thread, one frame
// after they were asked for (never inside the caller's own call), and runs
// the house-ad panel's countdown. Installed in the current World on first use.
#include <cstdint>
#include <functional>

#include "engine/core/world.h"

class PublisherPump : public engine::System {
  public:
    // Runs `fn` in the next frame of the current World, after Update.
    static void Post(std::function<void()> fn);
    // Makes sure the current World ticks the pump; harmless without a World.
    static void EnsureInstalled();
    // Drops everything still queued (a restart of the application).
    static void Clear();

    void OnUpdate() override;
};
