/*
 * Builds each icon and picture from a Painter's basic shapes: filled circles, rounded rectangles,
 * polygons, strokes, arcs and text. The functions keep no state between calls; all output goes
 * into the Painter passed in, so the order of calls inside a function is the layering, later
 * shapes covering earlier ones. Coordinates grow to the right and downward, and nearly all lengths
 * are fractions of the given size, which lets one drawing scale to different pictures. Most
 * functions place themselves around a centre or in a given box, while GearGate and Landscape start
 * at the origin and fill a w by h image. Speaker reuses Cross for its muted form and CarSide
 * reuses Wheel.
 */
#include "frontend/sprite_icons.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace frontend::icons {

namespace {
constexpr float kPi = 3.14159265358979f;
const Rgba8 kWhite = Hex(0xFFFFFF);
const Rgba8 kInk = Hex(0x1F2533);
const Rgba8 kShadow = Hex(0x000000, 70);
}  // namespace

// Two shapes of equal height are offset by the lip, so together they fill the box exactly. For a
// box 100 high the lip is 7: the dark shape covers y0 + 7 to y1 and the face y0 to y1 - 7. The
// dark one must come first, leaving only its bottom strip in view.
void Badge(Painter& p, float x0, float y0, float x1, float y1, float radius, Rgba8 base) {
    float lip = (y1 - y0) * 0.07f;
    p.FillRoundedRect(x0, y0 + lip, x1, y1, radius, Shade(base, 0.7f));
    p.FillRoundedRect(x0, y0, x1, y1 - lip, radius, Paint(Shade(base, 1.15f), base));
}

// Both circles shrink by half a lip and move half a lip apart, so the pair still spans cy - r to
// cy + r. With r = 100 the lip is 8, both radii are 96 and the centres sit 4 above and 4 below cy.
void Disc(Painter& p, float cx, float cy, float r, Rgba8 base) {
    float lip = r * 0.08f;
    p.FillCircle(cx, cy + lip / 2, r - lip / 2, Shade(base, 0.7f));
    p.FillCircle(cx, cy - lip / 2, r - lip / 2, Paint(Shade(base, 1.15f), base));
}

// One outline is drawn twice at different scales. The base line depends on s and not on the scale,
// so the small inner flame stands on the same bottom point as the outer one instead of floating in
// its middle.
void Flame(Painter& p, float cx, float cy, float s, Rgba8 outer, Rgba8 inner) {
    auto flame = [&](float scale, Rgba8 c) {
        float h = s * scale, w = s * 0.62f * scale;
        float base = cy + s * 0.42f;
        p.FillCircle(cx, base - w * 0.5f, w * 0.5f, c);
        // The polygon's lower edge lies at 0.55w above the base, just over the centre of the
        // circle at 0.5w, and is almost as wide as the circle there. That hides the joint between
        // the round bottom and the pointed top.
        p.FillPolygon({{cx - w * 0.49f, base - w * 0.55f},
                       {cx - w * 0.25f, base - h * 0.62f},
                       {cx - w * 0.05f, base - h * 0.52f},
                       {cx + w * 0.10f, base - h},
                       {cx + w * 0.34f, base - h * 0.66f},
                       {cx + w * 0.49f, base - w * 0.55f}},
                      c);
    };
    // The outer flame goes first, as the inner one would vanish under it otherwise.
    flame(0.95f, outer);
    flame(0.55f, inner);
}

void Bottle(Painter& p, float cx, float cy, float s, Rgba8 body, Rgba8 glow) {
    float w = s * 0.42f, h = s * 0.78f;
    float top = cy - h / 2;
    p.FillRoundedRect(cx - w / 2, top + h * 0.18f, cx + w / 2, top + h, w * 0.35f,
                      Paint(Shade(body, 1.2f), body));
    // The neck reaches down to 0.24h while the body starts at 0.18h; the overlap keeps the two
    // joined despite the body's rounded top.
    p.FillRoundedRect(cx - w * 0.18f, top, cx + w * 0.18f, top + h * 0.24f, w * 0.06f,
                      Hex(0x9AA4B5));
    p.FillRoundedRect(cx - w * 0.3f, top + h * 0.45f, cx + w * 0.3f, top + h * 0.75f, w * 0.08f,
                      glow);
    // The text is centred at 0.6h, the middle of the label that runs from 0.45h to 0.75h.
    p.Text("N2O", cx, top + h * 0.6f, w * 0.32f, kInk, w * 0.55f);
}

