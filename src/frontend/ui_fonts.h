#pragma once
// The game's fonts in one ImGui atlas: DejaVu Sans with Noto Sans Arabic
// merged in (Latin-first, for most text) and the same glyphs with Noto's line
// metrics (Arabic-first, for right-to-left text), in regular and bold, and the
// small debug font.
struct ImFont;
struct ImFontAtlas;

namespace frontend {

struct UiFonts {
    ImFont* ui = nullptr;
    ImFont* uiBold = nullptr;
    ImFont* arabic = nullptr;
    ImFont* arabicBold = nullptr;
    ImFont* debug = nullptr;
};

// The glyph ranges of each script, ImGui style (pairs, zero-terminated).
extern const unsigned short kLatinGlyphRanges[];
extern const unsigned short kArabicGlyphRanges[];

// Adds the fonts to `atlas` and builds it (the pixels stay in the atlas for
// the caller to upload). Each glyph is rasterized once: the Arabic-first fonts
// share the Latin-first fonts' glyph images. Any null member means a font file
// did not load.
UiFonts BuildUiFonts(ImFontAtlas& atlas, float uiPixels, float debugPixels);

}  // namespace frontend
