/*
 * Keeps the player's values in the profile store under fixed text keys, with static fields that
 * mirror what the setters wrote. Reads go to the store and not to the mirrors, with one exception:
 * the selected car's nitro may wait in unsavedNitro, and while it does, that value wins over the
 * stored one. Per-car values append the stored car index to their key, so changing the selected
 * car changes which entry a getter reads. The component fills in missing keys when it awakes, and
 * ResetStatics returns the in-memory side to its start state without touching the store.
 */
#include "core/game_manager.h"

#include <ctime>

#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/store/profile_store.h"
#include "publisher/device_clock.h"

using engine::Store;

GameManager* GameManager::instance = nullptr;
int GameManager::selectedCarIndex = 0;
int GameManager::selectedCountryIndex = 0;
int GameManager::selectedCategoryPage = 0;
int GameManager::chrsimasTrailActive = 0;
int GameManager::selectedRoadIndex = 0;
int GameManager::myCarIndex = 0;
int GameManager::level = 0, GameManager::dragLevel = 0, GameManager::bonusLevel = 0,
    GameManager::onTheRunLevel = 0, GameManager::eventLevel = 0, GameManager::failCount = 0,
    GameManager::levelStatus = 0, GameManager::tryAgainBoost = 0, GameManager::tutorial = 0,
    GameManager::totalCoin = 0;
int GameManager::accelerationUpgrade = 0, GameManager::brakeUpgrade = 0,
    GameManager::coolerUpgrade = 0, GameManager::engineUpgrade = 0,
    GameManager::speedOfGearUpgrade = 0, GameManager::nitroUpgrade = 0,
    GameManager::transmissionUpgrade = 0;
float GameManager::nitroPercentage = 0.0f, GameManager::lastIntersititalShowTime = 0.0f;
// At most one value waits here, together with its full key, so it still belongs to the right car
// after the selection changes.
std::optional<std::pair<std::string, float>> GameManager::unsavedNitro;
int GameManager::chestKey = 0, GameManager::chestKeyinUI = 0, GameManager::chestPrizeKey = 0,
    GameManager::openAllChest = 0;
int GameManager::noAdsPurchased = 0, GameManager::bundlePurchased = 0,
    GameManager::eventTicketPurchased = 0, GameManager::inEvent = 0, GameManager::sessionStart = 0,
    GameManager::lastIntersititalShowLevel = 0;
int GameManager::soundLevel = 0, GameManager::vibration = 0;
std::string GameManager::username, GameManager::lastLogin;
int GameManager::tryThisCar = 0, GameManager::uniq[10] = {};
int GameManager::joystick = 0, GameManager::driveMode = 0, GameManager::randomLevel = 0,
    GameManager::oilUpgrade = 0, GameManager::offlineEarningUpgrade = 0,
    GameManager::newCarReady = 0, GameManager::nitroUsageCount = 0,
    GameManager::isChestKeyGained = 0, GameManager::offlineOrCooler = 0;

namespace {
// An application restart starts without the in-memory selections (a country
// chosen in the last run is not the first race's environment).
const bool staticsRegistered = engine::AppStatics::Register([] { GameManager::ResetStatics(); });
}  // namespace

// ---- store access ------------------------------------------------------------------

// A property with an "if absent" value returns it for a missing key; one
// lookup answers both the has-key question and the value.
int GameManager::ReadInt(std::string_view key, int absent) {
    return Store::GetInt(key, absent);
}
float GameManager::ReadFloat(std::string_view key, float absent) {
    return Store::GetFloat(key, absent);
}
std::string GameManager::ReadString(std::string_view key, std::string_view absent) {
    return Store::GetString(key, absent);
}
void GameManager::WriteInt(std::string_view key, int value) {
    Store::SetInt(key, value);
}
void GameManager::WriteFloat(std::string_view key, float value) {
    Store::SetFloat(key, value);
}
void GameManager::WriteString(std::string_view key, std::string_view value) {
    Store::SetString(key, value);
}

// Answers from the waiting value only if its key is the selected car's. With car 2 waiting and car
// 5 now selected, the keys differ and car 5's stored value is read, or 0 if it has none.
float GameManager::NitroPercentage() {
    std::string key = CarKey("nitroPercentage");
    if (unsavedNitro && unsavedNitro->first == key) return unsavedNitro->second;
    return ReadFloat(key, 0.0f);
}

