/*
 * Resolves a line number to displayable text: it picks the language slot, reads that slot's file,
 * splits it once and falls back to English when the file or the line is missing. The static entry
 * points use the live instance's paths, or a cached list of shipped files when there is no
 * instance, and all line requests end in Lookup. Arabic shaping comes last, so a text built from
 * parts is fetched with Unshaped and passed whole to Displayed. The caches and the record of
 * logged messages are shared by all managers and emptied together by the registered reset.
 */
#include "presentation/localization/localization_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/ui/text.h"
#include "presentation/localization/arabic_shaper.h"
#include "presentation/localization/language_file.h"
#include "presentation/preferences/player_preferences.h"

LocalizationManager* LocalizationManager::instance = nullptr;

namespace {

constexpr std::string_view kModule = "LOCALIZATION";

// Problems are said once per run, not on every label that asks.
std::set<std::string>& Said() {
    static std::set<std::string> said;
    return said;
}

// The shipped files, looked up once per run for lookups made without a manager.
std::optional<std::array<std::string, language_slots::kCount>>& ShippedCache() {
    static std::optional<std::array<std::string, language_slots::kCount>> cache;
    return cache;
}

// Each file's lines, split once: every label asks, and a scene has hundreds of labels.
struct SplitFile {
    // Held weakly so the cache does not keep an unloaded asset alive. An expired pointer locks to
    // null, which differs from a loaded file and forces a new split.
    std::weak_ptr<engine::TextAsset> file;  // the loaded file these lines came from
    std::vector<std::string> lines;
};
// LinesOf hands out references into this map, and Lookup holds one while asking for the English
// lines. That works because inserting into a std::map leaves references to its other entries
// valid.
std::map<std::string, SplitFile, std::less<>>& SplitCache() {
    static std::map<std::string, SplitFile, std::less<>> cache;
    return cache;
}

// The shipped files the last check read, to know when they must be checked again.
std::vector<std::weak_ptr<engine::TextAsset>>& CheckedFiles() {
    static std::vector<std::weak_ptr<engine::TextAsset>> files;
    return files;
}

// The callback puts every shared static of this code back to its starting state; clearing Said
// also lets old problems be logged again. A new static cache belongs in this list.
const bool staticsRegistered = engine::AppStatics::Register([] {
    LocalizationManager::instance = nullptr;
    Said().clear();
    ShippedCache().reset();
    SplitCache().clear();
    CheckedFiles().clear();
});

const std::vector<std::string>& LinesOf(const std::string& path,
                                        const std::shared_ptr<engine::TextAsset>& file) {
    static const std::vector<std::string> kNone;
    // A null file gets the shared empty list and leaves no entry in the cache, so the path is
    // split normally once it loads.
    if (!file) return kNone;
    SplitFile& entry = SplitCache()[path];
    // A reloaded or replaced file is a new asset: split it again.
    if (entry.file.lock() != file) {
        entry.file = file;
        entry.lines = language_file::SplitLines(file->text);
    }
    return entry.lines;
}

void SayOnce(const std::string& message) {
    // insert() reports true only for a message not yet in the set, and only then is it logged.
    if (Said().insert(message).second) engine::Log::Error(kModule, "{}", message);
}

std::shared_ptr<engine::TextAsset> Read(const std::string& path) {
    if (path.empty()) return nullptr;
    // A load that throws ResourceError is logged and turned into null, so callers handle it
    // exactly like an absent file.
    try {
        return engine::Resources::TryLoad<engine::TextAsset>(path);
    } catch (const engine::ResourceError& e) {
        SayOnce(e.what());
        return nullptr;
    }
}

const std::array<std::string, language_slots::kCount>& Shipped() {
    // Filled on the first request and then kept until the statics are reset, so files added in
    // between are not noticed here.
    if (!ShippedCache()) ShippedCache() = LocalizationManager::ShippedTexts();
    return *ShippedCache();
}

}  // namespace

void LocalizationManager::Awake() {
    instance = this;
    // A damaged file shows English lines; the log says why, once per run. Every scene
    // has a manager, so the files are checked again only when one of them was reloaded.
    std::vector<std::shared_ptr<engine::TextAsset>> files;
    for (const std::string& language : language_file::ShippedLanguages())
        files.push_back(Read(language_file::ResourcePath(language)));
    std::vector<std::weak_ptr<engine::TextAsset>>& checked = CheckedFiles();
    // Same means equal count and, pair by pair, the very same loaded asset. A null entry never
    // counts as same, so while English fails to load the check runs again on each Awake, with
    // SayOnce keeping the log short.
    const bool same =
        checked.size() == files.size() &&
        std::equal(files.begin(), files.end(), checked.begin(),
                   [](const auto& now, const auto& then) { return now && now == then.lock(); });
    if (same) return;
    checked.assign(files.begin(), files.end());
    for (const std::string& problem : language_file::CheckShipped()) SayOnce(problem);
}

void LocalizationManager::OnDestroy() {
    // A newer manager may already have taken over the pointer; only the current holder may clear
    // it.
    if (instance == this) instance = nullptr;
}

std::string LocalizationManager::CurrentLanguage() {
    std::string chosen = PlayerPreferences::Language();
    // An empty preference means no choice was made, and the device's language is used.
    return chosen.empty() ? engine::Device::language() : chosen;
}

