#pragma once
// The 37 slots of the language files, by the device's language name
// ("Turkish", "SerboCroatian"). Slots 15, 22, 23 and 28 hold no language.
#include <string_view>

namespace language_slots {

inline constexpr int kCount = 37;
inline constexpr int kArabic = 0;
inline constexpr int kChinese = 2;
inline constexpr int kEnglish = 7;  // also every language without a slot of its own

// The slot of a language name; kEnglish for a name that has none.
int SlotOf(std::string_view language);
// The language name of a slot; empty for an unused slot or one outside 0..36.
std::string_view LanguageOf(int slot);

}  // namespace language_slots