void GameManager::SetNitroPercentage(float v) {
    std::string key = CarKey("nitroPercentage");
    // A value waiting for another car is written out first, since the reset below would lose it.
    if (unsavedNitro && unsavedNitro->first != key) SaveNitroPercentage();
    // For the same car the waiting value is dropped, or the getter would go on returning it
    // instead of `v`.
    unsavedNitro.reset();
    nitroPercentage = v;
    WriteFloat(key, v);
}

void GameManager::SetNitroPercentageUnsaved(float v) {
    std::string key = CarKey("nitroPercentage");
    // There is one slot, so another car's value must reach the store before it is overwritten.
    if (unsavedNitro && unsavedNitro->first != key) SaveNitroPercentage();
    nitroPercentage = v;
    unsavedNitro.emplace(std::move(key), v);
}

void GameManager::SaveNitroPercentage() {
    if (!unsavedNitro) return;
    // Uses the key kept with the value, not CarKey(), so the write reaches the car the value was
    // set for even if another is selected now.
    auto [key, v] = std::move(*unsavedNitro);
    unsavedNitro.reset();
    WriteFloat(key, v);
}

std::string GameManager::CarKey(std::string_view literal) {
    std::string key(literal);
    // Reads the stored index, not the static copy, which is 0 after a restart. Car 3 gives
    // "nitroPercentage3"; with no selection stored, the suffix is 0.
    key += std::to_string(Store::GetInt("selectedCarIndex", 0));
    return key;
}

std::string GameManager::DefaultDateTimeText() {
    std::time_t t = std::chrono::system_clock::to_time_t(DeviceClock::Now());
    std::tm tm{};
    localtime_r(&t, &tm);
    // Hours 0 and 12 both show as 12: 00:05:09 gives "12:05:09 AM" and 13:05:09 gives "1:05:09
    // PM".
    int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_year + 1900, hour12, tm.tm_min, tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM");
    return buf;
}

// Does not store the fallback. WriteFirstStartValues does that, and from then on the answer stays
// fixed until it is set again.
std::string GameManager::LastLogin() {
    return Store::HasKey("lastLogin") ? Store::GetString("lastLogin") : DefaultDateTimeText();
}

void GameManager::ResetStatics() {
    instance = nullptr;
    selectedCarIndex = selectedCountryIndex = selectedCategoryPage = chrsimasTrailActive =
        selectedRoadIndex = myCarIndex = 0;
    level = dragLevel = bonusLevel = onTheRunLevel = eventLevel = failCount = levelStatus =
        tryAgainBoost = tutorial = totalCoin = 0;
    accelerationUpgrade = brakeUpgrade = coolerUpgrade = engineUpgrade = speedOfGearUpgrade =
        nitroUpgrade = transmissionUpgrade = 0;
    nitroPercentage = lastIntersititalShowTime = 0.0f;
    // A waiting nitro value is discarded here, not written; to keep it, SaveNitroPercentage must
    // run first.
    unsavedNitro.reset();
    chestKey = chestKeyinUI = chestPrizeKey = openAllChest = 0;
    noAdsPurchased = bundlePurchased = eventTicketPurchased = inEvent = sessionStart =
        lastIntersititalShowLevel = 0;
    soundLevel = vibration = 0;
    username.clear();
    lastLogin.clear();
    tryThisCar = 0;
    for (int& u : uniq) u = 0;
    joystick = driveMode = randomLevel = oilUpgrade = offlineEarningUpgrade = newCarReady =
        nitroUsageCount = isChestKeyGained = offlineOrCooler = 0;
}

// ---- first start -------------------------------------------------------------------

void GameManager::Awake() {
    // A later copy in a reloaded scene removes itself; the values below are
    // written either way, which changes nothing once they exist.
    if (instance && instance != this) {
        engine::Destroy(gameObject());
    } else {
        instance = this;
        engine::DontDestroyOnLoad(gameObject());
    }
    WriteFirstStartValues();
}

void GameManager::OnDestroy() {
    // A duplicate that removes itself must not clear the pointer to the surviving object.
    if (instance == this) instance = nullptr;
}

