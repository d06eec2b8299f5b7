/*
 * Backs the debug panel's entries with actions on the level manager, the game manager and the ad
 * facade. OnStartup creates the single container and registers it; Entries then describes each
 * control to the panel as callbacks into this object. Most actions leave a static flag or a level
 * number behind and reload the scene, which picks it up while being built. Edits to the level
 * number and the colours are also announced to the PropertyChanged subscribers.
 */
#include "presentation/debug/debug_options.h"

#include <cctype>
#include <memory>
#include <utility>

#include "core/game_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "race/level_manager.h"
#include "services/ad_manager.h"

DebugOptions* DebugOptions::Current = nullptr;
bool DebugOptions::OpenAllCarFlag = false;

namespace {

// Owns the container that Current points to. The function-local static is built on first use, so
// the order of static initialisation does not matter.
std::unique_ptr<DebugOptions>& Owned() {
    static std::unique_ptr<DebugOptions> owned;
    return owned;
}

const bool staticsRegistered = engine::AppStatics::Register([] {
    // Current is cleared before its owner lets go of the object, so it never points at a destroyed
    // container.
    DebugOptions::Current = nullptr;
    DebugOptions::OpenAllCarFlag = false;
    Owned().reset();
});

bool IsHexColour(std::string_view text) {
    if (text.size() != 6) return false;
    // The cast matters: isxdigit is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

void DebugOptions::OnStartup() {
    Owned() = std::make_unique<DebugOptions>();
    Current = Owned().get();
    engine::DebugPanelService::SetOptionsContainer(Current);
}

void DebugOptions::Raise(std::string_view property) {
    // An empty std::function would throw when called, hence the check. A subscriber must not add
    // or remove subscribers from inside its call, since that would invalidate this loop.
    for (const auto& subscriber : PropertyChanged)
        if (subscriber) subscriber(property);
}

void DebugOptions::Reload() {
    if (engine::World* world = engine::World::current()) world->ReloadScene();
}

void DebugOptions::SetLevelStatus(int level) {
    // Setting the same number again is not announced. A new one is only stored, and the level
    // changes when Go is pressed.
    if (level == _levelnumber) return;
    _levelnumber = level;
    Raise("LevelStatus");
}

void DebugOptions::SetColour(std::string& field, std::string text, std::string_view property) {
    if (text == field) return;
    field = std::move(text);
    Raise(property);
    // Text of another length is stored and announced but goes no further, so typing is not
    // interrupted: "ff88" just waits, while "ff8800" recolours the level and reloads.
    if (field.size() != 6) return;
    if (!IsHexColour(field)) {
        // Six characters that are not a colour would paint the level with garbage.
        engine::Log::Warning("DEBUG",
                             "{} '{}' is not six hexadecimal digits; the level keeps "
                             "its colours",
                             property, field);
        return;
    }
    // All three colours are handed over whichever field was edited, and the flag is set before the
    // reload so that the new scene finds it.
    LevelManager::debugSkyColor1 = color1Hex_;
    LevelManager::debugSkyColor2 = color2Hex_;
    LevelManager::debugFogColor = fogColorHex_;
    LevelManager::colorChanger = true;
    Reload();
}

void DebugOptions::SetColor1Hex(std::string text) {
    SetColour(color1Hex_, std::move(text), "Color1Hex");
}
void DebugOptions::SetColor2Hex(std::string text) {
    SetColour(color2Hex_, std::move(text), "Color2Hex");
}
void DebugOptions::SetFogColorHex(std::string text) {
    SetColour(fogColorHex_, std::move(text), "FogColorHex");
}

void DebugOptions::Go() {
    // The range is checked here rather than in the setter, so the field may hold 0 while a number
    // is being entered.
    if (_levelnumber < 1) {
        engine::Log::Warning("DEBUG", "level {} does not exist; levels start at 1", _levelnumber);
        return;
    }
    GameManager::SetLevel(_levelnumber);
    Reload();
}

void DebugOptions::On() {
    GameManager::SetNoAdsPurchased(1);
}

void DebugOptions::OpenAllCar() {
    OpenAllCarFlag = true;
    Reload();
}

void DebugOptions::Hide() {
    AdManager* ads = AdManager::Instance;
    // A scene without an ad facade has no banner to hide. No reload follows, so the change is made
    // on the running scene.
    if (!ads) return;
    ads->ShowHideBanner(false, false);
    ads->bannerActive = false;
    if (ads->BannerArea) ads->BannerArea->SetActive(false);
}

void DebugOptions::Player() {
    LevelManager::specialbuildcartransform = true;
    Reload();
}

void DebugOptions::Enemy() {
    LevelManager::specialbuildenemytransform = true;
    Reload();
}

void DebugOptions::EmptyTheUI() {
    LevelManager::emptyGearArea = true;
    Reload();
}

// The callbacks capture this object's address, so the entries must not be used after the container
// is destroyed.
std::vector<engine::DebugEntry> DebugOptions::Entries() {
    using Kind = engine::DebugEntry::Kind;
    auto action = [this](const char* name, void (DebugOptions::*op)()) {
        engine::DebugEntry e;
        e.name = name;
        e.kind = Kind::Action;
        // The member pointer is captured by value, because the press comes long after this helper
        // has returned.
        e.press = [this, op] { (this->*op)(); };
        return e;
    };
    // Pairs a getter with its setter, so an edit in the panel goes through SetColour with its
    // checks instead of writing the field directly.
    auto colour = [this](const char* name, const std::string& (DebugOptions::*get)() const,
                         void (DebugOptions::*set)(std::string)) {
        engine::DebugEntry e;
        e.name = name;
        e.kind = Kind::Text;
        e.text = [this, get] { return (this->*get)(); };
        e.setText = [this, set](std::string t) { (this->*set)(std::move(t)); };
        return e;
    };
    engine::DebugEntry level;
    level.name = "LevelStatus";
    level.kind = Kind::Number;
    level.number = [this] { return LevelStatus(); };
    level.setNumber = [this](int v) { SetLevelStatus(v); };
    return {level,
            action("Go", &DebugOptions::Go),
            action("On", &DebugOptions::On),
            action("OpenAllCar", &DebugOptions::OpenAllCar),
            colour("Color1Hex", &DebugOptions::Color1Hex, &DebugOptions::SetColor1Hex),
            colour("Color2Hex", &DebugOptions::Color2Hex, &DebugOptions::SetColor2Hex),
            colour("FogColorHex", &DebugOptions::FogColorHex, &DebugOptions::SetFogColorHex),
            action("Hide", &DebugOptions::Hide),
            action("Player", &DebugOptions::Player),
            action("Enemy", &DebugOptions::Enemy),
            action("EmptyTheUI", &DebugOptions::EmptyTheUI)};
}
