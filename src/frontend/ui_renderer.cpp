/*
 * Turns the UI system's draw list into ImGui draw calls, item by item in list order.
 * CollectPictures can run first to report the sprites needed; it keeps the list it built, and the
 * next Draw consumes that list instead of building another. Draw scales canvas corners to the
 * target size, has the texture library prepare the visible sprites, then sends images to DrawImage
 * and labels to DrawText. Labels pass through one layout routine, Lay, which LayoutText also uses,
 * so reported measurements agree with what is drawn. Positions inside an element are fractions of
 * its four corners, which lets rotated elements work without special cases.
 */
#include "frontend/ui_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/resources/resources.h"
#include "engine/resources/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "frontend/generated_assets.h"
#include "frontend/text_shaping.h"
#include "frontend/texture_library.h"
#include "frontend/texture_recipe.h"

namespace frontend {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kLineSpacing = 1.15f;  // line advance over the font size

// Clamping comes before packing because a channel above 255 or below 0 would spill into its
// neighbours' bits. Rounding is to nearest, so 0.5 becomes 127.5 and then 128.
ImU32 ToImColor(Color c) {
    auto u = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return IM_COL32(u(c.r), u(c.g), u(c.b), u(c.a));
}

ImVec2 Im(Vector2 v) {
    return {v.x, v.y};
}

// A point of the element's rectangle from fractions (u right, v up) of it.
// Corners are bottom-left, top-left, top-right, bottom-right in screen pixels.
Vector2 At(const Vector2 c[4], float u, float v) {
    // Interpolates along the bottom and top edges by u, then between those two points by v, so a
    // rotated or skewed rectangle needs no angle. At(c, 1, 0) is c[3], the bottom-right corner.
    Vector2 bottom = c[0] + (c[3] - c[0]) * u;
    Vector2 top = c[1] + (c[2] - c[1]) * u;
    return bottom + (top - bottom) * v;
}

// Accepts an exact lower-case name, #RRGGBB or #RRGGBBAA. On failure `out` is left untouched,
// which ParseRichText relies on when it passes a style's colour directly.
bool NamedColor(const std::string& name, Color& out) {
    struct Named {
        const char* name;
        Color c;
    } static const kNames[] = {
        {"white", Color::white()}, {"black", Color::black()},       {"red", Color::red()},
        {"green", Color::green()}, {"blue", Color::blue()},         {"yellow", Color::yellow()},
        {"cyan", Color::cyan()},   {"magenta", Color::magenta()},   {"grey", Color::gray()},
        {"gray", Color::gray()},   {"orange", Color(1, 0.647f, 0)},
    };
    for (const Named& n : kNames)
        if (name == n.name) {
            out = n.c;
            return true;
        }
    if (name.size() != 7 && name.size() != 9) return false;
    if (name[0] != '#') return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(name.c_str() + 1, &end, 16);
    // strtoul stops at the first character that is not a hex digit, so anything left over means
    // the text is not a colour.
    if (*end != '\0') return false;
    // Six digits get an opaque alpha byte so that both forms unpack alike: #FF8000 becomes
    // FF8000FF, giving 255, 128, 0 and alpha 255.
    if (name.size() == 7) v = v << 8 | 0xFF;
    out = Color::FromBytes(static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                           static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
    return true;
}

// The border a sliced image keeps, in pixels of its sprite: the sprite's own,
// else the generated shape's; false when it has none (drawn stretched).
bool SliceBorder(const std::string& path, int border[4]) {
    // A sprite that does not load has no border, and the caller then draws the image stretched.
    auto sprite = engine::Resources::TryLoad<engine::Sprite>(path);
    if (!sprite) return false;
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        border[i] = std::max(0, sprite->border[i]);
        any = any || border[i] > 0;
    }
    // One positive side is enough for the sprite's own border to win; the generator's is consulted
    // only when all four are zero or negative.
    if (any) return true;
    return !sprite->generator.empty() && RecipeSliceBorder(sprite->generator, border);
}

// The sprite an item draws, if it draws one visibly.
void AddPicture(const engine::UiDrawItem& item, std::vector<WantedPicture>& wanted) {
    // The alpha test matches the early return in DrawImage, so no texture is requested for an
    // image that would be skipped.
    if (auto* image = dynamic_cast<const engine::Image*>(item.graphic);
        image && !image->sprite.empty() && item.color.a > 0.0f)
        wanted.push_back({image->sprite, false});
}

}  // namespace