// The shackle is an arc with two straight legs. The legs start at the height of the arc's centre
// and at its radius, 0.22s to each side, so they carry on from its ends. They run to cy + 0.05s,
// past the top of the case at cy + 0.02s, and the case drawn afterwards covers their ends. The
// keyhole keeps its dark ink whatever colour c is.
void Lock(Painter& p, float cx, float cy, float s, Rgba8 c) {
    p.Arc(cx, cy - s * 0.08f, s * 0.22f, s * 0.09f, -90, 90, c);
    p.Line(cx - s * 0.22f, cy - s * 0.08f, cx - s * 0.22f, cy + s * 0.05f, s * 0.09f, c);
    p.Line(cx + s * 0.22f, cy - s * 0.08f, cx + s * 0.22f, cy + s * 0.05f, s * 0.09f, c);
    p.FillRoundedRect(cx - s * 0.34f, cy + s * 0.02f, cx + s * 0.34f, cy + s * 0.44f, s * 0.06f, c);
    p.FillCircle(cx, cy + s * 0.2f, s * 0.06f, kInk);
}

void Coin(Painter& p, float cx, float cy, float s) {
    float r = s * 0.42f;
    p.FillCircle(cx, cy + r * 0.1f, r, Hex(0xC98A12));
    p.FillCircle(cx, cy, r, Paint(Hex(0xFFE066), Hex(0xF5B916)));
    p.Ring(cx, cy, r * 0.78f, r * 0.08f, Hex(0xE0A000));
    p.Text("$", cx, cy, r * 1.15f, Hex(0xB87400));
}

// The darker note behind is the same size, moved 0.06s right and 0.08s up, and is drawn first so
// that only its top and right edges show. Its right edge lands at cx + 0.49s, still inside the
// icon's box.
void Banknote(Painter& p, float cx, float cy, float s) {
    float w = s * 0.86f, h = s * 0.5f;
    p.FillRoundedRect(cx - w / 2 + s * 0.06f, cy - h / 2 - s * 0.08f, cx + w / 2 + s * 0.06f,
                      cy + h / 2 - s * 0.08f, s * 0.05f, Hex(0x2E9E57));
    p.FillRoundedRect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, s * 0.05f,
                      Paint(Hex(0x7BE08F), Hex(0x45C06A)));
    p.Ring(cx, cy, h * 0.3f, s * 0.03f, Hex(0x2E9E57));
    p.Text("$", cx, cy, h * 0.5f, Hex(0x1F7A40));
}

void AdScreen(Painter& p, float cx, float cy, float s) {
    float w = s * 0.84f, h = s * 0.6f;
    p.FillRoundedRect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, s * 0.08f,
                      Paint(Hex(0xB06CFF), Hex(0x7A3BE0)));
    p.FillRoundedRect(cx - w * 0.42f, cy - h * 0.38f, cx + w * 0.42f, cy + h * 0.38f, s * 0.05f,
                      Hex(0x3A1F73));
    // The triangle reaches further right than left on purpose of balance: its three corners
    // average to cx - 0.01s, so its weight sits in the middle of the screen.
    p.FillPolygon(
        {{cx - s * 0.1f, cy - s * 0.15f}, {cx + s * 0.17f, cy}, {cx - s * 0.1f, cy + s * 0.15f}},
        kWhite);
    p.Line(cx - s * 0.12f, cy + h / 2, cx - s * 0.2f, cy + h / 2 + s * 0.1f, s * 0.05f,
           Hex(0x7A3BE0));
    p.Line(cx + s * 0.12f, cy + h / 2, cx + s * 0.2f, cy + h / 2 + s * 0.1f, s * 0.05f,
           Hex(0x7A3BE0));
}

