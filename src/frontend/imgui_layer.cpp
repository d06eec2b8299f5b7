/*
 * Runs Dear ImGui on the window's GL context, with a font atlas that this class owns and uploads
 * itself. BuildFonts bakes the atlas, and Init takes it over, creates the context on it, starts
 * the SDL and OpenGL backends and uploads the texture. After that each frame is NewFrame, drawing,
 * then Render; inFrame_ records whether a frame is open, so an unfinished one can be closed.
 * ProcessEvent remembers the pointer in window units, and NewFrame converts it to the framebuffer
 * pixels that everything is drawn in.
 */
#include "frontend/imgui_layer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <filesystem>

#include "engine/core/log.h"
#include "frontend/fonts.h"
#include "frontend/ui_fonts.h"
#include "frontend/window.h"

namespace frontend {

// The GL context must still be current here, since the backend and the texture free GL objects.
// atlas_ is a member, so it is destroyed after this body and outlives the ImGui context that
// points at it.
ImGuiLayer::~ImGuiLayer() {
    if (!initialised_) return;
    if (inFrame_) ImGui::EndFrame();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
}

ImGuiLayer::Fonts ImGuiLayer::BuildFonts(float pixelScale) {
    Fonts built;
    built.pixelScale = pixelScale;
    // Checked before any baking, so that Init can name the absent file in its error.
    for (const char* f : {kFontRegular, kFontBold, kFontArabic, kFontArabicBold})
        if (!std::filesystem::exists(f)) {
            built.missingFile = f;
            return built;
        }
    auto atlas = std::make_unique<ImFontAtlas>();
    // Only the debug font follows the pixel scale: at 2.0 it is baked at 30 pixels, while the UI
    // font stays at 48.
    const UiFonts fonts = BuildUiFonts(*atlas, kUiFontPixels, kDebugFontPixels * pixelScale);
    // Returning without an atlas is the failure signal Init tests for.
    if (!fonts.ui || !fonts.uiBold || !fonts.debug) return built;
    // Moving the unique_ptr leaves the atlas object where it is, so the font pointers into it stay
    // valid.
    built.atlas = std::move(atlas);
    built.ui = fonts.ui;
    built.uiBold = fonts.uiBold;
    built.arabic = fonts.arabic;
    built.arabicBold = fonts.arabicBold;
    built.debug = fonts.debug;
    return built;
}

bool ImGuiLayer::Init(Window& window, Fonts fonts, std::string* error) {
    if (!fonts.missingFile.empty()) {
        if (error)
            *error = "font file missing: " + fonts.missingFile +
                     " (install fonts-dejavu-core, fonts-noto-core)";
        return false;
    }
    window_ = &window;
    int lw = 1, lh = 1, dw = 1, dh = 1;
    window.LogicalSize(lw, lh);
    window.DrawableSize(dw, dh);
    // A window 1280 units wide with 2560 drawable pixels gives 2.0. The comparison below is exact,
    // so any difference from the scale the fonts were built for bakes them again.
    pixelScale_ = lw > 0 ? static_cast<float>(dw) / static_cast<float>(lw) : 1.0f;
    // The debug font is baked at the window's pixel scale, known only now it is open.
    if (fonts.pixelScale != pixelScale_) fonts = BuildFonts(pixelScale_);
    if (!fonts.atlas) {
        if (error) *error = "the UI fonts did not load";
        return false;
    }
    // The context keeps only a raw pointer to the atlas, so the layer must own it before the
    // context is created.
    atlas_ = std::move(fonts.atlas);
    uiFont_ = fonts.ui;
    uiBoldFont_ = fonts.uiBold;
    arabicFont_ = fonts.arabic;
    arabicBoldFont_ = fonts.arabicBold;
    debugFont_ = fonts.debug;

    IMGUI_CHECKVERSION();
    ImGui::CreateContext(atlas_.get());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the debug panel's layout is not worth a file in the user's folder
    io.LogFilename = nullptr;
    io.FontDefault = debugFont_;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(pixelScale_);
    // Set after ScaleAllSizes, which would otherwise multiply the rounding by the scale a second
    // time.
    ImGui::GetStyle().WindowRounding = 6.0f * pixelScale_;

    if (!ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.glContext()) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        if (error) *error = "the ImGui backends did not start";
        ImGui::DestroyContext();
        return false;
    }
    // Must come before the first NewFrame: the GL backend creates its own objects there if it has
    // none, and would upload the full atlas as RGBA.
    UploadFontAtlas();
    initialised_ = true;
    return true;
}