// Splits markup into runs of one style, using a stack whose top is the current style. A tag that
// is unknown, malformed or closed out of order is kept as visible text. With a base size of 20,
// "a<size=30>b</size>" gives "a" at scale 1 and "b" at scale 1.5.
std::vector<TextRun> ParseRichText(const std::string& text, Color base, float baseSize, bool bold) {
    struct Style {
        Color color;
        float scale;
        bool bold;
        std::string tag;
    };
    // The bottom entry is the label's own style and is never popped, so stack.back() is valid
    // throughout.
    std::vector<Style> stack{{base, 1.0f, bold, ""}};
    std::vector<TextRun> runs;
    auto emit = [&](std::string piece) {
        if (piece.empty()) return;
        const Style& s = stack.back();
        // Neighbouring pieces of equal style join into one run. This matters for layout, since Lay
        // splits words run by run and a needless boundary would add a place to wrap.
        if (!runs.empty() && runs.back().color == s.color && runs.back().sizeScale == s.scale &&
            runs.back().bold == s.bold)
            runs.back().text += piece;
        else
            runs.push_back({std::move(piece), s.color, s.scale, s.bold});
    };
    size_t i = 0;
    while (i < text.size()) {
        size_t lt = text.find('<', i);
        if (lt == std::string::npos) {
            emit(text.substr(i));
            break;
        }
        emit(text.substr(i, lt - i));
        size_t gt = text.find('>', lt);
        if (gt == std::string::npos) {
            emit(text.substr(lt));
            break;
        }
        std::string tag = text.substr(lt + 1, gt - lt - 1);
        bool handled = false;
        if (!tag.empty() && tag[0] == '/') {
            std::string name = tag.substr(1);
            // Only the innermost open tag can be closed, and the size check protects the base
            // entry even from "</>", whose empty name equals the base entry's tag.
            if (stack.size() > 1 && stack.back().tag == name) {
                stack.pop_back();
                handled = true;
            }
        } else {
            // The new style starts as a copy of the current one, so nested tags add up; it is
            // pushed only if the tag proves valid.
            Style s = stack.back();
            size_t eq = tag.find('=');
            std::string name = tag.substr(0, eq);
            std::string value = eq == std::string::npos ? "" : tag.substr(eq + 1);
            if (!value.empty() && value.front() == '"' && value.back() == '"' && value.size() >= 2)
                value = value.substr(1, value.size() - 2);
            s.tag = name;
            if (name == "b" && eq == std::string::npos) {
                s.bold = true;
                handled = true;
            } else if (name == "i" && eq == std::string::npos) {
                handled = true;  // no italic face: shown upright
            } else if (name == "color" && NamedColor(value, s.color)) {
                // A named colour brings its own alpha, so it is multiplied by the label's;
                // otherwise coloured words would stay opaque while the rest of the label fades.
                s.color.a *= base.a;
                handled = true;
            } else if (name == "size" && !value.empty()) {
                char* end = nullptr;
                float px = std::strtof(value.c_str(), &end);
                // The size must be a whole positive number text with nothing after it, and is
                // stored relative to baseSize so that it follows later scaling and best fit.
                if (*end == '\0' && px > 0 && baseSize > 0) {
                    s.scale = px / baseSize;
                    handled = true;
                }
            }
            if (handled) stack.push_back(s);
        }
        if (!handled) emit(text.substr(lt, gt - lt + 1));
        i = gt + 1;
    }
    return runs;
}

// Adds the sprites of the coming frame to `wanted` and keeps the draw list for the next Draw. The
// kept items point at live graphics, so the UI must not be torn down between the two calls.
void UiRenderer::CollectPictures(std::vector<WantedPicture>& wanted) {
    engine::UiSystem* ui = engine::UiSystem::Find();
    if (!ui) return;
    collected_ = ui->BuildDrawList();
    haveCollected_ = true;
    for (const engine::UiDrawItem& item : collected_) AddPicture(item, wanted);
}