void CheckeredFlag(Painter& p, float cx, float cy, float s) {
    float poleX = cx - s * 0.32f;
    p.Line(poleX, cy - s * 0.42f, poleX, cy + s * 0.44f, s * 0.07f, Hex(0x6B4A2B));
    float fx0 = poleX + s * 0.03f, fy0 = cy - s * 0.4f, fw = s * 0.64f, fh = s * 0.44f;
    // The whole cloth is painted white first, so the loop needs to add only the dark cells, 6 of
    // the 12.
    p.FillRect(fx0, fy0, fx0 + fw, fy0 + fh, kWhite);
    const int n = 4, m = 3;
    // Each cell's far edge uses the same formula as the next cell's near edge, so neighbours meet
    // without drifting apart.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
            if ((i + j) % 2 == 0)
                p.FillRect(fx0 + fw * i / n, fy0 + fh * j / m, fx0 + fw * (i + 1) / n,
                           fy0 + fh * (j + 1) / m, kInk);
}

// The board is a 6 by 6 grid over the square around the disc, each cell r / 3 wide. The white disc
// supplies the light cells and the dark ones are bent to fit inside it.
void CheckerDisc(Painter& p, float cx, float cy, float r) {
    p.FillCircle(cx, cy, r, kWhite);
    const int n = 6;
    float cell = 2 * r / n;
    // Squares clipped to the disc: each cell is drawn as the part of it inside the circle.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if ((i + j) % 2) continue;
            float x0 = cx - r + i * cell, y0 = cy - r + j * cell;
            std::vector<Point> poly;
            // Each side is split into 6 pieces because only the points get moved to the circle.
            // With the four corners alone, a cell crossing the rim would end in a straight cut
            // rather than follow the curve.
            const int steps = 6;
            for (int k = 0; k <= steps; ++k) poly.push_back({x0 + cell * k / steps, y0});
            for (int k = 0; k <= steps; ++k) poly.push_back({x0 + cell, y0 + cell * k / steps});
            for (int k = 0; k <= steps; ++k)
                poly.push_back({x0 + cell - cell * k / steps, y0 + cell});
            for (int k = 0; k <= steps; ++k) poly.push_back({x0, y0 + cell - cell * k / steps});
            // Points beyond 0.97r slide along their own radius back to 0.97r; the rest stay put.
            // The division is reached only when d exceeds that limit, so the centre point never
            // divides by zero. Even a corner cell keeps some area, since its inner corner is about
            // 0.943r from the centre. A finer grid would have corner cells wholly outside, which
            // this would flatten onto the rim.
            for (Point& q : poly) {
                float dx = q.x - cx, dy = q.y - cy, d = std::hypot(dx, dy);
                if (d > r * 0.97f) q = {cx + dx / d * r * 0.97f, cy + dy / d * r * 0.97f};
            }
            p.FillPolygon(poly, kInk);
        }
    p.Ring(cx, cy, r, r * 0.1f, Hex(0xFFD23F));
}

// Both strokes share the point (cx - 0.08s, cy + 0.22s), the bottom of the tick; move it in both
// calls or the mark breaks apart.
void CheckMark(Painter& p, float cx, float cy, float s, Rgba8 c) {
    float t = s * 0.13f;
    p.Line(cx - s * 0.3f, cy, cx - s * 0.08f, cy + s * 0.22f, t, c);
    p.Line(cx - s * 0.08f, cy + s * 0.22f, cx + s * 0.32f, cy - s * 0.22f, t, c);
}

void Cross(Painter& p, float cx, float cy, float s, Rgba8 c) {
    float t = s * 0.12f, d = s * 0.26f;
    p.Line(cx - d, cy - d, cx + d, cy + d, t, c);
    p.Line(cx - d, cy + d, cx + d, cy - d, t, c);
}

