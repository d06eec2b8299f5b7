#include "frontend/ui_fonts.h"

#include <imgui.h>

#include <cmath>

#include "frontend/fonts.h"

namespace frontend {

// Latin with the Turkish letters (ı, İ, ş, ğ) and common punctuation.
const ImWchar kLatinGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010,
                                     0x205E, 0x20AC, 0x20AC, 0};
// Arabic letters and the presentation forms that shaped text is written in.
const ImWchar kArabicGlyphRanges[] = {0x0600, 0x06FF, 0xFB50, 0xFBFF, 0xFE70, 0xFEFF, 0};

namespace {

// One letter is enough for the atlas builder to give a font Noto's ascent and
// descent; the glyphs themselves come from the Latin-first font.
const ImWchar kMetricsProbe[] = {0x0627, 0x0627, 0};

// `dst` becomes `src`'s glyphs placed on `dst`'s own baseline. The two scripts'
// ranges do not overlap, so an Arabic-first font built by ImGui holds exactly
// these glyphs, each moved down by the difference of the two ascents.
void ShareGlyphs(ImFont& dst, const ImFont& src) {
    float ascent = dst.Ascent, descent = dst.Descent;
    dst = src;
    // The builder rounds the ascent the same way when it places each glyph.
    float shift = std::floor(ascent + 0.5f) - std::floor(src.Ascent + 0.5f);
    for (ImFontGlyph& g : dst.Glyphs) {
        g.Y0 += shift;
        g.Y1 += shift;
    }
    dst.Ascent = ascent;
    dst.Descent = descent;
    dst.FallbackGlyph = nullptr;  // pointed into src's glyphs; the lookup table finds ours
    dst.BuildLookupTable();
}

}  // namespace

UiFonts BuildUiFonts(ImFontAtlas& atlas, float uiPixels, float debugPixels) {
    UiFonts fonts;
    // The UI font is large and drawn scaled down; one sample per pixel keeps the atlas small.
    ImFontConfig ui;
    ui.OversampleH = ui.OversampleV = 1;
    ui.PixelSnapH = false;
    ImFontConfig merged = ui;
    merged.MergeMode = true;
    fonts.ui = atlas.AddFontFromFileTTF(kFontRegular, uiPixels, &ui, kLatinGlyphRanges);
    atlas.AddFontFromFileTTF(kFontArabic, uiPixels, &merged, kArabicGlyphRanges);
    fonts.uiBold = atlas.AddFontFromFileTTF(kFontBold, uiPixels, &ui, kLatinGlyphRanges);
    atlas.AddFontFromFileTTF(kFontArabicBold, uiPixels, &merged, kArabicGlyphRanges);
    ImFont* arabicProbe = atlas.AddFontFromFileTTF(kFontArabic, uiPixels, &ui, kMetricsProbe);
    ImFont* arabicBoldProbe =
        atlas.AddFontFromFileTTF(kFontArabicBold, uiPixels, &ui, kMetricsProbe);

    ImFontConfig dbg;
    dbg.OversampleH = 2;
    fonts.debug = atlas.AddFontFromFileTTF(kFontRegular, debugPixels, &dbg, kLatinGlyphRanges);
    if (!fonts.ui || !fonts.uiBold || !arabicProbe || !arabicBoldProbe || !fonts.debug ||
        !atlas.Build())
        return {};
    ShareGlyphs(*arabicProbe, *fonts.ui);
    ShareGlyphs(*arabicBoldProbe, *fonts.uiBold);
    fonts.arabic = arabicProbe;
    fonts.arabicBold = arabicBoldProbe;
    return fonts;
}

}  // namespace frontend
