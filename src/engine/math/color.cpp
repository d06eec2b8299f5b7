/*
 * Converts between RGB and HSV by cutting the hue circle, which runs from 0 to 1, into six
 * sectors; alpha is ignored on the way in and 1 on the way out.
 */
#include "engine/math/color.h"

#include <cmath>

namespace engine {

Color Color::HSVToRGB(float h, float s, float v) {
    h = Mathf::Repeat(h, 1.0f) * 6.0f;
    // Repeat can return exactly 1, making h 6; the modulo sends that back to sector 0. Hue 0.25
    // gives sector 1 with f = 0.5.
    int i = static_cast<int>(std::floor(h)) % 6;
    float f = h - std::floor(h);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    float mx = std::fmax(c.r, std::fmax(c.g, c.b));
    float mn = std::fmin(c.r, std::fmin(c.g, c.b));
    float d = mx - mn;
    v = mx;
    s = mx > 0.0f ? d / mx : 0.0f;
    // Greys have no hue, and leaving here avoids dividing by zero.
    if (d <= 0.0f) {
        h = 0.0f;
        return;
    }
    // Adding 6 keeps the hue from going negative: (1, 0, 0.5) gives 5.5 / 6, about 0.917.
    if (mx == c.r)
        h = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2.0f;
    else
        h = (c.r - c.g) / d + 4.0f;
    h /= 6.0f;
}

}  // namespace engine