// The GL backend would upload the atlas as RGBA, four times the memory of its
// one channel. We upload the alpha ourselves (the shader reads white, alpha
// from red) and let the backend make its objects against a tiny stand-in atlas.
void ImGuiLayer::UploadFontAtlas() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // Rows are one byte per pixel and tightly packed. The default alignment of 4 would skew the
    // image whenever the width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // The atlas lives on the GPU now: neither its pixels nor the font files are needed again.
    io.Fonts->ClearTexData();
    io.Fonts->ClearInputData();

    ImFontAtlas* real = io.Fonts;
    ImFontAtlas standIn;
    io.Fonts = &standIn;
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts = real;
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
}

void ImGuiLayer::ProcessEvent(const SDL_Event& event) {
    if (!initialised_) return;
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (event.type == SDL_MOUSEMOTION) {
        pointerSeen_ = true;
        pointerX_ = static_cast<float>(event.motion.x);
        pointerY_ = static_cast<float>(event.motion.y);
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        pointerSeen_ = true;
        pointerX_ = static_cast<float>(event.button.x);
        pointerY_ = static_cast<float>(event.button.y);
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE) {
        // From here NewFrame keeps the position the SDL backend reports, until the next motion or
        // button event.
        pointerSeen_ = false;
    }
}

void ImGuiLayer::NewFrame(int width, int height, float deltaSeconds, bool fromWindow) {
    // A frame that never reached Render is closed undrawn, because ImGui does not allow two
    // NewFrame calls in a row.
    if (inFrame_) ImGui::EndFrame();
    ImGui_ImplOpenGL3_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    if (fromWindow) {
        // Fills DisplaySize in window units, which the scale factors below divide by, so it has to
        // run before DisplaySize is overwritten with pixels.
        ImGui_ImplSDL2_NewFrame();
        if (pointerSeen_) io.MousePos = ImVec2(pointerX_, pointerY_);
        // We draw in framebuffer pixels (sharp text on high-DPI screens); the
        // backend reports the mouse in window units.
        float sx = io.DisplaySize.x > 0 ? width / io.DisplaySize.x : 1.0f;
        float sy = io.DisplaySize.y > 0 ? height / io.DisplaySize.y : 1.0f;
        // -FLT_MAX is ImGui's mark for no mouse, and it must not be scaled. With a factor of 2, a
        // pointer at 100 becomes 200.
        if (io.MousePos.x > -FLT_MAX / 2)
            io.MousePos = ImVec2(io.MousePos.x * sx, io.MousePos.y * sy);
    } else {
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    }
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // DisplaySize is already in framebuffer pixels, so any other scale would enlarge the output
    // twice.
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // ImGui needs a positive time step, so zero or less becomes a sixtieth of a second.
    io.DeltaTime = deltaSeconds > 0 ? deltaSeconds : 1.0f / 60.0f;
    ImGui::NewFrame();
    inFrame_ = true;
}

void ImGuiLayer::Render() {
    if (!inFrame_) return;
    ImGui::Render();
    // ImGui::Render has ended the frame itself, so NewFrame must not call EndFrame for it again.
    inFrame_ = false;
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

ImDrawList* ImGuiLayer::background() const {
    return ImGui::GetBackgroundDrawList();
}

// initialised_ is tested first because GetIO needs a context. The flag is refreshed by
// ImGui::NewFrame, so the answer dates from the latest frame start.
bool ImGuiLayer::wantsPointer() const {
    return initialised_ && ImGui::GetIO().WantCaptureMouse;
}

}  // namespace frontend