void UiRenderer::Draw(ImDrawList* list, const UiFonts& fonts, TextureLibrary& textures, float width,
                      float height) {
    lastItems_ = 0;
    const bool collected = haveCollected_;
    // Cleared before any early return, so a list collected for a skipped frame is not drawn later
    // with outdated pointers.
    haveCollected_ = false;
    engine::UiSystem* ui = engine::UiSystem::Find();
    if (!ui || !list || width <= 0 || height <= 0) return;
    const Vector2 screen = ui->screenSize();
    // Canvas to target scale, separate for each axis. Text is laid out with the vertical one, and
    // DrawText's axes absorb any difference in the horizontal.
    const float sx = width / screen.x, sy = height / screen.y;
    const std::vector<engine::UiDrawItem> items =
        collected ? std::move(collected_) : ui->BuildDrawList();
    collected_.clear();
    std::vector<WantedPicture> wanted;
    for (const engine::UiDrawItem& item : items) AddPicture(item, wanted);
    // Prepare sees the whole frame's sprites before the first one is looked up in DrawImage.
    textures.Prepare(wanted);
    for (const engine::UiDrawItem& item : items) {
        Vector2 corners[4];
        for (int i = 0; i < 4; ++i)
            corners[i] = {item.screenCorners[i].x * sx, item.screenCorners[i].y * sy};
        if (auto* image = dynamic_cast<const engine::Image*>(item.graphic))
            DrawImage(list, *image, item, corners, textures);
        else if (auto* text = dynamic_cast<const engine::Text*>(item.graphic))
            DrawText(list, *text, item, corners, fonts, sy);
        ++lastItems_;
    }
}

