#pragma once
// The desktop front end: a window (or a hidden one for screenshots), the 3D
// scene, the UI, the debug panel, sound and input. It reads the engine's
// scene and changes game state only by delivering input.
//
// Every frame is drawn into an offscreen target first; the window shows a
// copy, and a screenshot reads the same pixels.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/desktop_options.h"
#include "engine/math/vector2.h"
#include "frontend/audio_bridge.h"
#include "frontend/audio_device.h"
#include "frontend/audio_mixer.h"
#include "frontend/bitmap.h"
#include "frontend/car_models.h"
#include "frontend/debug_overlay.h"
#include "frontend/demo_dressing.h"
#include "frontend/drawing_overlay.h"
#include "frontend/imgui_layer.h"
#include "frontend/input_map.h"
#include "frontend/layout_check.h"
#include "frontend/picture_targets.h"
#include "frontend/present_pass.h"
#include "frontend/render_target.h"
#include "frontend/roadside_scenery.h"
#include "frontend/scene_collector.h"
#include "frontend/scene_renderer.h"
#include "frontend/terrain_overlays.h"
#include "frontend/texture_library.h"
#include "frontend/ui_renderer.h"
#include "frontend/window.h"

namespace engine {
class World;
}
union SDL_Event;

namespace frontend {

struct FrontEndSettings {
    WindowSettings window;
    bool audio = true;  // open the sound device (a hidden front end normally does not)
    // Where F12 saves its pictures; made on the first one. Empty: the current folder.
    std::filesystem::path screenshotFolder;
};

class FrontEnd {
  public:
    // Opens the window, the GL context and the renderer, or returns null with the reason.
    static std::unique_ptr<FrontEnd> Create(const FrontEndSettings& settings, std::string* error);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // Handles every pending SDL event: input actions, pointers and touches for
    // the UI, focus changes (the engine's pause event), resizes. False once
    // the user asked to close the window.
    bool PollEvents(engine::World& world);
    // One frame of the windowed game: World::Frame with the real time elapsed,
    // then draw and present. A hidden front end draws but presents nothing.
    void Frame(engine::World& world);
    // Draws the world as it is now (no simulation) at width × height pixels
    // offscreen and waits for the drawing to finish.
    void DrawOffscreen(engine::World& world, int width, int height);
    // DrawOffscreen, then the picture, top row first.
    Bitmap Capture(engine::World& world, int width, int height);
    // Capture written as a PNG; false (logged) when it cannot be written.
    bool Screenshot(engine::World& world, const std::string& file, int width, int height);
    // The current world's UI checked with the fonts it is drawn in (layout_check.h).
    LayoutReport CheckLayout(const std::string& bannerPath,
                             const std::vector<KeepClear>& keepClear = {}) const;

    InputMap& input() { return input_; }
    AudioMixer& mixer() { return mixer_; }
    DebugOverlay& debug() { return debug_; }
    // A window over the game for a drawing its owner supplies (the telemetry chart).
    DrawingOverlay& chartOverlay() { return chart_; }
    Window& window() { return *window_; }
    // The cameras' pictures the interface shows, as drawn by the last frame.
    const PictureTargets& pictures() const { return pictures_; }
    // Framebuffer size of the window, in pixels.
    void DrawableSize(int& width, int& height) const { window_->DrawableSize(width, height); }

  private:
    FrontEnd() = default;
    bool Init(const FrontEndSettings& settings, std::string* error);
    void Draw(engine::World& world, int width, int height, float deltaSeconds, bool fromWindow);
    void PresentToWindow(int width, int height);
    void HandleFocus(engine::World& world, bool focused);
    // Applies the player's window, frame-cap and volume choices that changed since the last frame.
    void ApplyDesktopOptions();
    void HandlePointer(const SDL_Event& event);
    void HandleTyping(const SDL_Event& event);
    // Window pixels (SDL's units) to framebuffer pixels, where the UI lives.
    engine::Vector2 ToScreen(float x, float y) const;
    void SaveScreenshot();

    std::unique_ptr<Window> window_;
    // The player's desktop choices as last applied (the command line's until they change).
    engine::DesktopOptions desktop_;
    ImGuiLayer imgui_;
    PresentPass present_;
    TextureLibrary textures_;
    SceneCollector collector_;
    DemoDressing demo_;
    CarModelLibrary carModels_;
    RoadsideScenery scenery_;
    TerrainOverlays terrain_;
    SceneRenderer scene_;
    RenderFrame frame_;
    UiRenderer ui_;
    std::map<int64_t, int> fingers_;  // SDL finger id → pointer id
    RenderTarget frameTarget_;        // colour and depth: the scene, then the UI over it
    PictureTargets pictures_;         // the cameras' pictures, drawn before the scene
    AudioMixer mixer_;
    AudioBridge audioBridge_{mixer_};
    std::unique_ptr<AudioDevice> audio_;
    InputMap input_;
    DebugOverlay debug_;
    DrawingOverlay chart_;
    uint64_t lastTicks_ = 0;
    int settingsFpsCap_ = 60;
    std::filesystem::path screenshotFolder_;
    bool screenshotPending_ = false;
    bool quit_ = false;
};

}  // namespace frontend