// The speaker body is shifted 0.14s left of centre to leave room on the right for either the waves
// or the cross. The cone starts 0.02s inside the box behind it, so no gap shows between them.
void Speaker(Painter& p, float cx, float cy, float s, Rgba8 c, bool on) {
    float x = cx - s * 0.14f;
    p.FillRect(x - s * 0.24f, cy - s * 0.12f, x - s * 0.06f, cy + s * 0.12f, c);
    p.FillPolygon({{x - s * 0.08f, cy - s * 0.12f},
                   {x + s * 0.14f, cy - s * 0.32f},
                   {x + s * 0.14f, cy + s * 0.32f},
                   {x - s * 0.08f, cy + s * 0.12f}},
                  c);
    if (on) {
        // Both waves share one centre and differ only in radius, which keeps them concentric.
        p.Arc(x + s * 0.16f, cy, s * 0.16f, s * 0.06f, 40, 140, c);
        p.Arc(x + s * 0.16f, cy, s * 0.3f, s * 0.06f, 40, 140, c);
    } else {
        // The muted mark is red in every case and does not take the caller's colour c.
        Cross(p, cx + s * 0.26f, cy, s * 0.45f, Hex(0xFF4D4D));
    }
}

// Six arms stand 60 degrees apart, each with two pairs of twigs at 0.55 and 0.8 of its length,
// turned 45 degrees to either side. Using sine for x and minus cosine for y makes angle zero point
// straight up, so the first arm is vertical.
void Snowflake(Painter& p, float cx, float cy, float s, Rgba8 c) {
    float r = s * 0.42f, t = s * 0.06f;
    for (int k = 0; k < 6; ++k) {
        float a = k * kPi / 3;
        float dx = std::sin(a), dy = -std::cos(a);
        p.Line(cx, cy, cx + dx * r, cy + dy * r, t, c);
        for (float f : {0.55f, 0.8f}) {
            float bx = cx + dx * r * f, by = cy + dy * r * f, b = r * 0.22f;
            for (float side : {-1.0f, 1.0f}) {
                float a2 = a + side * kPi / 4;
                p.Line(bx, by, bx + std::sin(a2) * b, by - std::cos(a2) * b, t * 0.8f, c);
            }
        }
    }
    // The dot covers the spot where the six arms meet.
    p.FillCircle(cx, cy, t * 1.2f, c);
}

void Star(Painter& p, float cx, float cy, float s, Rgba8 c) {
    std::vector<Point> pts;
    for (int k = 0; k < 10; ++k) {
        float a = k * kPi / 5;
        float r = (k % 2 ? 0.2f : 0.45f) * s;
        pts.push_back({cx + std::sin(a) * r, cy - std::cos(a) * r + s * 0.03f});
    }
    p.FillPolygon(pts, c);
}

void Crown(Painter& p, float cx, float cy, float s, Rgba8 c) {
    p.FillPolygon({{cx - s * 0.38f, cy + s * 0.26f},
                   {cx - s * 0.42f, cy - s * 0.22f},
                   {cx - s * 0.18f, cy},
                   {cx, cy - s * 0.32f},
                   {cx + s * 0.18f, cy},
                   {cx + s * 0.42f, cy - s * 0.22f},
                   {cx + s * 0.38f, cy + s * 0.26f}},
                  c);
    // The balls sit 0.02s above the three tips of the polygon, the middle tip being the higher
    // one. Changing a tip above means changing its ball here.
    for (float x : {-0.42f, 0.0f, 0.42f})
        p.FillCircle(cx + x * s, cy - (x == 0 ? 0.34f : 0.24f) * s, s * 0.05f, c);
}

// The layers go face, eye band, eyes, cap, mouth. The band is slightly wider than the face so it
// wraps past both sides, and the cap ends 0.08s above it, leaving a strip of forehead.
void Mask(Painter& p, float cx, float cy, float s) {
    p.FillCircle(cx, cy, s * 0.4f, Hex(0xF2C7A0));
    p.FillRoundedRect(cx - s * 0.44f, cy - s * 0.14f, cx + s * 0.44f, cy + s * 0.06f, s * 0.1f,
                      kInk);
    p.FillCircle(cx - s * 0.16f, cy - s * 0.04f, s * 0.06f, kWhite);
    p.FillCircle(cx + s * 0.16f, cy - s * 0.04f, s * 0.06f, kWhite);
    p.FillRoundedRect(cx - s * 0.42f, cy - s * 0.44f, cx + s * 0.42f, cy - s * 0.22f, s * 0.1f,
                      kInk);
    p.Arc(cx, cy + s * 0.12f, s * 0.12f, s * 0.04f, 120, 240, Hex(0x8A4B3A));
}

