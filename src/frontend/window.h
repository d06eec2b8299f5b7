#pragma once
// The SDL window and its OpenGL 3.3 core context. A hidden window (SDL's
// offscreen driver, or a hidden window under Xvfb) serves screenshots, tests
// and benchmarks: everything is drawn into framebuffer objects anyway.
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace frontend {

struct WindowSettings {
    int width = 540;  // logical pixels; portrait by default
    int height = 1170;
    bool fullscreen = false;  // desktop fullscreen
    bool vsync = true;
    int fpsCap = 60;  // frames per second at most; 0 = no cap
    bool hidden =
        false;  // never shown: offscreen rendering only (width and height are the frame size)
    std::string title = "Revline";
};

class Window {
  public:
    // Opens the window and its context, or returns null with a one-line reason in `error`.
    static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }
    // Window size in logical pixels and in framebuffer pixels (larger on high-DPI
    // screens); a hidden window reports the frame size it was asked for.
    void LogicalSize(int& w, int& h) const;
    void DrawableSize(int& w, int& h) const;
    bool hidden() const { return settings_.hidden; }
    const WindowSettings& settings() const { return settings_; }
    // "offscreen", "x11", "wayland", ...
    std::string videoDriver() const;
    std::string glRenderer() const;

    // Shows the back buffer, then sleeps what is left of the frame under the fps cap.
    void Present();
    // Frames per second at most; 0 = no cap.
    void SetFpsCap(int framesPerSecond) {
        settings_.fpsCap = framesPerSecond > 0 ? framesPerSecond : 0;
    }

  private:
    Window() = default;
    WindowSettings settings_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    uint64_t lastPresentTicks_ = 0;
};

// Parses "WxH" (such as "720x1560") for --windowed; false on anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace frontend
