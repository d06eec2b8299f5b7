#pragma once
// Font files of the Debian font packages the game depends on
// (fonts-dejavu-core, fonts-noto-core).
namespace frontend {

inline constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kFontArabic =
    "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
inline constexpr const char* kFontArabicBold =
    "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf";

}  // namespace frontend
