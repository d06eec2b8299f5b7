/*
 * Turns "#RRGGBB" text into a colour and back, refusing text of another length, without the '#' or
 * with a character that is no hex digit.
 */
#include "content/hex_color.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace content {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int ToByte(float channel) {
    // Without the clamp a channel of 1.5 would give 383 and print as three digits.
    float clamped = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
    return static_cast<int>(std::lround(clamped * 255.0f));
}

}  // namespace

std::optional<engine::Color> ParseHexColor(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    uint8_t bytes[3];
    for (int i = 0; i < 3; ++i) {
        int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The digit pairs start at 1, 3 and 5; "FF" gives 15 * 16 + 15 = 255.
        bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return engine::Color::FromBytes(bytes[0], bytes[1], bytes[2]);
}

std::string FormatHexColor(engine::Color color) {
    return fmt::format("#{:02X}{:02X}{:02X}", ToByte(color.r), ToByte(color.g), ToByte(color.b));
}

}  // namespace content
