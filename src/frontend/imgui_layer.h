#pragma once
// Dear ImGui on our window and GL context: the fonts (DejaVu Sans with Noto
// Sans Arabic merged in), one frame at a time, drawn into the bound target.
// The game's UI goes into the background draw list, the debug panel on top.
#include <memory>
#include <string>

union SDL_Event;
struct ImFont;
struct ImFontAtlas;
struct ImDrawList;

namespace frontend {

class Window;

class ImGuiLayer {
  public:
    // Pixel size the UI font is baked at; text is drawn scaled from it.
    static constexpr float kUiFontPixels = 48.0f;
    static constexpr float kDebugFontPixels = 15.0f;

    ImGuiLayer() = default;
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // The game's fonts rasterized for a window of `pixelScale` framebuffer pixels per
    // window unit. It needs no context, so it may run on another thread while the
    // window opens, provided nothing else calls ImGui meanwhile. No atlas when a
    // font file is missing or does not load.
    struct Fonts {
        std::unique_ptr<ImFontAtlas> atlas;
        ImFont *ui = nullptr, *uiBold = nullptr, *arabic = nullptr, *arabicBold = nullptr,
               *debug = nullptr;
        float pixelScale = 1.0f;
        std::string missingFile;  // the first font file that is not there
    };
    static Fonts BuildFonts(float pixelScale);

    // Creates the context on `fonts` (rebuilt when they were made for another
    // pixel scale than the window's), starts the backends; false with the reason.
    bool Init(Window& window, Fonts fonts, std::string* error);
    // Feeds an SDL event to ImGui (mouse, keys, text for the debug panel).
    void ProcessEvent(const SDL_Event& event);
    // Starts a frame of width × height framebuffer pixels. With `fromWindow` the
    // mouse and the clock come from the window, scaled to framebuffer pixels.
    void NewFrame(int width, int height, float deltaSeconds, bool fromWindow);
    // Finishes the frame and draws it into the bound framebuffer.
    void Render();

    ImFont* uiFont() const { return uiFont_; }
    ImFont* uiBoldFont() const { return uiBoldFont_; }
    ImFont* debugFont() const { return debugFont_; }
    // Noto Sans Arabic with DejaVu Sans merged in for the Latin letters and digits.
    ImFont* arabicFont() const { return arabicFont_; }
    ImFont* arabicBoldFont() const { return arabicBoldFont_; }
    ImDrawList* background() const;
    // True while the pointer is over a debug window, so taps go to it, not to the game.
    bool wantsPointer() const;
    float pixelScale() const { return pixelScale_; }

  private:
    void UploadFontAtlas();
    Window* window_ = nullptr;
    ImFont* uiFont_ = nullptr;
    ImFont* uiBoldFont_ = nullptr;
    ImFont* debugFont_ = nullptr;
    ImFont* arabicFont_ = nullptr;
    ImFont* arabicBoldFont_ = nullptr;
    float pixelScale_ = 1.0f;
    bool initialised_ = false;
    bool inFrame_ = false;
    // Where the window's own mouse events last put the pointer (window units);
    // the panels follow it, as the game's taps do, rather than the desktop's
    // pointer state, which can lag synthetic and remote input.
    bool pointerSeen_ = false;
    float pointerX_ = 0, pointerY_ = 0;
    unsigned fontTexture_ = 0;            // GL texture name
    std::unique_ptr<ImFontAtlas> atlas_;  // shared with the context, which does not own it
};

}  // namespace frontend
