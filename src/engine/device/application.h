#pragma once
#include <string>

namespace engine {

// The running program as game code sees it: focus, a quit request the host
// loop honours, the frame rate it asks for, and the build's version.
class Application {
  public:
    // The current World's focus; true when there is no World.
    static bool isFocused();
    // Tells the current World (its components get OnApplicationFocus).
    static void SetFocused(bool focused);
    static bool isMobilePlatform();

    // Asks the host to end the program after this frame.
    static void Quit();
    static bool quitRequested();

    // Frames per second the game asks for; -1 leaves it to the platform.
    static int targetFrameRate();
    // Refused with an error line unless -1 or above 0.
    static void SetTargetFrameRate(int framesPerSecond);

    static const std::string& version();

    // No quit request, target frame rate -1.
    static void Reset();
};

}  // namespace engine
