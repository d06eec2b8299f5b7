#pragma once
// The player's own choices beyond the profile's sound and vibration
// switches, each one profile key, written when changed: the language, the
// window, the frame cap, the volumes, pausing when the window loses focus,
// and the colour-blind-safe green zone.
#include <string>
#include <string_view>

enum class WindowMode { Windowed = 0, Fullscreen = 1 };

class PlayerPreferences {
  public:
    // "" follows the device; otherwise a language name of the slots ("Arabic").
    static std::string Language();
    static void SetLanguage(std::string_view language);

    static WindowMode Window();
    static void SetWindow(WindowMode mode);
    // Window size in screen points, each at least kMinWindow.
    static int WindowWidth();
    static int WindowHeight();
    static void SetWindowSize(int width, int height);

    // Frames per second the front end holds to; 0 for no cap.
    static int FpsCap();
    static void SetFpsCap(int fps);

    // 0..1; values outside are clamped on write.
    static float MusicVolume();
    static void SetMusicVolume(float volume);
    static float SoundVolume();
    static void SetSoundVolume(float volume);

    static bool PauseOnFocusLoss();
    static void SetPauseOnFocusLoss(bool on);

    // The green zone drawn in a blue-orange pair and marked by a striped edge.
    static bool ColourBlindZone();
    static void SetColourBlindZone(bool on);

    static constexpr int kMinWindow = 320;
    static constexpr int kDefaultWidth = 540, kDefaultHeight = 1170;
    // The caps the settings popup steps through.
    static constexpr int kFpsCaps[] = {30, 60, 120, 0};
};
