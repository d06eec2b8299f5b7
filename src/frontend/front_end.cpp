/*
 * Runs the desktop side of the game: it turns SDL events into engine input, steps the world, draws
 * it and shows the result. Create builds everything through Init; after that PollEvents delivers
 * input and Frame simulates, syncs the sound, draws and presents. Window frames and captures share
 * Draw, which fills frameTarget_; the window copy and the screenshots both read that target. The
 * world is passed into each call and is not owned here.
 */
#include "frontend/front_end.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <future>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/application.h"
#include "engine/device/device.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_system.h"
#include "frontend/screenshot_names.h"

namespace frontend {

// The half-built object is destroyed when Init fails, so the destructor has to cope with any stage
// Init may have reached.
std::unique_ptr<FrontEnd> FrontEnd::Create(const FrontEndSettings& settings, std::string* error) {
    std::unique_ptr<FrontEnd> f(new FrontEnd());
    if (!f->Init(settings, error)) return nullptr;
    return f;
}

// The window comes first because it brings the GL context that the ImGui, scene and present steps
// need. Leaving early still waits for the font task, since a future from std::async blocks in its
// destructor.
bool FrontEnd::Init(const FrontEndSettings& settings, std::string* error) {
    // The font atlas is CPU work alone: it is rasterized while SDL and the GL driver start.
    std::future<ImGuiLayer::Fonts> fonts =
        std::async(std::launch::async, &ImGuiLayer::BuildFonts, 1.0f);
    window_ = Window::Create(settings.window, error);
    if (!window_) return false;
    settingsFpsCap_ = settings.window.fpsCap;
    screenshotFolder_ = settings.screenshotFolder;
    if (!imgui_.Init(*window_, fonts.get(), error)) return false;
    if (!scene_.Init(error)) return false;
    // A hidden window never reaches PresentToWindow, so it can do without the present pass.
    if (!settings.window.hidden && !present_.Init(error)) return false;
    // The collector gets addresses of members, and the lambdas below capture this. Both hold
    // because a FrontEnd cannot be copied or moved.
    collector_.AddDresser(&demo_);
    collector_.AddMaterialDrawer(&carModels_);
    collector_.AddDresser(&scenery_);
    collector_.AddDresser(&terrain_);
    if (settings.audio) {
        audio_ = std::make_unique<AudioDevice>(mixer_);
        audio_->Open();
    }
    debug_.Add("Renderer", [this] {
        ImGui::Text("%s", window_->glRenderer().c_str());
        ImGui::Text("%d draw calls, %d meshes, %d draws, %zu particles, %zu trails",
                    scene_.lastDrawCalls(), scene_.cachedMeshes(),
                    static_cast<int>(frame_.draws.size()), frame_.billboards.size(),
                    frame_.trails.size());
        ImGui::Text("%d textures, %.1f MB; %d UI items, %d pictures", textures_.count(),
                    textures_.bytes() / 1048576.0, ui_.lastItemCount(), pictures_.count());
        ImGui::Text("audio: %s, %d voices", audio_ && audio_->open() ? "on" : "no device",
                    mixer_.voiceCount());
    });
    input_.Bind("DebugPanel", [this](bool pressed) {
        if (pressed) debug_.Toggle();
    });
    input_.Bind("Screenshot", [this](bool pressed) {
        if (pressed) screenshotPending_ = true;
    });
    // Not fatal: without controller support the game still starts and takes keyboard and pointer
    // input.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine::Log::Warning("FRONTEND", "no game controller support: {}", SDL_GetError());
    // Taken last, so the first frame's elapsed time does not include the start-up work above.
    lastTicks_ = SDL_GetPerformanceCounter();
    return true;
}

// The audio device was built on mixer_, so it is closed while the mixer still exists. The WasInit
// test covers an Init that returned before the controller subsystem was started.
FrontEnd::~FrontEnd() {
    audio_.reset();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Held input is let go on focus loss, so no action stays pressed while another window has the
// keyboard. Regaining focus lifts the pause whatever the option says, so switching
// pauseOnFocusLoss off cannot leave the world paused.
void FrontEnd::HandleFocus(engine::World& world, bool focused) {
    if (!focused) input_.ReleaseAll();
    world.SetApplicationFocus(focused);
    // A player who races with another window on top keeps the game running.
    if (desktop_.pauseOnFocusLoss || focused) world.SetApplicationPause(!focused);
}

// Compares the revision first, so a frame without new choices costs a single comparison.
void FrontEnd::ApplyDesktopOptions() {
    const engine::DesktopOptions& wanted = engine::Desktop::options();
    if (wanted.revision == desktop_.revision) return;
    // Only what changed: the command line's window stays until the player picks another.
    SDL_Window* w = window_->handle();
    if (wanted.fullscreen != desktop_.fullscreen)
        SDL_SetWindowFullscreen(w, wanted.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!wanted.fullscreen && (wanted.windowWidth != desktop_.windowWidth ||
                               wanted.windowHeight != desktop_.windowHeight))
        SDL_SetWindowSize(w, wanted.windowWidth, wanted.windowHeight);
    if (wanted.fpsCap != desktop_.fpsCap) settingsFpsCap_ = wanted.fpsCap;
    if (wanted.soundVolume != desktop_.soundVolume) mixer_.SetMasterVolume(wanted.soundVolume);
    // The copy includes the revision, which makes the next call return at once until the options
    // change again.
    desktop_ = wanted;
}

// Drains the whole queue even after a quit event. quit_ is not cleared again, so later calls
// return false as well.
bool FrontEnd::PollEvents(engine::World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        imgui_.ProcessEvent(e);
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) HandleFocus(world, false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) HandleFocus(world, true);
                break;
            // SDL reports input only from opened controllers. Here `which` is a device index,
            // while the removal event below carries an instance id, hence the different lookup.
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                    engine::Log::Info("FRONTEND", "game controller '{}'",
                                      SDL_GameControllerName(c));
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which))
                    SDL_GameControllerClose(c);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                HandlePointer(e);
                break;
            case SDL_TEXTINPUT:
                HandleTyping(e);
                break;
            case SDL_KEYDOWN:
                // While a text field has focus, keys type rather than drive the car.
                if (engine::EventSystem* es = engine::EventSystem::Find();
                    es && es->focusedInputField()) {
                    HandleTyping(e);
                    break;
                }
                input_.Handle(e);
                break;
            // Key releases come here even while a text field has focus, so a key held down before
            // the field took over still reports its release to input_.
            default:
                input_.Handle(e);
                break;
        }
    }
    // The platform's text entry (an on-screen keyboard on phones) follows the focused field.
    engine::EventSystem* es = engine::EventSystem::Find();
    bool typing = es && es->focusedInputField();
    if (typing != static_cast<bool>(SDL_IsTextInputActive()))
        typing ? SDL_StartTextInput() : SDL_StopTextInput();
    return !quit_;
}

