/*
 * Draws a picture from a short text such as "road:dashed:#3B3F47:#FFFFFF". GenerateFromRecipe cuts
 * it at the first colon and picks a branch by the kind: art, pattern and car pass the work to
 * other generators, while road, flat and text are painted here. Bad input gives nullopt and a
 * message that quotes the whole recipe. RecipeSliceBorder answers for the same flat shapes without
 * drawing them and shares the corner radius with the drawing, so the two must change together.
 */
#include "frontend/texture_recipe.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/painter.h"
#include "frontend/sprite_generator.h"
#include "frontend/texture_patterns.h"

namespace frontend {

namespace {

// Corner radius of "flat:rounded", in pixels of its 128 x 128 picture.
constexpr int kRoundedRadius = 28;

// Empty parts are kept and there is at least one part, so callers may read parts[0] even for empty
// text. The parts are views into `s` and must not outlive it.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        parts.push_back(
            s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        // After a trailing separator this equals the length, which substr accepts, giving one last
        // empty part.
        start = at + 1;
    }
}

// Takes exactly "#RRGGBB". `out` is written only on success, so a default set by the caller
// survives a failure.
bool ParseHex(std::string_view text, Rgba8& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    // strtoul needs a terminated string, which a view does not promise.
    std::string digits(text.substr(1));
    char* end = nullptr;
    unsigned long v = std::strtoul(digits.c_str(), &end, 16);
    // Parsing stops at the first character that is not a hex digit, so "#12G456" ends early and is
    // refused.
    if (*end != '\0') return false;
    out = Hex(static_cast<unsigned>(v));
    return true;
}

// Asphalt with a little grain, then the markings of the style.
Bitmap Road(std::string_view style, Rgba8 base, Rgba8 marking) {
    constexpr int kSize = 256;
    Bitmap img(kSize, kSize);
    // A fixed start value gives the same grain on each call.
    uint32_t seed = 12345;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Uses the top byte, because the low bits of such a generator repeat after short
            // cycles. The factor runs from 0.92 to 1.08.
            float grain = 0.92f + 0.16f * static_cast<float>(seed >> 24) / 255.0f;
            img.Set(x, y, Shade(base, grain));
        }
    Painter p(img);
    const float s = kSize;
    auto edges = [&] {
        p.FillRect(s * 0.03f, 0, s * 0.055f, s, marking);
        p.FillRect(s * 0.945f, 0, s * 0.97f, s, marking);
    };
    if (style == "dashed") {
        edges();
        p.FillRect(s * 0.488f, s * 0.1f, s * 0.512f, s * 0.6f, marking);
    } else if (style == "solid") {
        edges();
        p.FillRect(s * 0.488f, 0, s * 0.512f, s, marking);
    } else if (style == "double") {
        edges();
        p.FillRect(s * 0.47f, 0, s * 0.49f, s, marking);
        p.FillRect(s * 0.51f, 0, s * 0.53f, s, marking);
    } else if (style == "plain") {
        edges();
    } else if (style == "checker") {
        // Paints only the odd squares, 32 pixels each, and the grain shows through the others.
        // Eight per side is even, so the board continues across tiles.
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                if ((i + j) % 2)
                    p.FillRect(s * i / 8, s * j / 8, s * (i + 1) / 8, s * (j + 1) / 8, marking);
    } else {  // snow: packed snow over the asphalt, darker tyre tracks
        // Any style not named above ends up here; GenerateFromRecipe refuses unknown ones before
        // calling. The fill hides the grain completely.
        p.FillRect(0, 0, s, s, Shade(marking, 0.97f));
        for (float track : {0.25f, 0.33f, 0.67f, 0.75f})
            p.FillRect(s * (track - 0.03f), 0, s * (track + 0.03f), s, Shade(base, 1.6f));
    }
    return img;
}

}  // namespace

// Compares only the start, so a recipe with a colour, such as "flat:rounded:#FF0000", matches too.
// The borders are in pixels of the 128-pixel picture: 28 for rounded, and 64 for pill, whose
// corners meet in the middle. `border` is left alone when the result is false.
bool RecipeSliceBorder(std::string_view generator, int border[4]) {
    int side = 0;
    if (generator.starts_with("flat:rounded"))
        side = kRoundedRadius;
    else if (generator.starts_with("flat:pill"))
        side = 64;
    if (side == 0) return false;
    for (int i = 0; i < 4; ++i) border[i] = side;
    return true;
}

