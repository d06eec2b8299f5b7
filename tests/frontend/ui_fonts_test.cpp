#include "frontend/ui_fonts.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <vector>

#include "frontend/fonts.h"

namespace frontend {
namespace {

constexpr float kUiPixels = 48.0f;

// The Arabic-first fonts as ImGui builds them when each one rasterizes its own
// glyphs: what the shared glyphs must look like.
struct Reference {
    ImFont* arabic = nullptr;
    ImFont* arabicBold = nullptr;
};

Reference BuildReference(ImFontAtlas& atlas) {
    ImFontConfig ui;
    ui.OversampleH = ui.OversampleV = 1;
    ui.PixelSnapH = false;
    ImFontConfig merged = ui;
    merged.MergeMode = true;
    Reference r;
    r.arabic = atlas.AddFontFromFileTTF(kFontArabic, kUiPixels, &ui, kArabicGlyphRanges);
    atlas.AddFontFromFileTTF(kFontRegular, kUiPixels, &merged, kLatinGlyphRanges);
    r.arabicBold = atlas.AddFontFromFileTTF(kFontArabicBold, kUiPixels, &ui, kArabicGlyphRanges);
    atlas.AddFontFromFileTTF(kFontBold, kUiPixels, &merged, kLatinGlyphRanges);
    atlas.Build();
    return r;
}

struct Pixels {
    unsigned char* data = nullptr;
    int w = 0, h = 0;
};

Pixels PixelsOf(ImFontAtlas& atlas) {
    Pixels p;
    atlas.GetTexDataAsAlpha8(&p.data, &p.w, &p.h);
    return p;
}

// The glyph's image cut out of its atlas, row by row.
std::vector<unsigned char> ImageOf(const ImFontGlyph& g, const Pixels& p) {
    int x0 = static_cast<int>(g.U0 * p.w + 0.5f), x1 = static_cast<int>(g.U1 * p.w + 0.5f);
    int y0 = static_cast<int>(g.V0 * p.h + 0.5f), y1 = static_cast<int>(g.V1 * p.h + 0.5f);
    std::vector<unsigned char> out;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.push_back(p.data[y * p.w + x]);
    return out;
}

// Every glyph of the reference font is in the shared one, at the same place
// against the baseline, with the same advance and the same image.
void ExpectSameGlyphs(const ImFont& shared, const Pixels& sharedPx, const ImFont& ref,
                      const Pixels& refPx, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(shared.Ascent, ref.Ascent);
    EXPECT_EQ(shared.Descent, ref.Descent);
    EXPECT_EQ(shared.FontSize, ref.FontSize);
    EXPECT_EQ(shared.Glyphs.Size, ref.Glyphs.Size);
    EXPECT_EQ(shared.FallbackChar, ref.FallbackChar);
    EXPECT_EQ(shared.EllipsisChar, ref.EllipsisChar);
    int checked = 0;
    for (const ImFontGlyph& want : ref.Glyphs) {
        const ImFontGlyph* got = shared.FindGlyphNoFallback(static_cast<ImWchar>(want.Codepoint));
        ASSERT_NE(got, nullptr) << "U+" << std::hex << want.Codepoint;
        EXPECT_EQ(got->AdvanceX, want.AdvanceX) << "U+" << std::hex << want.Codepoint;
        EXPECT_EQ(got->X0, want.X0) << "U+" << std::hex << want.Codepoint;
        EXPECT_EQ(got->X1, want.X1) << "U+" << std::hex << want.Codepoint;
        EXPECT_EQ(got->Y0, want.Y0) << "U+" << std::hex << want.Codepoint;
        EXPECT_EQ(got->Y1, want.Y1) << "U+" << std::hex << want.Codepoint;
        EXPECT_EQ(got->Visible, want.Visible) << "U+" << std::hex << want.Codepoint;
        if (want.Visible) {
            EXPECT_EQ(ImageOf(*got, sharedPx), ImageOf(want, refPx))
                << "U+" << std::hex << want.Codepoint;
        }
        ++checked;
    }
    EXPECT_GT(checked, 400);  // both scripts were compared, not an empty font
}

TEST(UiFontsTest, ArabicFirstFontsDrawExactlyAsIfRasterizedOnTheirOwn) {
    ImFontAtlas atlas, refAtlas;
    UiFonts fonts = BuildUiFonts(atlas, kUiPixels, 15.0f);
    ASSERT_NE(fonts.arabic, nullptr);
    ASSERT_NE(fonts.arabicBold, nullptr);
    Reference ref = BuildReference(refAtlas);
    Pixels px = PixelsOf(atlas), refPx = PixelsOf(refAtlas);
    ExpectSameGlyphs(*fonts.arabic, px, *ref.arabic, refPx, "regular");
    ExpectSameGlyphs(*fonts.arabicBold, px, *ref.arabicBold, refPx, "bold");

    // The lookups are the shared font's own: the fallback is one of its glyphs.
    auto owns = [](const ImFont& f, const ImFontGlyph* g) {
        return g >= f.Glyphs.begin() && g < f.Glyphs.end();
    };
    EXPECT_TRUE(owns(*fonts.arabic, fonts.arabic->FallbackGlyph));
    EXPECT_TRUE(owns(*fonts.arabicBold, fonts.arabicBold->FallbackGlyph));
}

TEST(UiFontsTest, LatinFirstFontsKeepDejaVuMetricsAndCarryBothScripts) {
    ImFontAtlas atlas;
    UiFonts fonts = BuildUiFonts(atlas, kUiPixels, 15.0f);
    ASSERT_NE(fonts.ui, nullptr);
    ASSERT_NE(fonts.debug, nullptr);
    // The two orders differ only in their line metrics, which is why both exist.
    EXPECT_NE(fonts.ui->Ascent, fonts.arabic->Ascent);
    for (ImFont* f : {fonts.ui, fonts.uiBold, fonts.arabic, fonts.arabicBold}) {
        EXPECT_NE(f->FindGlyphNoFallback(u'ş'), nullptr);
        EXPECT_NE(f->FindGlyphNoFallback(0x0633), nullptr);  // seen
        EXPECT_NE(f->FindGlyphNoFallback(0xFEFB), nullptr);  // lam-alef ligature
    }
    EXPECT_EQ(fonts.debug->FindGlyphNoFallback(0x0633), nullptr);
    EXPECT_EQ(fonts.debug->FontSize, 15.0f);
}

}  // namespace
}  // namespace frontend