// Scales by the ratio of the two sizes: in an 800-wide window with a 1600-wide framebuffer, x =
// 100 becomes 200. The max with 1 avoids dividing by zero when the window reports no size.
engine::Vector2 FrontEnd::ToScreen(float x, float y) const {
    int lw = 1, lh = 1, dw = 1, dh = 1;
    window_->LogicalSize(lw, lh);
    window_->DrawableSize(dw, dh);
    return {x * static_cast<float>(dw) / std::max(lw, 1),
            y * static_cast<float>(dh) / std::max(lh, 1)};
}

// Mouse events return from inside the switch; only finger events get past it. A press over the
// debug panel is withheld from the UI, but releases and moves are passed on, so the event system
// may see a release without its press.
void FrontEnd::HandlePointer(const SDL_Event& e) {
    engine::EventSystem& es = engine::EventSystem::Get();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events too; their mouse copies are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            engine::Vector2 p =
                ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                if (imgui_.wantsPointer()) return;  // a click on the debug panel
                es.PointerDown(p, engine::EventSystem::kMousePointer);
            } else {
                es.PointerUp(p, engine::EventSystem::kMousePointer);
            }
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            es.PointerMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                           engine::EventSystem::kMousePointer);
            return;
        default:
            break;
    }
    // Fingers: positions are fractions of the window; each finger is its own pointer.
    int w = 0, h = 0;
    // Fractions are multiplied by the framebuffer size directly, so ToScreen is not needed: 0.5 of
    // 1920 gives 960.
    window_->DrawableSize(w, h);
    engine::Vector2 p{e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)};
    if (e.type == SDL_FINGERDOWN) {
        // Takes the smallest id from 1 upwards that no finger on the screen holds: with 1 and 3 in
        // use, the new finger gets 2.
        int id = 1;
        while (
            std::any_of(fingers_.begin(), fingers_.end(), [id](auto& f) { return f.second == id; }))
            ++id;
        fingers_[e.tfinger.fingerId] = id;
        es.PointerDown(p, id);
        return;
    }
    auto it = fingers_.find(e.tfinger.fingerId);
    // A move or lift of a finger whose press was not recorded here has no pointer id and is
    // dropped.
    if (it == fingers_.end()) return;
    if (e.type == SDL_FINGERMOTION) {
        es.PointerMove(p, it->second);
    } else {
        es.PointerUp(p, it->second);
        // Erased after PointerUp has used the id; from then on a new finger may take it.
        fingers_.erase(it);
    }
}