std::optional<Bitmap> GenerateFromRecipe(std::string_view generator, std::string* error) {
    // Returns nullopt so that a branch can report and leave in one statement; `error` may be null.
    auto fail = [&](std::string why) -> std::optional<Bitmap> {
        if (error) *error = "generator '" + std::string(generator) + "': " + why;
        return std::nullopt;
    };
    // Only the first colon separates, so "text:3:1" draws the label "3:1".
    size_t colon = generator.find(':');
    if (colon == std::string_view::npos) return fail("expected kind:details");
    std::string_view kind = generator.substr(0, colon), rest = generator.substr(colon + 1);
    if (kind == "art") {
        if (!SpriteGenerator::Knows(rest)) return fail("not in the generated art catalogue");
        return SpriteGenerator::Generate(rest);
    }
    if (kind == "pattern") {
        // Recipes leave the prefix out: "pattern:Water" asks for "Pattern/Water".
        std::optional<Bitmap> b = GeneratePattern("Pattern/" + std::string(rest));
        return b ? b : fail("no such pattern");
    }
    if (kind == "road") {
        auto parts = Split(rest, ':');
        Rgba8 base, marking;
        static constexpr std::string_view kStyles[] = {"dashed", "solid",   "double",
                                                       "plain",  "checker", "snow"};
        bool known = false;
        for (auto s : kStyles) known = known || parts[0] == s;
        // Checked before the colours, so a misspelt style gets the list of styles even if the
        // colours are wrong as well.
        if (!known) return fail("road style must be dashed, solid, double, plain, checker or snow");
        // The count is tested first, which keeps parts[1] and parts[2] from being read when they
        // do not exist.
        if (parts.size() != 3 || !ParseHex(parts[1], base) || !ParseHex(parts[2], marking))
            return fail("expected road:<style>:#RRGGBB:#RRGGBB");
        return Road(parts[0], base, marking);
    }
    if (kind == "flat") {
        auto parts = Split(rest, ':');
        // Stays white when the recipe gives no colour.
        Rgba8 c = Hex(0xFFFFFF);
        if (parts.size() > 2 || (parts.size() == 2 && !ParseHex(parts[1], c)))
            return fail("expected flat:<shape>[:#RRGGBB]");
        // The size is tied to kRoundedRadius and to the 64 used for pill here and in
        // RecipeSliceBorder.
        Bitmap img(128, 128);
        Painter p(img);
        if (parts[0] == "circle")
            p.FillCircle(64, 64, 64, c);
        else if (parts[0] == "rect")
            p.FillRect(0, 0, 128, 128, c);
        else if (parts[0] == "rounded")
            p.FillRoundedRect(0, 0, 128, 128, kRoundedRadius, c);
        else if (parts[0] == "pill")
            p.FillRoundedRect(0, 0, 128, 128, 64, c);
        else if (parts[0] == "ring")
            p.Ring(64, 64, 56, 14, c);
        else
            return fail("shape must be circle, rect, rounded, pill or ring");
        return img;
    }
    if (kind == "car") {
        auto parts = Split(rest, ':');
        Rgba8 body;
        if (parts.size() == 2 && parts[0] == "front" && ParseHex(parts[1], body))
            return SpriteGenerator::CarFrontPicture(body);
        int index = -1;
        if (parts.size() == 3 && parts[0] == "side" && ParseHex(parts[2], body)) {
            auto [end, ec] =
                std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), index);
            // The number must fill the whole part: "3a" stops early, "-1" fails the sign test and
            // a value too large for int sets ec.
            if (ec == std::errc() && end == parts[1].data() + parts[1].size() && index >= 0)
                return SpriteGenerator::CarSidePicture(index, body);
        }
        // Reached by any car recipe that fits neither form, so one message covers them all.
        return fail("expected car:side:<index>:#RRGGBB or car:front:#RRGGBB");
    }
    if (kind == "text") {
        if (rest.empty()) return fail("empty label");
        Bitmap img(256, 96);
        Painter p(img);
        // The point 128, 48 is the middle of the 256 x 96 picture.
        p.Text(rest, 128, 48, 56, Hex(0xFFFFFF), 240);
        return img;
    }
    return fail("unknown kind '" + std::string(kind) + "' (art, pattern, road, flat, car or text)");
}

}  // namespace frontend