// Writes only absent keys, apart from the two forced unlocks, so running it again keeps the
// player's progress. Some values here differ from the getters' own fallbacks: soundLevel is stored
// as 1 while SoundLevel() answers 0 for a missing key, so removing a line can change what a getter
// returns.
void GameManager::WriteFirstStartValues() {
    auto intIfAbsent = [](const std::string& key, int value) {
        if (!Store::HasKey(key)) Store::SetInt(key, value);
    };
    for (int i = 0; i <= 32; ++i) intIfAbsent("carLocked_" + std::to_string(i), 0);
    Store::SetInt("carLocked_0", 1);
    for (int i = 0; i <= 7; ++i) intIfAbsent("skyboxLocked_" + std::to_string(i), 0);
    Store::SetInt("skyboxLocked_0", 1);

    intIfAbsent("accelerationUpgrade", 0);
    intIfAbsent("brakeUpgrade", 0);
    intIfAbsent("bundlePurchased", 0);
    intIfAbsent("eventTicketPurchased", 0);
    // Only the selected car gets an entry; the other cars rely on the getter's fallback of 0.
    // selectedCarIndex is not written until further down, but CarKey also falls back to 0, so the
    // key is the same.
    if (std::string key = CarKey("nitroPercentage"); !Store::HasKey(key))
        Store::SetFloat(key, 0.0f);
    intIfAbsent("nitroUsageCount", 0);
    intIfAbsent("noAdsPurchased", 0);
    intIfAbsent("chrsimasTrailActive", 0);
    intIfAbsent("chestKey", 0);
    intIfAbsent("chestPrizeKey", 0);
    intIfAbsent("chestKeyinUI", 0);
    intIfAbsent("openAllChest", 0);
    intIfAbsent("soundLevel", 1);
    intIfAbsent("joystick", 1);
    intIfAbsent("vibration", 1);
    intIfAbsent("driveMode", 0);
    intIfAbsent("level", 1);
    intIfAbsent("draglevel", 1);
    intIfAbsent("bonuslevel", 1);
    intIfAbsent("ontherunlevel", 1);
    // Here too the stored 0 matters: Uniq1() to Uniq9() answer 1 while the key is absent.
    for (int i = 1; i <= 9; ++i) intIfAbsent("uniq" + std::to_string(i), 0);
    intIfAbsent("trythiscar", 0);
    intIfAbsent("failcount", 1);
    intIfAbsent("eventLevel", 1);
    intIfAbsent("inEvent", 0);
    intIfAbsent("lastIntersititalShowLevel", 0);
    if (!Store::HasKey("lastIntersititalShowTime"))
        Store::SetFloat("lastIntersititalShowTime", 0.0f);
    intIfAbsent("newCarReady", 0);
    intIfAbsent("randomLevel", 0);
    intIfAbsent("totalCoin", 0);
    intIfAbsent("isTutorialComplete", 0);
    intIfAbsent(CarKey("engineUpgrade"), 0);
    intIfAbsent(CarKey("speedOfGearUpgrade"), 0);
    intIfAbsent(CarKey("nitroUpgrade"), 0);
    intIfAbsent(CarKey("transmissionUpgrade"), 0);
    intIfAbsent("coolerUpgrade", 0);
    intIfAbsent("oilUpgrade", 0);
    intIfAbsent("offlineEarningUpgrade", 0);
    if (!Store::HasKey("lastLogin")) Store::SetString("lastLogin", DefaultDateTimeText());
    if (!Store::HasKey("username")) Store::SetString("username", "You");
    intIfAbsent("levelStatus", 0);
    intIfAbsent("selectedCategoryPage", 0);
    intIfAbsent("selectedCarIndex", 0);
    intIfAbsent("selectedCountryIndex", 0);
    intIfAbsent("myCarIndex", 0);
    intIfAbsent("tryAgainBoost", 0);
    intIfAbsent("isEverEnteredTheEvent", 0);
    intIfAbsent("isChestKeyGained", 0);
    intIfAbsent("starterBundlePackPurchased", 0);
}

// Any value but 1 counts as not owned, as does an index without a key.
bool GameManager::IsCarOwned(int index) {
    return engine::Store::GetInt("carLocked_" + std::to_string(index), 0) == 1;
}

void GameManager::SetCarOwned(int index) {
    engine::Store::SetInt("carLocked_" + std::to_string(index), 1);
}

bool GameManager::IsSkyboxUnlocked(int index) {
    return engine::Store::GetInt("skyboxLocked_" + std::to_string(index), 0) == 1;
}

void GameManager::SetSkyboxUnlocked(int index) {
    engine::Store::SetInt("skyboxLocked_" + std::to_string(index), 1);
}