int LocalizationManager::CurrentSlot() const {
    // The china flag wins over both the player's choice and the device. SlotOf gives English for a
    // name it does not know, so the result is always a valid slot.
    return china ? language_slots::kChinese : language_slots::SlotOf(CurrentLanguage());
}

std::array<std::string, language_slots::kCount> LocalizationManager::ShippedTexts() {
    std::array<std::string, language_slots::kCount> texts;
    for (int slot = 0; slot < language_slots::kCount; ++slot) {
        std::string_view language = language_slots::LanguageOf(slot);
        if (language.empty()) continue;
        std::string path = language_file::ResourcePath(language);
        // A slot whose file does not load keeps its empty string, which Lookup takes as the sign
        // to use English.
        if (Read(path)) texts[static_cast<size_t>(slot)] = std::move(path);
    }
    return texts;
}

// `slot` indexes the array unchecked, so it must lie in 0..kCount - 1, as SlotOf guarantees.
// `keep`, when given, receives the lines of the file that was read, and `shape` set to false
// returns an Arabic line as it stands in the file.
std::string LocalizationManager::Lookup(
    const std::array<std::string, language_slots::kCount>& texts, int slot, int line,
    std::vector<std::string>* keep, bool shape) {
    // With no English path in the array the standard one is used, so there is always a path to
    // fall back to.
    const std::string& english = texts[language_slots::kEnglish].empty()
                                     ? language_file::ResourcePath("English")
                                     : texts[language_slots::kEnglish];
    std::string path = texts[static_cast<size_t>(slot)];
    if (path.empty()) {
        SayOnce(fmt::format("no language file for {}; the English lines are shown",
                            language_slots::LanguageOf(slot)));
        path = english;
    }
    std::shared_ptr<engine::TextAsset> file = Read(path);
    if (!file) {
        SayOnce("language file '" + path + "' is missing; the English lines are shown");
        // Making path equal to English also tells the code below that no further fallback is left.
        path = english;
        file = Read(path);
    }
    // If English could not be read either, this is the empty list and the request ends in the last
    // branch, with an empty text.
    const std::vector<std::string>& lines = LinesOf(path, file);
    std::string text;
    if (line >= 0 && static_cast<size_t>(line) < lines.size()) {
        text = lines[static_cast<size_t>(line)];
    } else if (path != english) {
        // A translation shorter than English shows the English line rather than nothing.
        const std::vector<std::string>& englishLines = LinesOf(english, Read(english));
        if (line >= 0 && static_cast<size_t>(line) < englishLines.size())
            text = englishLines[static_cast<size_t>(line)];
        // Said even when English lacks the line too; the text then stays empty.
        SayOnce(fmt::format("'{}' has no line {}; the English line is shown", path, line));
    } else {
        SayOnce(fmt::format("line {} is past the end of '{}' ({} lines); it shows no text", line,
                            path, lines.size()));
    }
    // The lines are compared first so that a run of labels in one language does not copy the whole
    // file each time.
    if (keep && *keep != lines) *keep = lines;
    // Shaping follows the slot and not the file the text came from, so an English fallback line in
    // the Arabic slot goes through Shape as well.
    return shape && slot == language_slots::kArabic ? arabic_shaper::Shape(text) : text;
}

std::string LocalizationManager::LocalText(int line) {
    return Lookup(languageTexts, CurrentSlot(), line, &stringArray);
}

std::string LocalizationManager::Line(int line) {
    if (instance) return instance->LocalText(line);
    // With no instance there is no china flag to ask and no stringArray to fill.
    return Lookup(Shipped(), language_slots::SlotOf(CurrentLanguage()), line, nullptr);
}

std::string LocalizationManager::Line(int line, std::string_view value) {
    // The number goes in before the shaping, so an Arabic line is ordered with it.
    std::string text = Unshaped(line);
    // Only the first placeholder is replaced: "LEVEL {0}" with "7" becomes "LEVEL 7". A line
    // without one comes back without the value.
    const size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return Displayed(text);
}

int LocalizationManager::SlotNow() {
    return instance ? instance->CurrentSlot() : language_slots::SlotOf(CurrentLanguage());
}

std::string LocalizationManager::Unshaped(int line) {
    // Passes no `keep`, so fetching parts of a composed text leaves the instance's stringArray as
    // it was.
    if (instance) return Lookup(instance->languageTexts, SlotNow(), line, nullptr, false);
    return Lookup(Shipped(), SlotNow(), line, nullptr, false);
}

std::string LocalizationManager::Displayed(std::string_view text) {
    if (SlotNow() == language_slots::kArabic) return arabic_shaper::Shape(text);
    return std::string(text);
}

// Swaps fonts for Arabic only, in one pass over the current world; a label created after this pass
// does not get the font from here.
void LocalizationManager::Start() {
    if (language_slots::SlotOf(CurrentLanguage()) != language_slots::kArabic) return;
    const engine::World* world = engine::World::current();
    if (!world) return;
    for (engine::GameObject* root : world->roots())
        for (engine::Text* label : root->GetComponentsInChildren<engine::Text>(true))
            if (!label->CompareTag(kMoneyTag)) label->font = localizationFont;
}
