#include "frontend/front_end.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <ctime>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace frontend {

std::unique_ptr<FrontEnd> FrontEnd::Create(const FrontEndSettings& settings, std::string* error) {
    std::unique_ptr<FrontEnd> f(new FrontEnd());
    if (!f->Init(settings, error)) return nullptr;
    return f;
}

bool FrontEnd::Init(const FrontEndSettings& settings, std::string* error) {
    window_ = Window::Create(settings.window, error);
    if (!window_) return false;
    if (!imgui_.Init(*window_, error)) return false;
    if (!scene_.Init(error)) return false;
    if (settings.audio) {
        audio_ = std::make_unique<AudioDevice>(mixer_);
        audio_->Open();
    }
    input_.Bind("DebugPanel", [this](bool pressed) {
        if (pressed) debug_.Toggle();
    });
    input_.Bind("Screenshot", [this](bool pressed) {
        if (pressed) screenshotPending_ = true;
    });
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine::Log::Warning("FRONTEND", "no game controller support: {}", SDL_GetError());
    lastTicks_ = SDL_GetPerformanceCounter();
    return true;
}

FrontEnd::~FrontEnd() {
    audio_.reset();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void FrontEnd::HandleFocus(engine::World& world, bool focused) {
    if (!focused) input_.ReleaseAll();
    world.SetApplicationFocus(focused);
    world.SetApplicationPause(!focused);
}

bool FrontEnd::PollEvents(engine::World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        imgui_.ProcessEvent(e);
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) HandleFocus(world, false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) HandleFocus(world, true);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                    engine::Log::Info("FRONTEND", "game controller '{}'", SDL_GameControllerName(c));
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which))
                    SDL_GameControllerClose(c);
                break;
            default: input_.Handle(e); break;
        }
    }
    return !quit_;
}

void FrontEnd::Frame(engine::World& world) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - lastTicks_) / static_cast<double>(freq);
    lastTicks_ = now;
    world.Frame(dt);
    uint64_t simulated = SDL_GetPerformanceCounter();
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    Draw(world, w, h, static_cast<float>(dt), true);
    if (screenshotPending_) {
        screenshotPending_ = false;
        std::string file = NextScreenshotName();
        if (WritePng(file, frameTarget_.Read())) engine::Log::Info("FRONTEND", "screenshot {}", file);
    }
    uint64_t drawn = SDL_GetPerformanceCounter();
    if (!window_->hidden()) PresentToWindow(w, h);
    auto ms = [freq](uint64_t a, uint64_t b) { return static_cast<float>(1000.0 * (b - a) / freq); };
    debug_.RecordFrame(static_cast<float>(dt * 1000.0), ms(now, simulated), ms(simulated, drawn));
}

void FrontEnd::Draw(engine::World& world, int width, int height, float deltaSeconds, bool fromWindow) {
    std::string error;
    if (!frameTarget_.Ensure(width, height, true, &error)) {
        engine::Log::Error("FRONTEND", "cannot draw at {}x{}: {}", width, height, error);
        return;
    }
    collector_.Collect(world, frame_);
    scene_.Draw(frame_, frameTarget_, textures_);
    frameTarget_.Bind();
    imgui_.NewFrame(width, height, deltaSeconds, fromWindow);
    debug_.Draw(world);
    imgui_.Render();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrontEnd::PresentToWindow(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameTarget_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frameTarget_.width(), frameTarget_.height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_->Present();
}

Image FrontEnd::Capture(engine::World& world, int width, int height) {
    Draw(world, width, height, 1.0f / 60.0f, false);
    return frameTarget_.Read();
}

bool FrontEnd::Screenshot(engine::World& world, const std::string& file, int width, int height) {
    return WritePng(file, Capture(world, width, height));
}

std::string FrontEnd::NextScreenshotName() const {
    std::time_t t = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    return std::string("revline-") + stamp + ".png";
}

}  // namespace frontend
