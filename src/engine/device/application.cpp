/*
 * Answers game code's questions about the running program. Focus is read from and passed to the
 * current World, while the quit request and the frame rate are file-level values that outlast a
 * World until Reset clears them. Quit only raises a flag, which a host loop has to poll through
 * quitRequested.
 */
#include "engine/device/application.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/device.h"

namespace engine {

namespace {
bool g_quit = false;
int g_targetFrameRate = -1;
}  // namespace

bool Application::isFocused() {
    World* w = World::current();
    return w ? w->applicationFocused() : true;
}

void Application::SetFocused(bool focused) {
    if (World* w = World::current()) w->SetApplicationFocus(focused);
}

bool Application::isMobilePlatform() {
    return Device::isPhone();
}

void Application::Quit() {
    // Repeated requests stay silent; the flag is already up.
    if (!g_quit) Log::Info("ENGINE", "quit requested");
    g_quit = true;
}

bool Application::quitRequested() {
    return g_quit;
}

int Application::targetFrameRate() {
    return g_targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    // -1 passes as the platform default; 0 or -30 is logged and the earlier rate stays.
    if (framesPerSecond != -1 && framesPerSecond <= 0) {
        Log::Error("ENGINE",
                   "target frame rate {} refused: use -1 (platform default) or a rate above 0",
                   framesPerSecond);
        return;
    }
    g_targetFrameRate = framesPerSecond;
}

const std::string& Application::version() {
    static const std::string v = REVLINE_VERSION;
    return v;
}

void Application::Reset() {
    g_quit = false;
    g_targetFrameRate = -1;
}

}  // namespace engine
