#include "frontend/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace frontend {

namespace {

// SDL's video subsystem and the GL driver are started with the first window
// and kept for the life of the process: SDL would unload the driver with its
// last window and load it again for the next (a restart, the next test), and
// an unloaded driver strands the blocks it still owned.
bool StartVideo(std::string* error) {
    static bool started = false;
    if (started) return true;
    // With no display at all, fall back to the offscreen driver rather than failing.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("SDL video did not start: ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        if (error) *error = std::string("no OpenGL library: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    started = true;
    return true;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string* error) {
    if (settings.width <= 0 || settings.height <= 0) {
        if (error) *error = "window size must be positive";
        return nullptr;
    }
    if (!StartVideo(error)) return nullptr;
    std::unique_ptr<Window> w(new Window());
    w->settings_ = settings;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames are drawn into framebuffer objects with depth of their own and only copied
    // onto the window: a depth buffer of the window's would be memory for nothing.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (settings.fullscreen && !settings.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A hidden window's own buffers are never shown (frames go to framebuffer
    // objects), so it is made tiny: its back buffer is memory for nothing.
    const int w0 = settings.hidden ? 64 : settings.width,
              h0 = settings.hidden ? 64 : settings.height;
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, w0, h0, flags);
    if (!w->window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        if (error)
            *error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        return nullptr;
    }
    if (epoxy_gl_version() < 33) {
        if (error) *error = "the OpenGL context is older than 3.3 core";
        SDL_GL_DeleteContext(w->context_);
        SDL_DestroyWindow(w->window_);
        w->context_ = nullptr;
        w->window_ = nullptr;
        return nullptr;
    }
    // Adaptive vsync first (tears rather than stutters when late), then plain vsync.
    if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    if (!settings.hidden && w->videoDriver() == "offscreen")
        engine::Log::Warning(
            "FRONTEND",
            "no display: the window is drawn on the offscreen driver and shown nowhere");
    engine::Log::Info("FRONTEND", "window {}x{} on {}, {}", settings.width, settings.height,
                      w->videoDriver(), w->glRenderer());
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

void Window::LogicalSize(int& w, int& h) const {
    if (settings_.hidden) {
        w = settings_.width, h = settings_.height;
        return;
    }
    SDL_GetWindowSize(window_, &w, &h);
}

void Window::DrawableSize(int& w, int& h) const {
    if (settings_.hidden) {
        w = settings_.width, h = settings_.height;
        return;
    }
    SDL_GL_GetDrawableSize(window_, &w, &h);
}

std::string Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "none";
}

std::string Window::glRenderer() const {
    const GLubyte* r = glGetString(GL_RENDERER);
    const GLubyte* v = glGetString(GL_VERSION);
    return std::string(r ? reinterpret_cast<const char*>(r) : "?") + ", GL " +
           (v ? reinterpret_cast<const char*>(v) : "?");
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
    if (settings_.fpsCap <= 0) return;
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t frameTicks = freq / static_cast<uint64_t>(settings_.fpsCap);
    uint64_t now = SDL_GetPerformanceCounter();
    if (lastPresentTicks_ != 0 && now - lastPresentTicks_ < frameTicks) {
        uint64_t waitMs = (frameTicks - (now - lastPresentTicks_)) * 1000 / freq;
        if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
        now = SDL_GetPerformanceCounter();
    }
    lastPresentTicks_ = now;
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3) return false;
    if ((x != 'x' && x != 'X') || w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace frontend
