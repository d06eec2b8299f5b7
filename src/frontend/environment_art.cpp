/*
 * Paints a small scene of sky, ground and one landmark for an environment number, using the
 * Painter it is given. EnvironmentPicture picks a row of kLooks, lays the backdrop with Landscape
 * and then calls Landmark, whose shapes must come second because they sit on top of the backdrop.
 * Positions are fractions of w and h with y growing downwards, so a scene scales with its tile. No
 * state is kept between calls.
 */
#include "frontend/environment_art.h"

#include <array>
#include <cmath>

#include "frontend/sprite_icons.h"

namespace frontend::icons {

namespace {

// One backdrop as three 0xRRGGBB colours, which EnvironmentPicture converts with Hex. A row's
// place in kLooks is the environment number, so the rows must stay in step with the case numbers
// in Landmark.
struct Look {
    uint32_t top, horizon, ground;
};

// The skies follow the map pool's country skies; the ground what the roadside shows.
constexpr std::array<Look, 10> kLooks = {{
    {0x3D8BEB, 0xBFE3FF, 0x5E8C55},  // the level's own
    {0x2B0F3A, 0xFF7A1A, 0x2A1E2E},  // Halloween
    {0x5E6B7A, 0xC9CED6, 0x6B7480},  // London
    {0xFF8C61, 0xFFE3A3, 0xD9B27A},  // LA
    {0x2F2A24, 0xA3783C, 0x5A4632},  // Dystopian
    {0x053C5E, 0x3FC1C9, 0x1F6E6A},  // UnderWater
    {0x6C8EBF, 0xF7D6E0, 0x7FA36B},  // Paris
    {0x05010F, 0x3A1C71, 0x3C3A48},  // Space
    {0x00A6ED, 0xFDE74C, 0x2E86C1},  // Wave
    {0x9FC6E7, 0xF4F9FF, 0xF4F8FF},  // winter
}};

// Later shapes cover earlier ones, so the order within a case matters. Radii come from h alone,
// which keeps circles and rings round whatever the tile's proportions, while their centres spread
// with w.
void Landmark(Painter& p, float w, float h, int index) {
    const Rgba8 white = Hex(0xFFFFFF);
    switch (index) {
        case 1:  // a pumpkin and a bare tree
            p.FillCircle(w * 0.28f, h * 0.74f, h * 0.1f, Hex(0xFF7A1A));
            p.FillRect(w * 0.275f, h * 0.6f, w * 0.29f, h * 0.65f, Hex(0x3C6E2F));
            // Has to follow the circle: this dark triangle lies inside the pumpkin and would be
            // hidden under it otherwise.
            p.FillPolygon({{w * 0.24f, h * 0.72f}, {w * 0.26f, h * 0.69f}, {w * 0.27f, h * 0.73f}},
                          Hex(0x2B0F3A));
            p.Line(w * 0.7f, h * 0.8f, w * 0.7f, h * 0.45f, w * 0.015f, Hex(0x1A1020));
            p.Line(w * 0.7f, h * 0.55f, w * 0.78f, h * 0.45f, w * 0.01f, Hex(0x1A1020));
            p.Line(w * 0.7f, h * 0.6f, w * 0.63f, h * 0.5f, w * 0.01f, Hex(0x1A1020));
            p.FillCircle(w * 0.82f, h * 0.22f, h * 0.09f, Hex(0xFFF1C9));
            break;
        case 2:  // a clock tower among grey blocks
            p.FillRect(w * 0.12f, h * 0.5f, w * 0.26f, h * 0.8f, Hex(0x5A6470));
            p.FillRect(w * 0.62f, h * 0.55f, w * 0.8f, h * 0.8f, Hex(0x4E5864));
            p.FillRect(w * 0.4f, h * 0.3f, w * 0.5f, h * 0.8f, Hex(0x8C7A5B));
            p.FillPolygon({{w * 0.39f, h * 0.3f}, {w * 0.45f, h * 0.16f}, {w * 0.51f, h * 0.3f}},
                          Hex(0x6E5F46));
            p.FillCircle(w * 0.45f, h * 0.38f, h * 0.04f, white);
            break;
        case 3:  // palms against the sunset
            p.FillCircle(w * 0.5f, h * 0.62f, h * 0.16f, Hex(0xFFB347));
            for (float x : {0.22f, 0.78f}) {
                // The trunk leans by 0.03 w, and the leaves start from its top: for x = 0.22 they
                // fan out from 0.25 w to 0.17, 0.21, 0.29 and 0.33 w.
                p.Line(w * x, h * 0.82f, w * (x + 0.03f), h * 0.4f, w * 0.014f, Hex(0x4A3020));
                for (float dx : {-0.08f, -0.04f, 0.04f, 0.08f})
                    p.Line(w * (x + 0.03f), h * 0.4f, w * (x + 0.03f + dx), h * 0.47f, w * 0.012f,
                           Hex(0x2E6B3A));
            }
            break;
        case 4:  // broken towers and smoke
            for (int i = 0; i < 5; ++i) {
                // The i % 3 term varies the heights: the tops lie at 0.35, 0.42, 0.49, 0.35 and
                // 0.42 h. With a step of 0.18 w and a width of 0.11 w, gaps of 0.07 w remain and
                // the last tower ends at 0.91 w.
                const float x0 = w * (0.08f + i * 0.18f), top = h * (0.35f + 0.07f * (i % 3));
                p.FillPolygon({{x0, h * 0.8f},
                               {x0, top},
                               {x0 + w * 0.05f, top + h * 0.05f},
                               {x0 + w * 0.11f, top - h * 0.03f},
                               {x0 + w * 0.11f, h * 0.8f}},
                              Hex(0x2A231C));
            }
            p.FillCircle(w * 0.7f, h * 0.25f, h * 0.08f, Hex(0x6E5A40, 160));
            break;
        case 5:  // seaweed and bubbles
            for (float x : {0.15f, 0.3f, 0.72f, 0.86f})
                p.FillPolygon({{w * x, h * 0.85f},
                               {w * (x - 0.02f), h * 0.6f},
                               {w * (x + 0.01f), h * 0.42f},
                               {w * (x + 0.03f), h * 0.85f}},
                              Hex(0x2E9E5B));
            for (int i = 0; i < 6; ++i)
                p.Ring(w * (0.4f + 0.04f * (i % 3)), h * (0.2f + 0.09f * i), h * 0.025f, h * 0.008f,
                       Hex(0xDDF7FF, 200));
            break;
        case 6:  // the lattice tower
            // One concave outline: up to the tip, down to the right foot, then back through 0.55 h
            // in the middle, which leaves the open arch between the legs.
            p.FillPolygon({{w * 0.42f, h * 0.82f},
                           {w * 0.5f, h * 0.12f},
                           {w * 0.58f, h * 0.82f},
                           {w * 0.54f, h * 0.82f},
                           {w * 0.5f, h * 0.55f},
                           {w * 0.46f, h * 0.82f}},
                          Hex(0x5A4A3C));
            p.FillRect(w * 0.44f, h * 0.5f, w * 0.56f, h * 0.53f, Hex(0x5A4A3C));
            break;
        case 7:  // stars, a ringed planet and a crater field
            // The remainders scatter the stars without a random source, so each redraw puts them
            // in the same places. For i = 3 that is x = 1.131 - 1 = 0.131 and y = 0.639 - 0.55 =
            // 0.089; y stays above 0.55 h.
            for (int i = 0; i < 24; ++i)
                p.FillCircle(w * std::fmod(i * 0.377f, 1.0f), h * std::fmod(i * 0.213f, 0.55f),
                             h * 0.008f, white);
            p.FillCircle(w * 0.72f, h * 0.3f, h * 0.12f, Hex(0xC77DFF));
            p.Ring(w * 0.72f, h * 0.3f, h * 0.18f, h * 0.02f, Hex(0xF2D0FF));
            break;
        case 8:  // a curling wave
            p.FillCircle(w * 0.78f, h * 0.25f, h * 0.1f, Hex(0xFFF3B0));
            for (int i = 0; i < 4; ++i)
                p.Ring(w * (0.15f + 0.2f * i), h * 0.78f, h * 0.08f, h * 0.025f, white);
            break;
        case 9:  // snowflakes
            // Only the first element names std::pair; it fixes the list's element type for the
            // braced ones after it.
            for (auto [x, y] : {std::pair{0.15f, 0.2f}, {0.4f, 0.12f}, {0.65f, 0.3f}})
                Snowflake(p, w * x, h * y, h * 0.14f, white);
            break;
        // Also takes any index outside 0 to 9, matching the fallback to row 0 in
        // EnvironmentPicture.
        default:  // the level's own: trees by the road
            for (float x : {0.2f, 0.8f})
                p.FillPolygon(
                    {{w * (x - 0.06f), h * 0.72f}, {w * x, h * 0.5f}, {w * (x + 0.06f), h * 0.72f}},
                    Hex(0x2F6E34));
            break;
    }
}

}  // namespace

void EnvironmentPicture(Painter& p, float w, float h, int index) {
    // Guards the array access: -1 or 10 reads row 0 instead of running off the table.
    const Look& look = kLooks[index >= 0 && index < 10 ? index : 0];
    Landscape(p, w, h, Hex(look.top), Hex(look.horizon), Hex(look.ground), index == 9);
    Landmark(p, w, h, index);
}

}  // namespace frontend::icons