// Characters arrive as SDL_TEXTINPUT, so key presses matter here only for deleting and for ending
// the entry. Other keys are swallowed while a field has focus.
void FrontEnd::HandleTyping(const SDL_Event& e) {
    engine::EventSystem* es = engine::EventSystem::Find();
    engine::InputField* field = es ? es->focusedInputField() : nullptr;
    if (!field) return;
    if (e.type == SDL_TEXTINPUT) {
        field->InsertText(e.text.text);
    } else if (e.type == SDL_KEYDOWN) {
        SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_BACKSPACE) field->Backspace();
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE)
            field->DeactivateInputField();
    }
}

// The order matters: the screen size is set before the world steps, sound follows the state just
// simulated, and drawing shows that same state.
void FrontEnd::Frame(engine::World& world) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - lastTicks_) / static_cast<double>(freq);
    lastTicks_ = now;
    // The game lays its UI out for the window it is really shown in.
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    if (w > 0 && h > 0) {
        // 96 stands in when the display gives no usable density.
        float dpi = 96.0f, unused;
        SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_->handle()), &dpi, &unused, &unused);
        engine::Device::SetScreen(w, h, dpi > 0 ? dpi : 96.0f);
        engine::UiSystem::Get().SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    }
    world.Frame(dt);
    audioBridge_.Sync(world);
    mixer_.SetPaused(world.applicationPaused());
    uint64_t simulated = SDL_GetPerformanceCounter();
    Draw(world, w, h, static_cast<float>(dt), true);
    // Saved after Draw and before presenting, from the finished target, so an open debug panel is
    // in the picture too. The time it takes counts as drawing time below.
    if (screenshotPending_) {
        screenshotPending_ = false;
        SaveScreenshot();
    }
    uint64_t drawn = SDL_GetPerformanceCounter();
    ApplyDesktopOptions();
    // A frame rate the game asks for caps the window further, never beyond the setting.
    int wanted = engine::Application::targetFrameRate();
    // With a setting of 60, a wish for 30 gives 30 and a wish for 120 stays at 60. A setting of 0
    // sets no limit, so any positive wish applies; a wish of 0 or less leaves the setting in
    // force. ApplyDesktopOptions runs just before, so a new setting counts in this frame.
    window_->SetFpsCap(wanted > 0 && (settingsFpsCap_ == 0 || wanted < settingsFpsCap_)
                           ? wanted
                           : settingsFpsCap_);
    if (!window_->hidden()) PresentToWindow(w, h);
    auto ms = [freq](uint64_t a, uint64_t b) {
        return static_cast<float>(1000.0 * (b - a) / freq);
    };
    // Presenting falls outside both measured spans, but it does show up in the next frame's dt.
    debug_.RecordFrame(static_cast<float>(dt * 1000.0), ms(now, simulated), ms(simulated, drawn));
}

