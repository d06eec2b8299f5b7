#pragma once
// Draws the engine's UI through ImGui draw lists: every visible graphic of
// every canvas in the UI system's draw order (bottom first), images with
// their sprites, fills and tints, texts with their alignment, best fit and
// simple rich text, all in the colours the draw list carries (control tint
// and canvas-group alpha included).
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/ui_system.h"
#include "frontend/texture_library.h"

struct ImDrawList;
struct ImFont;

namespace engine {
class Image;
class Text;
class World;
struct UiDrawItem;
}  // namespace engine

namespace frontend {

class TextureLibrary;

// A piece of a label in one style.
struct TextRun {
    std::string text;
    engine::Color color;
    float sizeScale = 1.0f;  // <size=n> over the label's size
    bool bold = false;
};

// Splits <b>, <color=#rrggbb[aa]> / <color=name> and <size=n> markup into runs;
// a tag that is not closed or not known is kept as text, as a phone would show it.
std::vector<TextRun> ParseRichText(const std::string& text, engine::Color base, float baseSize,
                                   bool bold);

struct UiFonts {
    ImFont* regular = nullptr;
    ImFont* bold = nullptr;
    // For labels whose font is kArabicFontName: Arabic letters first, Latin merged in.
    ImFont* arabic = nullptr;
    ImFont* arabicBold = nullptr;
};

// Where a label's glyphs land in its rectangle, as the renderer lays them out
// (wrapping, best fit): pixels of the unrotated rectangle, y down from its top.
struct TextLayout {
    float fontPixels = 0;
    float boxWidth = 0, boxHeight = 0;  // the rectangle
    float inkLeft = 0, inkTop = 0;      // the box around every line
    float inkWidth = 0, inkHeight = 0;
    int lines = 0;  // 0: nothing to draw
    // Every line fits the rectangle's width and all of them its height.
    bool fits() const { return inkWidth <= boxWidth + 0.5f && inkHeight <= boxHeight + 0.5f; }
};
// `scale` stretches the UI's screen onto the target as Draw does (1 when they match).
TextLayout LayoutText(const engine::Text& text, const engine::UiDrawItem& item,
                      const UiFonts& fonts, float scale = 1.0f);
// The font resource name a label sets to be drawn in the Arabic font.
inline constexpr const char* kArabicFontName = "Fonts/NotoSansArabic";

class UiRenderer {
  public:
    // Draws the current world's UI into `list` for a target of width × height
    // pixels; the UI's own screen size is stretched onto it.
    void Draw(ImDrawList* list, const UiFonts& fonts, TextureLibrary& textures, float width,
              float height);

    int lastItemCount() const { return lastItems_; }
    // Builds this frame's draw list ahead of Draw, which then draws it, and adds
    // the pictures it shows to `wanted`: they are made in one batch with the scene's.
    void CollectPictures(std::vector<WantedPicture>& wanted);

  private:
    void DrawImage(ImDrawList* list, const engine::Image& image, const engine::UiDrawItem& item,
                   const engine::Vector2 corners[4], TextureLibrary& textures);
    void DrawText(ImDrawList* list, const engine::Text& text, const engine::UiDrawItem& item,
                  const engine::Vector2 corners[4], const UiFonts& fonts, float scale);
    int lastItems_ = 0;
    std::vector<engine::UiDrawItem> collected_;  // by CollectPictures, for the next Draw only
    bool haveCollected_ = false;
};

}  // namespace frontend