void Key(Painter& p, float cx, float cy, float s, Rgba8 c) {
    // The bow's radius of 0.15s around cx - 0.2s puts its right side at cx - 0.05s, exactly where
    // the shaft begins.
    p.Ring(cx - s * 0.2f, cy, s * 0.15f, s * 0.09f, c);
    p.Line(cx - s * 0.05f, cy, cx + s * 0.42f, cy, s * 0.09f, c);
    p.Line(cx + s * 0.3f, cy, cx + s * 0.3f, cy + s * 0.14f, s * 0.08f, c);
    p.Line(cx + s * 0.4f, cy, cx + s * 0.4f, cy + s * 0.12f, s * 0.08f, c);
}

void Chest(Painter& p, float cx, float cy, float s) {
    p.FillRoundedRect(cx - s * 0.42f, cy - s * 0.3f, cx + s * 0.42f, cy + s * 0.02f, s * 0.12f,
                      Hex(0xB5651D));
    p.FillRoundedRect(cx - s * 0.42f, cy - s * 0.02f, cx + s * 0.42f, cy + s * 0.34f, s * 0.04f,
                      Hex(0x8E4A12));
    // The lid and the box overlap by 0.04s, and this band hides the seam. The clasp follows so
    // that it lies over the band.
    p.FillRect(cx - s * 0.42f, cy - s * 0.04f, cx + s * 0.42f, cy + s * 0.02f, Hex(0xFFD23F));
    p.FillRoundedRect(cx - s * 0.07f, cy - s * 0.08f, cx + s * 0.07f, cy + s * 0.1f, s * 0.02f,
                      Hex(0xFFD23F));
}

void Gift(Painter& p, float cx, float cy, float s) {
    p.FillRect(cx - s * 0.38f, cy - s * 0.1f, cx + s * 0.38f, cy + s * 0.4f, Hex(0xE94B6A));
    p.FillRect(cx - s * 0.42f, cy - s * 0.24f, cx + s * 0.42f, cy - s * 0.08f, Hex(0xFF6F8A));
    // The ribbon runs down over both lid and box, so it has to come after them.
    p.FillRect(cx - s * 0.06f, cy - s * 0.24f, cx + s * 0.06f, cy + s * 0.4f, Hex(0xFFD23F));
    p.Ring(cx - s * 0.12f, cy - s * 0.32f, s * 0.09f, s * 0.05f, Hex(0xFFD23F));
    p.Ring(cx + s * 0.12f, cy - s * 0.32f, s * 0.09f, s * 0.05f, Hex(0xFFD23F));
}

// Finger and palm are each drawn twice, a darker shape and then a lighter one inset by 0.02s with
// its corner radius cut by the same amount, which leaves an even outline. The palm comes second
// and hides the lower end of the finger.
void Hand(Painter& p, float cx, float cy, float s) {
    const Rgba8 skin = Hex(0xFFD9B3), edge = Hex(0xC98F62);
    p.FillRoundedRect(cx - s * 0.09f, cy - s * 0.46f, cx + s * 0.07f, cy + s * 0.1f, s * 0.08f,
                      edge);
    p.FillRoundedRect(cx - s * 0.07f, cy - s * 0.44f, cx + s * 0.05f, cy + s * 0.1f, s * 0.06f,
                      skin);
    p.FillRoundedRect(cx - s * 0.2f, cy - s * 0.04f, cx + s * 0.3f, cy + s * 0.44f, s * 0.14f,
                      edge);
    p.FillRoundedRect(cx - s * 0.18f, cy - s * 0.02f, cx + s * 0.28f, cy + s * 0.42f, s * 0.12f,
                      skin);
}

