#pragma once
// What the player chose for the desktop window and mixer. The game sets it
// (from the profile, and whenever the settings popup changes it); the front
// end applies it, telling a change by `revision`.
namespace engine {

struct DesktopOptions {
    bool fullscreen = false;
    int windowWidth = 540, windowHeight = 1170;    // points, windowed
    int fpsCap = 60;                               // frames per second; 0 for no cap
    float musicVolume = 1.0f, soundVolume = 1.0f;  // 0..1
    bool pauseOnFocusLoss = true;
    int revision = 0;  // grows with every Set
};

class Desktop {
  public:
    static const DesktopOptions& options();
    static void Set(DesktopOptions options);
    static void Reset();
};

}  // namespace engine