// Fills frameTarget_ and leaves it for the caller to present or read. If the target cannot be
// made, the error is logged and nothing is drawn.
void FrontEnd::Draw(engine::World& world, int width, int height, float deltaSeconds,
                    bool fromWindow) {
    std::string error;
    if (!frameTarget_.Ensure(width, height, true, &error)) {
        engine::Log::Error("FRONTEND", "cannot draw at {}x{}: {}", width, height, error);
        return;
    }
    // The pictures first: the UI drawn over the scene shows them.
    const engine::UiSystem* ui = engine::UiSystem::Find();
    const float uiHeight = ui ? ui->screenSize().y : 0.0f;
    // The last argument is framebuffer pixels per UI unit: a 2160-high capture of a UI laid out
    // 1080 high gives 2. Without a UI it is 1.
    pictures_.Draw(collector_, scene_, textures_,
                   uiHeight > 0 ? static_cast<float>(height) / uiHeight : 1.0f);
    collector_.Collect(world, frame_);
    // Gathers what both the scene and the UI will show, so that one Prepare call handles it before
    // either is drawn. Several draws may name the same picture.
    std::vector<WantedPicture> wanted;
    for (const DrawCall& call : frame_.draws)
        if (!call.material.mainTexture.empty()) wanted.push_back({call.material.mainTexture, true});
    ui_.CollectPictures(wanted);
    textures_.Prepare(wanted);
    scene_.Draw(frame_, frameTarget_, textures_);
    // The interface goes over the finished scene in the same target. The game's UI is queued on
    // ImGui's background after NewFrame, and the queued drawing reaches the target in Render, so
    // the steps down to there must keep their order.
    frameTarget_.Bind();
    imgui_.NewFrame(width, height, deltaSeconds, fromWindow);
    ui_.Draw(imgui_.background(),
             {imgui_.uiFont(), imgui_.uiBoldFont(), imgui_.arabicFont(), imgui_.arabicBoldFont()},
             textures_, static_cast<float>(width), static_cast<float>(height));
    debug_.Draw(world);
    chart_.Draw();
    imgui_.Render();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrontEnd::PresentToWindow(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    present_.Draw(frameTarget_.colorTexture(), frameTarget_.width(), frameTarget_.height(), width,
                  height);
    window_->Present();
}

// Passes a fixed 1/60 s instead of measured time, so the drawing does not depend on the clock.
// Capture does the same.
void FrontEnd::DrawOffscreen(engine::World& world, int width, int height) {
    Draw(world, width, height, 1.0f / 60.0f, false);
    glFinish();
}

Bitmap FrontEnd::Capture(engine::World& world, int width, int height) {
    Draw(world, width, height, 1.0f / 60.0f, false);
    // A hidden front end only captures: its depth buffer can go while the picture is read and
    // encoded.
    if (window_->hidden()) frameTarget_.DropDepth();
    return frameTarget_.Read();
}

bool FrontEnd::Screenshot(engine::World& world, const std::string& file, int width, int height) {
    return WritePng(file, Capture(world, width, height));
}

LayoutReport FrontEnd::CheckLayout(const std::string& bannerPath,
                                   const std::vector<KeepClear>& keepClear) const {
    return CheckUiLayout({imgui_.uiFont(), imgui_.uiBoldFont()}, bannerPath, keepClear);
}

void FrontEnd::SaveScreenshot() {
    // An empty folder setting skips the creation and leaves ec clear. A folder that already exists
    // is not an error either.
    std::error_code ec;
    if (!screenshotFolder_.empty()) std::filesystem::create_directories(screenshotFolder_, ec);
    if (ec) {
        engine::Log::Error("FRONTEND", "screenshot: cannot make the folder {}: {}",
                           screenshotFolder_.string(), ec.message());
        return;
    }
    std::filesystem::path file = NextScreenshotPath(screenshotFolder_, std::time(nullptr));
    if (WritePng(file.string(), frameTarget_.Read()))
        engine::Log::Info("FRONTEND", "screenshot {}", file.string());
}

}  // namespace frontend