void Pedal(Painter& p, float cx, float cy, float s, Rgba8 c, bool wide) {
    float w = wide ? s * 0.7f : s * 0.46f, h = s * 0.86f;
    p.FillRoundedRect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, s * 0.08f,
                      Paint(Shade(c, 1.2f), c));
    for (int i = 0; i < 5; ++i) {
        // Five ribs at steps of 0.18h run from -0.36h to +0.36h, so they are centred on the pedal.
        float y = cy - h * 0.36f + i * h * 0.18f;
        p.Line(cx - w * 0.32f, y, cx + w * 0.32f, y, s * 0.035f, Shade(c, 0.6f));
    }
}

void Wheel(Painter& p, float cx, float cy, float r, Rgba8 tyre, Rgba8 hub) {
    p.FillCircle(cx, cy, r, tyre);
    p.FillCircle(cx, cy, r * 0.55f, hub);
    p.FillCircle(cx, cy, r * 0.18f, Shade(hub, 0.6f));
}

// Each column holds an odd gear above and the next even gear below, with the neutral channel
// joining the columns. An odd count leaves the last column with only its upper half: 5 gears give
// 3 columns, and the third shows 5 alone.
void GearGate(Painter& p, float w, float h, int gears, bool special) {
    Rgba8 plate = special ? Hex(0x2B2233) : Hex(0x262B38);
    p.FillRoundedRect(0, 0, w, h, w * 0.08f,
                      special ? Paint(Hex(0xFFD75E), Hex(0xC9971C)) : Paint(Hex(0x4A5366)));
    // The plate is inset by 3% on each side, so the shape beneath remains visible as the trim.
    p.FillRoundedRect(w * 0.03f, h * 0.03f, w * 0.97f, h * 0.97f, w * 0.07f, plate);
    const int columns = (gears + 1) / 2;
    const float left = w * 0.16f, right = w * 0.84f, top = h * 0.2f, bottom = h * 0.8f,
                mid = h * 0.5f;
    // The channel width is limited by both the column count and the height, so many gears do not
    // run together. At w = 300, h = 400 and 5 gears it is the smaller of 33.3 and 36.
    const float slot = std::min(w / (columns * 3.0f), h * 0.09f);
    const Rgba8 channel = Hex(0x0E1118), label = special ? Hex(0xFFD75E) : Hex(0xE6E9EF);
    p.Line(left, mid, right, mid, slot, channel);
    for (int c = 0; c < columns; ++c) {
        // A single column has no spacing to divide by, since columns - 1 is zero, and goes to the
        // middle instead.
        float x = columns > 1 ? left + (right - left) * c / (columns - 1) : (left + right) / 2;
        int up = 2 * c + 1, down = 2 * c + 2;
        p.Line(x, top, x, down <= gears ? bottom : mid, slot, channel);
        p.Text(std::to_string(up), x, top - slot * 1.1f, slot * 1.3f, label);
        if (down <= gears)
            p.Text(std::to_string(down), x, bottom + slot * 1.1f, slot * 1.3f, label);
    }
    p.FillCircle((left + right) / 2, mid, slot * 0.9f, Hex(0x3A4256));
    p.Text("N", (left + right) / 2, mid, slot * 1.1f, label);
}

