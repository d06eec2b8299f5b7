/*
 * Translates between language names and slot numbers through one fixed table, in which a name's
 * position is its slot.
 */
#include "presentation/localization/language_slots.h"

#include <array>

namespace language_slots {

namespace {

// The position is the slot number, so kArabic, kChinese and kEnglish in the header must stay in
// step with entries 0, 2 and 7.
constexpr std::array<std::string_view, kCount> kSlots = {
    "Arabic",     "Bulgarian",  "Chinese",    "SerboCroatian", "Czech",      "Danish",   "Dutch",
    "English",    "Estonian",   "Finnish",    "French",        "German",     "Greek",    "Hebrew",
    "Hungarian",  "",           "Indonesian", "Italian",       "Japanese",   "Korean",   "Latvian",
    "Lithuanian", "",           "",           "Polish",        "Portuguese", "Romanian", "Russian",
    "",           "Slovak",     "Slovenian",  "Spanish",       "Swedish",    "Thai",     "Turkish",
    "Ukrainian",  "Vietnamese",
};

}  // namespace

int SlotOf(std::string_view language) {
    // Without this test an empty name would match the first unused slot, 15, instead of giving
    // English.
    if (language.empty()) return kEnglish;
    for (int i = 0; i < kCount; ++i)
        if (kSlots[static_cast<size_t>(i)] == language) return i;
    return kEnglish;
}

std::string_view LanguageOf(int slot) {
    if (slot < 0 || slot >= kCount) return {};
    return kSlots[static_cast<size_t>(slot)];
}

}  // namespace language_slots