void UiRenderer::DrawImage(ImDrawList* list, const engine::Image& image,
                           const engine::UiDrawItem& item, const Vector2 c[4],
                           TextureLibrary& textures) {
    if (item.color.a <= 0.0f) return;
    // With no picture to show, the white texture leaves just the item's colour, so an image
    // without a sprite is a plain tinted rectangle.
    ImTextureID tex = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(textures.White()));
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // the sprite's sub-rectangle, v = 0 at its top
    float texW = 0, texH = 0;              // the sprite's pixels
    Vector2 q[4] = {c[0], c[1], c[2], c[3]};
    TextureInfo rendered =
        image.renderTexture.empty() ? TextureInfo{} : textures.Rendered(image.renderTexture);
    // A render texture that has an id takes precedence; without one the image falls back to its
    // sprite.
    if (rendered.id || !image.sprite.empty()) {
        TextureInfo t = rendered.id ? rendered : textures.Sprite(image.sprite);
        if (t.id) {
            tex = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t.id));
            // Swapping the v range flips the picture upright, and every path that samples through
            // v0 and v1 follows.
            if (t.bottomUp) std::swap(v0, v1);
            texW = static_cast<float>(t.width);
            texH = static_cast<float>(t.height);
            if (image.preserveAspect && t.width > 0 && t.height > 0) {
                // Shrink the quad about its centre to the sprite's proportions.
                float w = (c[3] - c[0]).magnitude(), h = (c[1] - c[0]).magnitude();
                // Only the axis with room to spare shrinks. A square texture in a 200 x 100
                // rectangle has want = 1 and w / h = 2, so fu = 1 * 100 / 200 = 0.5 and the
                // picture covers the middle half of the width.
                float want = static_cast<float>(t.width) / t.height;
                float fu = 1, fv = 1;
                if (w > 0 && h > 0)
                    (w / h > want ? fu : fv) = (w / h > want) ? want * h / w : (w / want) / h;
                for (int i = 0; i < 4; ++i) {
                    float u = (i == 2 || i == 3) ? 1.0f : 0.0f,
                          v = (i == 1 || i == 2) ? 1.0f : 0.0f;
                    q[i] = At(c, 0.5f + (u - 0.5f) * fu, 0.5f + (v - 0.5f) * fv);
                }
            }
        }
    }
    const ImU32 col = ToImColor(item.color);
    // The same fractions choose both the position and the texture coordinate, so a partial quad
    // crops the picture instead of squeezing it. Since b counts up and texture v counts down, b =
    // 0 samples v1 and b = 1 samples v0.
    auto quad = [&](float a0, float b0, float a1,
                    float b1) {  // fractions u from a0 to a1, v from b0 to b1
        list->AddImageQuad(tex, Im(At(q, a0, b0)), Im(At(q, a0, b1)), Im(At(q, a1, b1)),
                           Im(At(q, a1, b0)), ImVec2(u0 + (u1 - u0) * a0, v1 - (v1 - v0) * b0),
                           ImVec2(u0 + (u1 - u0) * a0, v1 - (v1 - v0) * b1),
                           ImVec2(u0 + (u1 - u0) * a1, v1 - (v1 - v0) * b1),
                           ImVec2(u0 + (u1 - u0) * a1, v1 - (v1 - v0) * b0), col);
    };
    int border[4];
    // Slicing needs a loaded sprite with known pixel size and a border; failing that, a sliced
    // image falls through to the plain stretched quad below.
    if (image.type == engine::Image::Type::Sliced && !rendered.id && texW > 0 && texH > 0 &&
        SliceBorder(image.sprite, border)) {
        // Nine pieces: the corners keep border x sliceScale canvas units (shrunk
        // together when they would overlap), the edges stretch one way, the middle both.
        const float w = item.localRect.width, h = item.localRect.height;
        const float l = border[0] * image.sliceScale, b = border[1] * image.sliceScale,
                    r = border[2] * image.sliceScale, t = border[3] * image.sliceScale;
        // One factor shrinks all four borders, so corners keep their proportions. Borders of 16 on
        // both sides of a 24 unit width give k = 24 / 32 = 0.75, making each corner 12 units wide.
        float k = 1.0f;
        if (l + r > w && l + r > 0) k = std::min(k, w / (l + r));
        if (b + t > h && b + t > 0) k = std::min(k, h / (b + t));
        // Must precede the divisions by w and h below.
        if (w <= 0 || h <= 0) return;
        const float xs[4] = {0, l * k / w, 1 - r * k / w, 1};
        const float ys[4] = {0, b * k / h, 1 - t * k / h, 1};
        // Texture cuts use the full border without k, so a shrunken corner still shows its whole
        // picture, only smaller.
        const float us[4] = {0, border[0] / texW, 1 - border[2] / texW, 1};
        const float vs[4] = {0, border[1] / texH, 1 - border[3] / texH, 1};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Pieces without area are left out: a zero border has no edge strip, and corners
                // that meet leave no middle.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                // v counts up from the bottom here, the texture's from its top.
                list->AddImageQuad(tex, Im(At(q, xs[i], ys[j])), Im(At(q, xs[i], ys[j + 1])),
                                   Im(At(q, xs[i + 1], ys[j + 1])), Im(At(q, xs[i + 1], ys[j])),
                                   ImVec2(us[i], 1 - vs[j]), ImVec2(us[i], 1 - vs[j + 1]),
                                   ImVec2(us[i + 1], 1 - vs[j + 1]), ImVec2(us[i + 1], 1 - vs[j]),
                                   col);
            }
        return;
    }
    if (image.type != engine::Image::Type::Filled) {
        quad(0, 0, 1, 1);
        return;
    }
    const float f = image.fillAmount();
    if (f <= 0.0f) return;
    using Method = engine::Image::FillMethod;
    if (image.fillMethod == Method::Horizontal) {
        // Origin 1 fills from the right, other values from the left. At f = 0.25 the former covers
        // u from 0.75 to 1, the latter 0 to 0.25.
        image.fillOrigin == 1 ? quad(1 - f, 0, 1, 1) : quad(0, 0, f, 1);
        return;
    }
    if (image.fillMethod == Method::Vertical) {
        image.fillOrigin == 1 ? quad(0, 1 - f, 1, 1) : quad(0, 0, 1, f);
        return;
    }
    // Radial: a fan from the centre, starting at the origin's side and sweeping
    // f of a turn, its rim on the rectangle's edge.
    const float startDeg[4] = {180, 90, 0,
                               270};  // bottom, right, top, left; clockwise from 12 o'clock
    // The clamp keeps an out-of-range origin inside the four-entry table.
    float start = startDeg[std::clamp(image.fillOrigin, 0, 3)] * kPi / 180;
    float sweep = f * 2 * kPi * (image.fillClockwise ? 1.0f : -1.0f);
    // A full turn takes 64 triangles and a quarter 16; very small fills still get 4.
    const int steps = std::max(4, static_cast<int>(std::ceil(f * 64)));
    // Projects an angle from the centre onto the unit square's edge by scaling the larger
    // component to 0.5. At 45 degrees both are 0.707, so t is 0.707 and the point is the corner
    // (1, 1).
    auto rim = [&](float a) {
        float dx = std::sin(a), dy = std::cos(a);
        float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return Vector2{0.5f + dx * t, 0.5f + dy * t};
    };
    list->PushTextureID(tex);
    // The reserved counts must equal what the loop writes: three vertices and three indices for
    // each step.
    list->PrimReserve(steps * 3, steps * 3);
    for (int k = 0; k < steps; ++k) {
        Vector2 a = rim(start + sweep * k / steps), b = rim(start + sweep * (k + 1) / steps);
        for (Vector2 uv : {Vector2{0.5f, 0.5f}, a, b})
            list->PrimWriteVtx(Im(At(q, uv.x, uv.y)),
                               ImVec2(u0 + (u1 - u0) * uv.x, v1 - (v1 - v0) * uv.y), col);
        // PrimWriteVtx advances _VtxCurrentIdx, so three back is the first vertex of the triangle
        // just written.
        ImDrawIdx base = static_cast<ImDrawIdx>(list->_VtxCurrentIdx - 3);
        list->PrimWriteIdx(base);
        list->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1));
        list->PrimWriteIdx(static_cast<ImDrawIdx>(base + 2));
    }
    list->PopTextureID();
}