// Heights are stacked upward from the ground line, so changing shape moves everything above
// together. At shape 0 the roof is 0.66h above the ground; at 1 it would be 0.92h, which with the
// 0.08h below the ground line fills the whole box. This is why shape stays under 1.
void CarSide(Painter& p, float x0, float y0, float x1, float y1, Rgba8 body, float shape,
             bool siren) {
    float w = x1 - x0, h = y1 - y0;
    float ground = y1 - h * 0.08f;
    float wheelR = h * (0.17f + 0.04f * shape);
    float bodyTop = ground - h * (0.42f + 0.14f * shape);
    float roof = bodyTop - h * (0.24f + 0.12f * shape);
    float nose = x1 - w * 0.02f, tail = x0 + w * 0.03f;
    // The sill lies slightly below the wheel centres, so the wheels, drawn later, overlap the body
    // and need no cut-out arches.
    float sill = ground - wheelR * 0.9f;
    // Shadow, lower body, cabin, windows, wheels, lights.
    p.FillRoundedRect(tail + w * 0.02f, ground - h * 0.03f, nose - w * 0.02f, ground + h * 0.04f,
                      h * 0.04f, kShadow);
    p.FillPolygon({{tail, sill},
                   {tail, bodyTop + h * 0.06f},
                   {tail + w * 0.05f, bodyTop},
                   {nose - w * 0.2f, bodyTop + h * 0.02f},
                   {nose, bodyTop + h * 0.14f},
                   {nose, sill}},
                  body);
    // The panels in the car's own paint, a darker sill under them.
    p.FillRect(tail, sill - h * 0.05f, nose, sill, Shade(body, 0.8f));
    // A taller shape also gets a longer cabin, growing at both ends from about 0.37w at shape 0 to
    // 0.47w at 1. The extra unit at its lower edge sinks it into the body so no line shows between
    // them.
    float cabin0 = tail + w * (0.22f - 0.04f * shape), cabin1 = nose - w * (0.36f - 0.06f * shape);
    p.FillPolygon({{cabin0 - w * 0.06f, bodyTop + 1},
                   {cabin0 + w * 0.04f, roof},
                   {cabin1 - w * 0.02f, roof},
                   {cabin1 + w * 0.1f, bodyTop + 1}},
                  Shade(body, 0.95f));
    // Two panes stop 0.01w either side of the cabin's middle, and the cabin colour left between
    // them forms the pillar.
    p.FillPolygon({{cabin0 - w * 0.02f, bodyTop - h * 0.01f},
                   {cabin0 + w * 0.06f, roof + h * 0.04f},
                   {(cabin0 + cabin1) / 2 - w * 0.01f, roof + h * 0.04f},
                   {(cabin0 + cabin1) / 2 - w * 0.01f, bodyTop - h * 0.01f}},
                  Hex(0x9FD8FF));
    p.FillPolygon({{(cabin0 + cabin1) / 2 + w * 0.01f, bodyTop - h * 0.01f},
                   {(cabin0 + cabin1) / 2 + w * 0.01f, roof + h * 0.04f},
                   {cabin1 - w * 0.03f, roof + h * 0.04f},
                   {cabin1 + w * 0.06f, bodyTop - h * 0.01f}},
                  Hex(0x7CC4F0));
    p.Line(tail + w * 0.04f, (bodyTop + sill) / 2, nose - w * 0.06f,
           (bodyTop + sill) / 2 + h * 0.02f, h * 0.025f, Shade(body, 1.35f));
    Wheel(p, tail + w * 0.22f, ground - wheelR, wheelR, kInk, Hex(0xC8CED8));
    Wheel(p, nose - w * 0.2f, ground - wheelR, wheelR, kInk, Hex(0xC8CED8));
    p.FillRoundedRect(nose - w * 0.035f, bodyTop + h * 0.12f, nose, bodyTop + h * 0.19f, h * 0.02f,
                      Hex(0xFFF3B0));
    p.FillRoundedRect(tail, bodyTop + h * 0.08f, tail + w * 0.025f, bodyTop + h * 0.15f, h * 0.02f,
                      Hex(0xFF3B3B));
    if (siren) {
        float mid = (cabin0 + cabin1) / 2;
        // The red and blue halves meet at the cabin's middle and dip one unit into the roof, so
        // the light bar does not float.
        p.FillRoundedRect(mid - w * 0.07f, roof - h * 0.07f, mid, roof + 1, h * 0.02f,
                          Hex(0xFF3B3B));
        p.FillRoundedRect(mid, roof - h * 0.07f, mid + w * 0.07f, roof + 1, h * 0.02f,
                          Hex(0x3B7BFF));
    }
}

