/*
 * Checks the application-wide focus flag, quit request and frame rate, which are reached through
 * static calls, and that focus changes are passed on to a world's components.
 */
#include "engine/device/application.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

class FocusWatcher : public Behaviour {
  public:
    std::vector<bool> seen;
    void OnApplicationFocus(bool focused) override { seen.push_back(focused); }
};

TEST(Application, FocusIsTheWorldsAndReachesItsComponents) {
    EXPECT_TRUE(Application::isFocused()) << "no world: nothing took the focus away";
    World world;
    auto* watcher = GameObject::Create("Banner")->AddComponent<FocusWatcher>();
    world.Frame(1.0 / 60);  // started components hear application events
    Application::SetFocused(false);
    EXPECT_FALSE(Application::isFocused());
    Application::SetFocused(true);
    // Only the two changes are heard; starting while focused sends no call of its own.
    EXPECT_EQ(watcher->seen, (std::vector<bool>{false, true}));
}

TEST(Application, QuitRequestAndFrameRate) {
    // These settings outlive a single test, so they are reset at both ends and the quit request
    // does not leak into other tests.
    Application::Reset();
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    LogCapture log;
    // A rate of 0 is refused with an error and the earlier 60 stays.
    Application::SetTargetFrameRate(0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "frame rate 0"));
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_FALSE(Application::version().empty());
    Application::Reset();
}

}  // namespace