namespace {

// Words (with their trailing spaces) in order, each in one run's style; '\n' forces a break.
struct Word {
    // Points into LaidOut::runs, so that vector must not change once words are split.
    const TextRun* run;
    std::string text;
    bool breakAfter;
};
struct Placed {
    const Word* word;
    // x is the offset from the line's left edge; width includes trailing spaces.
    float x, width;
};
struct Line {
    std::vector<Placed> words;
    float width = 0, height = 0;
    float inkWidth = 0;  // without the last word's trailing spaces: what alignment centres
};
// A label laid out in its unrotated, unscaled rectangle of w0 x h0 pixels.
// Filled in place: lines point into words, words into runs.
struct LaidOut {
    // Copying a LaidOut would leave the copy's pointers aimed at the original's vectors.
    std::vector<TextRun> runs;
    std::vector<Word> words;
    std::vector<Line> lines;
    float size = 0, totalHeight = 0, widest = 0, w0 = 0, h0 = 0;
    UiFonts fonts;  // the label's: the Arabic ones for a label set in the Arabic font
};

// False when there is nothing to lay out (no text, no font, an empty rectangle).
bool Lay(const engine::Text& text, const engine::UiDrawItem& item, const UiFonts& allFonts,
         float scale, LaidOut& out) {
    if (text.text.empty() || !allFonts.regular) return false;
    // A label set in the Arabic font is laid out (and measured) in it.
    UiFonts fonts = allFonts;
    if (text.font == kArabicFontName && allFonts.arabic)
        fonts = {allFonts.arabic, allFonts.arabicBold, allFonts.arabic, allFonts.arabicBold};
    out.fonts = fonts;
    const float w0 = item.localRect.width * item.pixelsPerUnit * scale;
    const float h0 = item.localRect.height * item.pixelsPerUnit * scale;
    if (w0 <= 0 || h0 <= 0) return false;
    out.w0 = w0;
    out.h0 = h0;
    // Text is laid out at its final pixel size, so wrapping is decided with the same glyph widths
    // that are drawn.
    const float baseSize = static_cast<float>(text.fontSize) * item.pixelsPerUnit * scale;

    std::vector<TextRun>& runs = out.runs;
    const bool rtl = HasRightToLeft(text.text);
    if (text.supportRichText && !rtl)
        runs = ParseRichText(text.text, item.color, static_cast<float>(text.fontSize), text.bold);
    else
        runs = {{text.text, item.color, 1.0f, text.bold}};
    if (rtl)  // shaped line by line; markup is not mixed with right-to-left text
        for (TextRun& r : runs) {
            std::string shaped, line;
            size_t i = 0;
            // The <= lets the piece after a final '\n' be visited too. It still ends, because i
            // becomes size + 1 after the last piece.
            while (i <= r.text.size()) {
                size_t nl = r.text.find('\n', i);
                if (nl == std::string::npos) nl = r.text.size();
                shaped += ShapeLineForDisplay(std::string_view(r.text).substr(i, nl - i));
                if (nl < r.text.size()) shaped += '\n';
                i = nl + 1;
            }
            r.text = std::move(shaped);
        }

    std::vector<Word>& words = out.words;
    // Each word takes its trailing spaces, and a newline is consumed as a flag. "Hi  there\nyou"
    // becomes "Hi  ", "there" with a break, and "you". In "a\n\nb" the second newline yields an
    // empty word with a break, which keeps the blank line.
    for (const TextRun& r : runs) {
        size_t i = 0;
        while (i < r.text.size()) {
            size_t j = i;
            while (j < r.text.size() && r.text[j] != ' ' && r.text[j] != '\n') ++j;
            while (j < r.text.size() && r.text[j] == ' ') ++j;
            bool nl = j < r.text.size() && r.text[j] == '\n';
            words.push_back({&r, r.text.substr(i, j - i), nl});
            i = nl ? j + 1 : j;
        }
    }
    auto measure = [&](const Word& w, float size, bool trimmed) {
        ImFont* font = w.run->bold && fonts.bold ? fonts.bold : fonts.regular;
        size_t n = w.text.size();
        while (trimmed && n > 0 && w.text[n - 1] == ' ') --n;
        return font
            ->CalcTextSizeA(size * w.run->sizeScale, FLT_MAX, 0, w.text.c_str(), w.text.c_str() + n)
            .x;
    };
    // Greedy wrapping at a trial size; returns total height and widest ink. It starts by resetting
    // `lines`, so best fit can call it repeatedly.
    auto layout = [&](float size, std::vector<Line>& lines) {
        lines.assign(1, {});
        for (const Word& w : words) {
            float ww = measure(w, size, false), ink = measure(w, size, true);
            Line* line = &lines.back();
            // Trailing spaces do not count towards the limit, and half a pixel of rounding is
            // tolerated. With w0 = 100 and 60 already used, a word with 40 of ink stays and one
            // with 45 wraps. A line's first word is always accepted, so an overlong word overflows
            // instead of producing empty lines.
            if (!line->words.empty() && line->width + ink > w0 + 0.5f) {
                lines.push_back({});
                line = &lines.back();
            }
            line->words.push_back({&w, line->width, ww});
            line->inkWidth = line->width + ink;
            line->width += ww;
            line->height = std::max(line->height, size * w.run->sizeScale * kLineSpacing);
            if (w.breakAfter) lines.push_back({});
        }
        float total = 0, widest = 0;
        for (Line& l : lines) {
            // A line with no words has no height yet, and takes that of the label's unscaled size.
            if (l.height == 0) l.height = size * kLineSpacing;
            total += l.height;
            widest = std::max(widest, l.inkWidth);
        }
        return std::pair{total, widest};
    };

    float size = baseSize;
    std::vector<Line>& lines = out.lines;
    if (text.resizeTextForBestFit) {
        // The largest size in the range whose wrapped text fits the rectangle.
        float lo = text.resizeTextMinSize * item.pixelsPerUnit * scale;
        float hi = text.resizeTextMaxSize * item.pixelsPerUnit * scale;
        // The minimum is the answer if no trial fits, so text can still overflow its rectangle
        // then.
        size = lo;
        // Bisection, with `size` holding the largest trial that fitted. From 10 to 40 with
        // everything fitting, lo goes 25, 32.5, 36.25 and on to 39.53, where the gap drops below
        // half a pixel.
        for (int k = 0; k < 8 && hi - lo > 0.5f; ++k) {
            float mid = (lo + hi) / 2;
            auto [h, wmax] = layout(mid, lines);
            if (h <= h0 && wmax <= w0 + 0.5f)
                lo = size = mid;
            else
                hi = mid;
        }
        // Bisection approaches the upper end without testing it, so it is tried here; in that
        // example the result becomes exactly 40.
        auto [h, wmax] = layout(hi, lines);
        if (h <= h0 && wmax <= w0 + 0.5f) size = hi;
    }
    // Laid out once more because `lines` still holds the last trial, which may not be the chosen
    // size.
    auto [totalHeight, widest] = layout(size, lines);
    out.size = size;
    out.totalHeight = totalHeight;
    out.widest = widest;
    return true;
}

}  // namespace