// The cabin and windscreen go first because the body then covers their lower edges. The tyres come
// after the body and overlap its bottom by 0.07h, showing mostly below it.
void CarFront(Painter& p, float cx, float cy, float s, Rgba8 body) {
    float w = s * 0.8f, h = s * 0.5f;
    float top = cy - h * 0.35f;
    p.FillRoundedRect(cx - w * 0.34f, top - h * 0.42f, cx + w * 0.34f, top + h * 0.1f, s * 0.08f,
                      Shade(body, 0.95f));
    p.FillRoundedRect(cx - w * 0.28f, top - h * 0.34f, cx + w * 0.28f, top + h * 0.04f, s * 0.05f,
                      Hex(0x9FD8FF));
    p.FillRoundedRect(cx - w / 2, top, cx + w / 2, top + h * 0.62f, s * 0.1f, body);
    p.FillRoundedRect(cx - w * 0.46f, top + h * 0.55f, cx - w * 0.3f, top + h * 0.85f, s * 0.03f,
                      kInk);
    p.FillRoundedRect(cx + w * 0.3f, top + h * 0.55f, cx + w * 0.46f, top + h * 0.85f, s * 0.03f,
                      kInk);
    p.FillCircle(cx - w * 0.34f, top + h * 0.25f, s * 0.055f, Hex(0xFFF3B0));
    p.FillCircle(cx + w * 0.34f, top + h * 0.25f, s * 0.055f, Hex(0xFFF3B0));
    p.FillRoundedRect(cx - w * 0.16f, top + h * 0.3f, cx + w * 0.16f, top + h * 0.45f, s * 0.02f,
                      Shade(body, 0.5f));
}

// The scene is painted from back to front: sky, sun, far hills, snow caps, near hills, road. Each
// layer relies on the next one covering its lower part.
void Landscape(Painter& p, float w, float h, Rgba8 skyTop, Rgba8 skyBottom, Rgba8 hills,
               bool winter) {
    p.FillRect(0, 0, w, h, Paint(skyTop, skyBottom));
    p.FillCircle(w * 0.78f, h * 0.26f, h * 0.11f, winter ? Hex(0xFFFFFF, 200) : Hex(0xFFE680));
    Rgba8 far = Shade(hills, 1.25f), near = hills;
    p.FillPolygon({{0, h * 0.7f},
                   {w * 0.18f, h * 0.38f},
                   {w * 0.34f, h * 0.62f},
                   {w * 0.52f, h * 0.32f},
                   {w * 0.74f, h * 0.66f},
                   {w * 0.9f, h * 0.44f},
                   {w, h * 0.6f},
                   {w, h},
                   {0, h}},
                  far);
    // These three points repeat the far hills' peaks, so a peak moved in the polygon above must
    // move here too. The caps come before the near hills, which stay free of snow.
    if (winter)
        for (auto [x, y] : {std::pair{0.18f, 0.38f}, {0.52f, 0.32f}, {0.9f, 0.44f}})
            p.FillPolygon({{w * (x - 0.06f), h * (y + 0.09f)},
                           {w * x, h * y},
                           {w * (x + 0.06f), h * (y + 0.09f)}},
                          Hex(0xFFFFFF));
    p.FillPolygon({{0, h * 0.78f},
                   {w * 0.3f, h * 0.66f},
                   {w * 0.6f, h * 0.76f},
                   {w, h * 0.68f},
                   {w, h},
                   {0, h}},
                  near);
    // The road narrows from 0.16w at the bottom edge to 0.02w at its far end, and the distant lane
    // mark is shorter and thinner than the near one, which gives the depth.
    p.FillPolygon({{w * 0.42f, h}, {w * 0.49f, h * 0.72f}, {w * 0.51f, h * 0.72f}, {w * 0.58f, h}},
                  Hex(0x4A4F5C));
    p.Line(w * 0.5f, h * 0.76f, w * 0.5f, h * 0.8f, w * 0.006f, Hex(0xFFFFFF));
    p.Line(w * 0.5f, h * 0.86f, w * 0.5f, h * 0.93f, w * 0.01f, Hex(0xFFFFFF));
}

}  // namespace frontend::icons
