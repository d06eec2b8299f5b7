#pragma once
// UTF-8 decoding for text drawing; malformed bytes become U+FFFD.
#include <cstdint>
#include <string_view>
#include <vector>

namespace frontend {

std::vector<uint32_t> DecodeUtf8(std::string_view s);

}  // namespace frontend