// Measures a label without drawing it, in unrotated layout pixels. A label with nothing to lay out
// returns a default TextLayout.
TextLayout LayoutText(const engine::Text& text, const engine::UiDrawItem& item,
                      const UiFonts& fonts, float scale) {
    TextLayout r;
    LaidOut laid;
    if (!Lay(text, item, fonts, scale, laid)) return r;
    const float hf = engine::HorizontalFraction(text.alignment);
    const float vf = engine::VerticalFractionFromTop(text.alignment);
    r.fontPixels = laid.size;
    r.boxWidth = laid.w0;
    r.boxHeight = laid.h0;
    r.inkWidth = laid.widest;
    r.inkHeight = laid.totalHeight;
    // Negative when the text is wider than its box and the fraction is above zero, meaning ink
    // starts left of the box.
    r.inkLeft = (laid.w0 - laid.widest) * hf;
    r.inkTop = (laid.h0 - laid.totalHeight) * vf;
    r.lines = static_cast<int>(laid.lines.size());
    // A blank line at the end (a trailing break) draws nothing.
    while (r.lines > 0 && laid.lines[r.lines - 1].words.empty()) --r.lines;
    return r;
}

void UiRenderer::DrawText(ImDrawList* list, const engine::Text& text,
                          const engine::UiDrawItem& item, const Vector2 c[4], const UiFonts& fonts,
                          float scale) {
    // Rich text colours are multiplied by this alpha too, so at zero no run could be visible.
    if (item.color.a <= 0.0f) return;
    LaidOut laid;
    if (!Lay(text, item, fonts, scale, laid)) return;
    const float w0 = laid.w0, h0 = laid.h0, size = laid.size, totalHeight = laid.totalHeight;
    const std::vector<Line>& lines = laid.lines;
    const UiFonts& labelFonts = laid.fonts;

    const float hf = engine::HorizontalFraction(text.alignment);
    const float vf = engine::VerticalFractionFromTop(text.alignment);
    const Vector2 topLeft = c[1];
    // These map layout pixels to the screen, carrying rotation and scale. If the top edge is 100
    // long on screen and w0 is 200, each layout pixel moves half a pixel along it.
    const Vector2 xAxis = (c[2] - c[1]) / w0,
                  yAxis = (c[0] - c[1]) / h0;  // per layout pixel, y down
    float y = (h0 - totalHeight) * vf;
    // Glyphs are laid out near the origin and moved afterwards, so ImGui's
    // culling against the clip rectangle must not see the layout positions.
    list->PushClipRect(ImVec2(-1e5f, -1e5f), ImVec2(1e5f, 1e5f), false);
    for (const Line& line : lines) {
        // Each line is aligned by its ink, so trailing spaces do not push centred or right-aligned
        // text to the left.
        float x0 = (w0 - line.inkWidth) * hf;
        for (const Placed& p : line.words) {
            const Word& w = *p.word;
            ImFont* font = w.run->bold && labelFonts.bold ? labelFonts.bold : labelFonts.regular;
            float px = size * w.run->sizeScale;
            // Remembers where this word's vertices begin, so that only they are transformed;
            // moving earlier ones again would displace them.
            int firstVertex = list->VtxBuffer.Size;
            // Words of a smaller size sit on the line's baseline rather than its top.
            float dy = line.height - px * kLineSpacing;
            // dy puts the shorter word at the bottom of the line: at 20 pixels in a line set by
            // 40, the height is 46, the word's share 23, and dy 23.
            list->AddText(font, px, ImVec2(x0 + p.x, y + dy), ToImColor(w.run->color),
                          w.text.c_str(), w.text.c_str() + w.text.size());
            for (int v = firstVertex; v < list->VtxBuffer.Size; ++v) {
                ImVec2& pos = list->VtxBuffer[v].pos;
                Vector2 s = topLeft + xAxis * pos.x + yAxis * pos.y;
                pos = Im(s);
            }
        }
        y += line.height;
    }
    list->PopClipRect();
}

}  // namespace frontend
