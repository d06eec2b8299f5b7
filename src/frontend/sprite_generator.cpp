/*
 * Draws the game's 2D pictures in code, looked up by resource path. A path is tried against
 * kEntries, which holds single pictures, then kFamilies, which holds numbered series, and last
 * against the effects sprites; Size and Generate search in the same order, so they agree on which
 * picture a path means. A match gives the pixel size and a plain function that paints a fresh
 * bitmap through a Painter. Drawing functions place things as fractions of the width and height
 * they are given, and later shapes cover earlier ones. The two car picture methods skip the lookup
 * and take the body colour from the caller.
 */
#include "frontend/sprite_generator.h"

#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "frontend/effects_sprites.h"
#include "frontend/environment_art.h"
#include "frontend/painter.h"
#include "frontend/sprite_icons.h"

namespace frontend {

namespace {

using namespace icons;

// Colours shared by the drawing code below; a change to one shows in each picture that uses it.
const Rgba8 kWhite = Hex(0xFFFFFF);
const Rgba8 kInk = Hex(0x1F2533);
const Rgba8 kGreen = Hex(0x3CCB5A);
const Rgba8 kBlue = Hex(0x2D8CFF);
const Rgba8 kOrange = Hex(0xFF8A1F);
const Rgba8 kRed = Hex(0xF04848);
const Rgba8 kSlate = Hex(0x5B6577);
const Rgba8 kGold = Hex(0xFFC83D);

// A distinct, stable body colour per car index (golden-ratio hue walk).
Rgba8 CarColour(int index) {
    // The hue is not brought back into 0 to 1 here: index 0 passes 0.02, index 1 about 0.638 and
    // index 2 about 1.256. Each step moves the hue by the same amount, so neighbouring cars look
    // clearly different, and a car's colour does not depend on how many cars there are.
    return FromHsv(0.02f + index * 0.618034f, 0.72f, 0.92f);
}
float CarShape(int index) {
    // Spreads the shape parameter over [0, 1): index 0 gives 0.15, 1 gives 0.52, 2 gives 0.89, and
    // 3 wraps round to 0.26. A negative index could give a negative result, as fmod keeps the
    // sign.
    return std::fmod(index * 0.37f + 0.15f, 1.0f);
}

// Shared by the table rows and by CarSidePicture and CarFrontPicture, so a car in a caller's
// colour has the same size as its catalogue picture.
constexpr int kCarSideWidth = 512, kCarSideHeight = 256, kCarFrontSize = 256;

// The index picks only the shape; the colour comes separately, so the same car can be painted in
// another colour.
void CarSideView(Painter& p, float w, float h, int index, Rgba8 body) {
    CarSide(p, w * 0.04f, h * 0.12f, w * 0.96f, h * 0.94f, body, CarShape(index), false);
}
// No plate behind it: the screens that show it sit it on their own, and a
// locked car's tint then leaves a clean silhouette.
void CarFrontView(Painter& p, float w, float h, Rgba8 body) {
    // Takes no index: the cars differ from the front by colour alone.
    CarFront(p, w / 2, h * 0.56f, w * 0.95f, body);
}

using Draw = void (*)(Painter&, float w, float h);
using DrawIndexed = void (*)(Painter&, float w, float h, int index);

// One picture under one exact path. The draw member is a plain function pointer, so the lambdas in
// the table cannot capture anything and must get all they need from their arguments.
struct Entry {
    const char* path;
    int width, height;
    Draw draw;
};

// "prefix" followed by a whole number in [first, last], written without leading zeros.
struct Family {
    // Both ends of the range count. With prefix "UI/GearGate", first 5 and last 8, the paths run
    // from UI/GearGate5 to UI/GearGate8, and the number reaches the drawing function as its index.
    const char* prefix;
    int first, last;
    int width, height;
    DrawIndexed draw;
};

// The two flags are independent: one picks the colours, the other the backing shape, which gives
// the four switch pictures. The layout is the same in all of them, so swapping the on and off
// pictures moves nothing.
void NitroButton(Painter& p, float w, float h, bool on, bool round) {
    Rgba8 base = on ? kOrange : kSlate;
    if (round)
        Disc(p, w / 2, h / 2, w * 0.48f, base);
    else
        Badge(p, w * 0.04f, h * 0.04f, w * 0.96f, h * 0.96f, w * 0.18f, base);
    Flame(p, w / 2, h * 0.42f, w * 0.5f, on ? Hex(0xFFE14D) : Hex(0xA8B0BE),
          on ? Hex(0xFFFFFF) : Hex(0xD6DAE2));
    p.Text("NOS", w / 2, h * 0.78f, h * 0.16f, on ? kWhite : Hex(0xD6DAE2));
}

// The lit or unlit green zone of the drag gauge: an arc centred on 12 o'clock,
// narrower for the harder gauges; the scene rotates it onto the dial.
void GaugeZone(Painter& p, float w, float h, float spanDeg, bool lit) {
    // The span is split evenly about zero, so 30 degrees runs from -15 to 15. Lit and unlit zones
    // share radius, width and span, so one can replace the other in place.
    Rgba8 c = lit ? Hex(0x5CFF6E) : Hex(0x1E6B2A);
    if (lit)
        p.Arc(w / 2, h / 2, w * 0.42f, w * 0.14f, -spanDeg / 2, spanDeg / 2, Hex(0x5CFF6E, 80));
    // Drawn after the lit zone's wider arc, so that arc shows only as a rim around this one.
    p.Arc(w / 2, h / 2, w * 0.42f, w * 0.08f, -spanDeg / 2, spanDeg / 2, c);
}

// Icon 1 adds a check mark and 2 a crown; any other value, such as the 0 used in the table, leaves
// the circle plain. The ring comes after the disc because it lies on the disc's edge.
void LevelCircle(Painter& p, float w, float h, Rgba8 base, int icon) {
    Disc(p, w / 2, h / 2, w * 0.46f, base);
    p.Ring(w / 2, h / 2, w * 0.46f, w * 0.05f, kWhite);
    if (icon == 1) CheckMark(p, w / 2, h / 2, w * 0.6f, kWhite);
    if (icon == 2) Crown(p, w / 2, h / 2, w * 0.55f, kGold);
}

// The order here is the order KnownPaths lists them in. If a path stood here twice, the first row
// would win, and a row here also hides a family member of the same path.
const Entry kEntries[] = {
    // Nitro switch, new style (round) and classic (square), and the minimal gauge.
    {"Other/NitroOn", 256, 256, [](Painter& p, float w, float h) { NitroButton(p, w, h, true, true); }},
    {"Other/NitroOff", 256, 256, [](Painter& p, float w, float h) { NitroButton(p, w, h, false, true); }},
    {"Other/NitroOn1", 256, 256, [](Painter& p, float w, float h) { NitroButton(p, w, h, true, false); }},
    {"Other/NitroOff1", 256, 256, [](Painter& p, float w, float h) { NitroButton(p, w, h, false, false); }},
    {"New_Nos/NitroFull", 256, 224,
     [](Painter& p, float w, float h) {
         Badge(p, w * 0.04f, h * 0.04f, w * 0.96f, h * 0.96f, w * 0.16f, kBlue);
         Bottle(p, w / 2, h / 2, h * 0.86f, Hex(0xE8F1FF), Hex(0x5CD6FF));
     }},
    {"New_Nos/NitroLocked", 256, 224,
     [](Painter& p, float w, float h) {
         Badge(p, w * 0.04f, h * 0.04f, w * 0.96f, h * 0.96f, w * 0.16f, kSlate);
         // The bottle sits left of centre and is a little smaller than in the full picture, which
         // leaves room for the lock drawn over it.
         Bottle(p, w * 0.42f, h / 2, h * 0.8f, Hex(0xB8C0CC), Hex(0x8A94A6));
         Lock(p, w * 0.72f, h * 0.62f, h * 0.42f, kGold);
     }},
    // Drag-mode gauge zones: unlit and lit, three widths.
    {"Other/Drag_Mode_RPM_2_Dark", 256, 256, [](Painter& p, float w, float h) { GaugeZone(p, w, h, 30, false); }},
    {"Other/Drag_Mode_RPM_2_Light", 256, 256, [](Painter& p, float w, float h) { GaugeZone(p, w, h, 30, true); }},
    {"Other/Drag_Mode_RPM_3_Dark", 256, 256, [](Painter& p, float w, float h) { GaugeZone(p, w, h, 20, false); }},
    {"Other/Drag_Mode_RPM_3_Light", 256, 256, [](Painter& p, float w, float h) { GaugeZone(p, w, h, 20, true); }},
    {"Other/Drag_Mode_RPM_4_Dark", 256, 256, [](Painter& p, float w, float h) { GaugeZone(p, w, h, 10, false); }},
    {"Other/Drag_Mode_RPM_4_Light", 256, 256, [](Painter& p, float w, float h) { GaugeZone(p, w, h, 10, true); }},
    // Drag map markers.
    {"Other/Drag_Mode_UI_Checkered_Circle", 128, 128,
     [](Painter& p, float w, float h) { CheckerDisc(p, w / 2, h / 2, w * 0.44f); }},
    {"Other/Drag_Mode_UI_Green_Circle", 128, 128,
     [](Painter& p, float w, float h) {
         Disc(p, w / 2, h / 2, w * 0.46f, kGreen);
         CheckMark(p, w / 2, h / 2, w * 0.62f, kWhite);
     }},
    // Price and start icons.
    {"Other/MiniFlag", 128, 128, [](Painter& p, float w, float h) { CheckeredFlag(p, w / 2, h / 2, w); }},
    {"Other/Cash", 128, 128, [](Painter& p, float w, float h) { Banknote(p, w / 2, h / 2, w); }},
    {"Other/Ads", 128, 128, [](Painter& p, float w, float h) { AdScreen(p, w / 2, h / 2, w); }},
    {"CashSprite", 256, 256,
     [](Painter& p, float w, float h) {
         Coin(p, w * 0.38f, h * 0.6f, w * 0.6f);
         Coin(p, w * 0.62f, h * 0.56f, w * 0.6f);
         // Drawn last, so this larger coin lies over the two behind it.
         Coin(p, w * 0.5f, h * 0.4f, w * 0.66f);
     }},
    // Settings toggles.
    {"Other/On", 128, 128,
     [](Painter& p, float w, float h) {
         Disc(p, w / 2, h / 2, w * 0.46f, kGreen);
         Speaker(p, w / 2, h / 2, w * 0.7f, kWhite, true);
     }},
    {"Other/Off", 128, 128,
     [](Painter& p, float w, float h) {
         Disc(p, w / 2, h / 2, w * 0.46f, kSlate);
         Speaker(p, w / 2, h / 2, w * 0.7f, kWhite, false);
     }},
    // The level strip: the circle template and the five structure pictures.
    {"Other/LevelCircleKnob", 128, 128, [](Painter& p, float w, float h) { LevelCircle(p, w, h, Hex(0xE6E9EF), 0); }},
    {"Level/BossCircle", 160, 160, [](Painter& p, float w, float h) { LevelCircle(p, w, h, kRed, 2); }},
    {"Level/Current", 128, 128, [](Painter& p, float w, float h) { LevelCircle(p, w, h, kGold, 0); }},
    {"Level/Done", 128, 128, [](Painter& p, float w, float h) { LevelCircle(p, w, h, kGreen, 1); }},
    {"Level/UpcomingBoss", 160, 160, [](Painter& p, float w, float h) { LevelCircle(p, w, h, Hex(0x8A94A6), 2); }},
    {"Level/Upcoming", 128, 128, [](Painter& p, float w, float h) { LevelCircle(p, w, h, Hex(0x8A94A6), 0); }},
    // Chase mode.
    {"OntherRunCar/Robber", 256, 256,
     [](Painter& p, float w, float h) {
         Disc(p, w / 2, h / 2, w * 0.47f, Hex(0x3B4256));
         Mask(p, w / 2, h / 2, w * 0.8f);
     }},
    {"OntherRunCar/Bar", 512, 64,
     [](Painter& p, float w, float h) {
         p.FillRoundedRect(0, 0, w, h, h / 2, Hex(0x262B38));
         // The margin is 0.15 of the height, 9.6 pixels at this size. The red and blue parts meet
         // at the middle with no gap, and their corner radius of 0.35 of the height is half their
         // own height, which makes the ends fully round.
         p.FillRoundedRect(h * 0.15f, h * 0.15f, w / 2, h * 0.85f, h * 0.35f, kRed);
         p.FillRoundedRect(w / 2, h * 0.15f, w - h * 0.15f, h * 0.85f, h * 0.35f, kBlue);
     }},
    {"Chrismas/ChrismasIcon", 256, 256,
     [](Painter& p, float w, float h) {
         Badge(p, w * 0.04f, h * 0.04f, w * 0.96f, h * 0.96f, w * 0.2f, Hex(0x3A8DDE));
         Snowflake(p, w / 2, h * 0.46f, w * 0.7f, kWhite);
     }},
    // Widgets the scene builders tint and stretch.
    {"UI/Button", 256, 128,
     [](Painter& p, float w, float h) { Badge(p, 0, 0, w, h, h * 0.3f, kWhite); }},
    {"UI/Panel", 256, 256, [](Painter& p, float w, float h) { p.FillRoundedRect(0, 0, w, h, w * 0.12f, kWhite); }},
    {"UI/Circle", 128, 128, [](Painter& p, float w, float h) { p.FillCircle(w / 2, h / 2, w / 2, kWhite); }},
    {"UI/Ring", 128, 128, [](Painter& p, float w, float h) { p.Ring(w / 2, h / 2, w * 0.44f, w * 0.1f, kWhite); }},
    // The colour-blind zone's lit ring: a ring of dots, told from the solid ring by shape.
    {"UI/RingDotted", 128, 128, [](Painter& p, float w, float h) {
         for (int k = 0; k < 48; ++k) {
             const float a = static_cast<float>(k) * 6.2831853f / 48.0f;
             p.FillCircle(w / 2 + std::cos(a) * w * 0.39f, h / 2 + std::sin(a) * w * 0.39f,
                          w * 0.075f, kWhite);
         }
     }},
    {"UI/Star", 128, 128, [](Painter& p, float w, float h) { Star(p, w / 2, h / 2, w, kGold); }},
    {"UI/Coin", 128, 128, [](Painter& p, float w, float h) { Coin(p, w / 2, h / 2, w); }},
    {"UI/Key", 128, 128, [](Painter& p, float w, float h) { Key(p, w / 2, h / 2, w, kGold); }},
    {"UI/Chest", 256, 256, [](Painter& p, float w, float h) { Chest(p, w / 2, h / 2, w); }},
    {"UI/Gift", 256, 256, [](Painter& p, float w, float h) { Gift(p, w / 2, h / 2, w); }},
    {"UI/Finger", 128, 128, [](Painter& p, float w, float h) { Hand(p, w / 2, h / 2, w); }},
    {"UI/Lock", 128, 128, [](Painter& p, float w, float h) { Lock(p, w / 2, h / 2, w, kWhite); }},
    {"UI/Close", 128, 128,
     [](Painter& p, float w, float h) {
         Disc(p, w / 2, h / 2, w * 0.46f, kRed);
         Cross(p, w / 2, h / 2, w * 0.7f, kWhite);
     }},
    {"UI/Gas", 160, 256, [](Painter& p, float w, float h) { Pedal(p, w / 2, h / 2, h, kGreen, false); }},
    {"UI/Brake", 200, 256, [](Painter& p, float w, float h) { Pedal(p, w / 2, h / 2, h, kRed, true); }},
    {"UI/Dial", 256, 256,
     [](Painter& p, float w, float h) {
         p.FillCircle(w / 2, h / 2, w * 0.48f, Hex(0x1F2533));
         p.Ring(w / 2, h / 2, w * 0.46f, w * 0.03f, Hex(0x8A94A6));
         // The pale part covers -120 to 60 degrees and the red part takes over at 60, so the scale
         // is closed. The ticks below use the same angles.
         p.Arc(w / 2, h / 2, w * 0.38f, w * 0.05f, -120, 60, Hex(0xE6E9EF));
         p.Arc(w / 2, h / 2, w * 0.38f, w * 0.05f, 60, 120, kRed);
         // Nine ticks, 30 degrees apart, from -120 to 120: k = 4 gives angle 0 at the middle of
         // the scale, and k = 6 gives 60, where the red begins.
         for (int k = 0; k <= 8; ++k) {
             float a = (-120 + k * 30) * 3.14159265f / 180;
             // Sine for x and minus cosine for y puts angle 0 straight above the centre and turns
             // clockwise, as y grows downwards. Each tick runs from 0.3 to 0.35 of the width, just
             // inside the coloured arc.
             p.Line(w / 2 + std::sin(a) * w * 0.3f, h / 2 - std::cos(a) * w * 0.3f, w / 2 + std::sin(a) * w * 0.35f,
                    h / 2 - std::cos(a) * w * 0.35f, w * 0.02f, kWhite);
         }
     }},
    {"UI/Needle", 32, 256,
     [](Painter& p, float w, float h) {
         // The blade reaches from the centre almost to the top edge, and the lower half holds only
         // the hub. The hub is at the picture's exact centre, so turning the picture about its
         // centre swings the tip and leaves the hub in place.
         p.FillPolygon({{w / 2 - w * 0.3f, h / 2}, {w / 2, h * 0.04f}, {w / 2 + w * 0.3f, h / 2}}, Hex(0xFF4D4D));
         p.FillCircle(w / 2, h / 2, w * 0.45f, Hex(0xE6E9EF));
     }},
};

// The two car series both run from 0 to 34, which makes 35 cars; another car needs both ranges
// raised. The slash in "Country/" keeps that prefix from matching the "CountryRevise/" paths.
const Family kFamilies[] = {
    // The gear gates: the plain ones of the four gearbox layouts and the special-build ones.
    {"UI/GearGate", 5, 8, 384, 384,
     [](Painter& p, float w, float h, int i) { GearGate(p, w, h, i, false); }},
    {"Special_Build_Gears/Special_Build_", 5, 8, 384, 384,
     [](Painter& p, float w, float h, int i) { GearGate(p, w, h, i, true); }},
    // The cars' pictures, one per car of the garage.
    {"BossSprites/Boss", 0, 34, kCarSideWidth, kCarSideHeight,
     [](Painter& p, float w, float h, int i) { CarSideView(p, w, h, i, CarColour(i)); }},
    {"UniqCarIcon/", 0, 34, kCarFrontSize, kCarFrontSize,
     [](Painter& p, float w, float h, int i) { CarFrontView(p, w, h, CarColour(i)); }},
    // The chase ladder's cars: the caught car of each step.
    {"OntherRunCar/Boss", 1, 4, 512, 256,
     [](Painter& p, float w, float h, int i) {
         // All four steps share one shape value, 0.3, and differ by hue, from 0.67 at step 1 to
         // 0.94 at step 4, and by the number written in the corner.
         CarSide(p, w * 0.04f, h * 0.16f, w * 0.96f, h * 0.94f,
                 FromHsv(0.58f + i * 0.09f, 0.6f, 0.85f), 0.3f, true);
         p.Text(std::to_string(i), w * 0.12f, h * 0.16f, h * 0.2f, kWhite);
     }},
    // The environments of the environment screen (9 is the winter one), and their revised art.
    {"Country/", 0, 9, 512, 320,
     [](Painter& p, float w, float h, int i) { EnvironmentPicture(p, w, h, i); }},
    {"CountryRevise/", 0, 9, 512, 320,
     [](Painter& p, float w, float h, int i) {
         // Paints the plain environment first and the tag over it, so a change to
         // EnvironmentPicture shows in both series. The text is centred on the tag: 0.795 is
         // midway between 0.62 and 0.97, and 0.15 midway between 0.05 and 0.25.
         EnvironmentPicture(p, w, h, i);
         p.FillRoundedRect(w * 0.62f, h * 0.05f, w * 0.97f, h * 0.25f, h * 0.08f, kRed);
         p.Text("NEW", w * 0.795f, h * 0.15f, h * 0.13f, kWhite);
     }},
};

// The pointer leads into a constant table, so it stays valid and the caller must not free it. Null
// means only that the other sources still have to be tried.
const Entry* FindEntry(std::string_view path) {
    for (const Entry& e : kEntries)
        if (path == e.path) return &e;
    return nullptr;
}

// Writes index only when it returns a family; after a null result the caller's value is unchanged.
const Family* FindFamily(std::string_view path, int& index) {
    for (const Family& f : kFamilies) {
        std::string_view prefix = f.prefix;
        // The path must be longer than the prefix, so a bare "UniqCarIcon/" with no number is not
        // a match. A failed test moves on to the next family, since a later one may still fit.
        if (path.size() <= prefix.size() || path.substr(0, prefix.size()) != prefix) continue;
        std::string_view digits = path.substr(prefix.size());
        // Keeps to the spelling KnownPaths produces: "Country/7" is found and "Country/07" is not,
        // while a single "0" passes.
        if (digits.size() > 1 && digits[0] == '0') continue;
        int value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The number must use up the rest of the path, so "Boss3x" fails because the parse stops
        // at the x. A number too large for an int sets the error code and fails as well.
        if (ec != std::errc() || end != digits.data() + digits.size()) continue;
        if (value < f.first || value > f.last) continue;
        index = value;
        return &f;
    }
    return nullptr;
}

}  // namespace

// Asks Size and drops the numbers, so the two cannot disagree about which paths exist. Nothing is
// drawn.
bool SpriteGenerator::Knows(std::string_view path) {
    int w, h;
    return Size(path, w, h);
}

// Reads the size from the tables without painting, which makes it cheap to call before the picture
// is needed.
bool SpriteGenerator::Size(std::string_view path, int& width, int& height) {
    if (const Entry* e = FindEntry(path)) {
        width = e->width, height = e->height;
        return true;
    }
    int index = 0;
    if (const Family* f = FindFamily(path, index)) {
        width = f->width, height = f->height;
        return true;
    }
    // The effects sprites have the last word: their answer is the result for any path that neither
    // table holds.
    return effects::SpriteSize(path, width, height);
}

std::vector<std::string> SpriteGenerator::KnownPaths() {
    std::vector<std::string> out;
    for (const Entry& e : kEntries) out.emplace_back(e.path);
    // Writes each series out in full, so the list holds "UI/GearGate5" to "UI/GearGate8" and not
    // the bare prefix.
    for (const Family& f : kFamilies)
        for (int i = f.first; i <= f.last; ++i) out.push_back(f.prefix + std::to_string(i));
    for (std::string& path : effects::SpritePaths()) out.push_back(std::move(path));
    return out;
}

// Paints with the same function as the "BossSprites/Boss" series, so passing CarColour(index)
// would give that series' picture. The index is not checked against the 0 to 34 range.
Bitmap SpriteGenerator::CarSidePicture(int index, Rgba8 body) {
    Bitmap img(kCarSideWidth, kCarSideHeight);
    Painter p(img);
    CarSideView(p, static_cast<float>(img.width), static_cast<float>(img.height), index, body);
    return img;
}

Bitmap SpriteGenerator::CarFrontPicture(Rgba8 body) {
    Bitmap img(kCarFrontSize, kCarFrontSize);
    Painter p(img);
    CarFrontView(p, static_cast<float>(img.width), static_cast<float>(img.height), body);
    return img;
}

// Paints a new bitmap on each call and keeps none, so a caller that needs a picture often should
// hold on to it.
std::optional<Bitmap> SpriteGenerator::Generate(std::string_view path) {
    if (const Entry* e = FindEntry(path)) {
        Bitmap img(e->width, e->height);
        Painter p(img);
        // The painter draws into img, so the bitmap has to exist first and is complete once this
        // call returns.
        e->draw(p, static_cast<float>(e->width), static_cast<float>(e->height));
        return img;
    }
    int index = 0;
    if (const Family* f = FindFamily(path, index)) {
        Bitmap img(f->width, f->height);
        Painter p(img);
        // The index that FindFamily read from the path goes along here; "Country/9" calls the
        // drawing function with 9.
        f->draw(p, static_cast<float>(f->width), static_cast<float>(f->height), index);
        return img;
    }
    if (std::optional<Bitmap> effect = effects::Sprite(path)) return effect;
    // Reached only when both tables and the effects sprites have failed, so a path that belongs to
    // the effects logs nothing here.
    engine::Log::Error("FRONTEND", "no sprite at '{}': it is not in the generated art catalogue",
                       path);
    return std::nullopt;
}

}  // namespace frontend
