// The player's desktop choices reach the window: a new size, and a focus loss
// that no longer pauses the game when the player turned that off.
#include "engine/device/desktop_options.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/render/render_settings.h"
#include "frontend/front_end.h"

namespace {

SDL_Event Focus(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(DesktopOptions, ChangedChoicesReachTheWindowAndTheFocusRule) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::RenderSettings::Reset();
    engine::Desktop::Reset();
    frontend::FrontEndSettings s;
    s.window.hidden = true;
    s.window.width = 360;
    s.window.height = 780;
    s.audio = false;
    std::string error;
    std::unique_ptr<frontend::FrontEnd> fe = frontend::FrontEnd::Create(s, &error);
    ASSERT_TRUE(fe) << error;
    engine::World world;

    // Nothing chosen yet: the window keeps the size it was made with (the window's own
    // size: a hidden window reports its settings' size as its logical one).
    int w0 = 0, h0 = 0, w = 0, h = 0;
    SDL_GetWindowSize(fe->window().handle(), &w0, &h0);
    fe->Frame(world);
    SDL_GetWindowSize(fe->window().handle(), &w, &h);
    EXPECT_EQ(w, w0);

    engine::DesktopOptions chosen;
    chosen.windowWidth = 400;
    chosen.windowHeight = 860;
    chosen.pauseOnFocusLoss = false;
    engine::Desktop::Set(chosen);
    fe->Frame(world);
    SDL_GetWindowSize(fe->window().handle(), &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 860);

    SDL_Event lost = Focus(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_PushEvent(&lost);
    fe->PollEvents(world);
    EXPECT_FALSE(world.applicationFocused());
    EXPECT_FALSE(world.applicationPaused()) << "the player asked to keep racing unfocused";

    chosen.pauseOnFocusLoss = true;
    engine::Desktop::Set(chosen);
    fe->Frame(world);
    SDL_PushEvent(&lost);
    fe->PollEvents(world);
    EXPECT_TRUE(world.applicationPaused());
    engine::Desktop::Reset();
    engine::RenderSettings::Reset();
}

}  // namespace
