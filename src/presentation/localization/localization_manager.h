#pragma once
// Numbered interface lines in the player's language. The language is the
// player's choice in the settings popup, or else the device's (LC_ALL, then
// LANG); `china` forces the Chinese file. Arabic lines come back joined and in
// display order. A line number past the end of the language's file gives the
// English line, and one past the end of English the empty string (logged once).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "presentation/localization/language_slots.h"

class LocalizationManager : public engine::Behaviour {
  public:
    static LocalizationManager* instance;

    // Resource path of each slot's file; an empty slot reads the English file.
    std::array<std::string, language_slots::kCount> languageTexts;
    // Font resource name the labels take in Arabic (the coin counters, tagged "Money", keep
    // theirs).
    std::string localizationFont = kArabicFont;
    bool china = false;                    // always the Chinese file
    std::vector<std::string> stringArray;  // the lines of the file read last

    // Line `line` of the current language.
    std::string LocalText(int line);
    // The slot LocalText reads from.
    int CurrentSlot() const;

    // LocalText through the instance, or without one (a screen built on its own)
    // the same lookup with `china` off.
    static std::string Line(int line);
    // Line(line) with its "{0}" replaced by `value`.
    static std::string Line(int line, std::string_view value);
    // Line(line) before the Arabic shaping, for a text composed of several
    // lines and numbers; Displayed() then shapes the whole of it.
    static std::string Unshaped(int line);
    // A composed text as the labels show it: shaped as one line in Arabic,
    // unchanged in every other language.
    static std::string Displayed(std::string_view text);
    // The language the lines follow: the player's choice, else the device's.
    static std::string CurrentLanguage();
    // Every slot that has a shipped file, by resource path ("" elsewhere).
    static std::array<std::string, language_slots::kCount> ShippedTexts();

    static constexpr const char* kArabicFont = "Fonts/NotoSansArabic";
    static constexpr const char* kMoneyTag = "Money";

    // After the level controller, so the cars' name labels it builds take the font too.
    int ExecutionOrder() const override { return 100; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static std::string Lookup(const std::array<std::string, language_slots::kCount>& texts,
                              int slot, int line, std::vector<std::string>* keep,
                              bool shape = true);
    static int SlotNow();
};
