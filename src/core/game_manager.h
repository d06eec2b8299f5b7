#pragma once
// The player's persistent profile as static properties over the profile
// store, one fixed key per value. Getters read the store on every call
// (per-car getters twice: the selected car, then the value); setters write
// through at once. There is no cache and no save step.
//
// The component itself, placed in the game scene, writes the first-start
// value of every absent key on initialisation and survives scene loads.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/component.h"

class GameManager : public engine::Behaviour {
  public:
    static GameManager* instance;

    // In-memory copies set by the setters (never read by the getters); 0 at
    // each start of the application. Three are read directly by other screens.
    static int selectedCarIndex;
    static int selectedCountryIndex;
    static int selectedCategoryPage;
    static int chrsimasTrailActive;
    static int selectedRoadIndex;
    static int myCarIndex;

    // ---- progress and outcome ----
    static int Level() { return ReadInt("level", 1); }
    static void SetLevel(int v) {
        level = v;
        WriteInt("level", v);
    }
    static int DragLevel() { return ReadInt("draglevel", 1); }
    static void SetDragLevel(int v) {
        dragLevel = v;
        WriteInt("draglevel", v);
    }
    static int BonusLevel() { return ReadInt("bonuslevel", 1); }
    static void SetBonusLevel(int v) {
        bonusLevel = v;
        WriteInt("bonuslevel", v);
    }
    static int OnTheRunLevel() { return ReadInt("ontherunlevel", 1); }
    static void SetOnTheRunLevel(int v) {
        onTheRunLevel = v;
        WriteInt("ontherunlevel", v);
    }
    static int EventLevel() { return ReadInt("eventLevel", 1); }
    static void SetEventLevel(int v) {
        eventLevel = v;
        WriteInt("eventLevel", v);
    }
    static int FailCount() { return ReadInt("failcount", 1); }
    static void SetFailCount(int v) {
        failCount = v;
        WriteInt("failcount", v);
    }
    static int LevelStatus() { return ReadInt("levelStatus", 0); }
    static void SetLevelStatus(int v) {
        levelStatus = v;
        WriteInt("levelStatus", v);
    }
    static int TryAgainBoost() { return ReadInt("tryAgainBoost", 0); }
    static void SetTryAgainBoost(int v) {
        tryAgainBoost = v;
        WriteInt("tryAgainBoost", v);
    }
    static int Tutorial() { return ReadInt("isTutorialComplete", 0); }
    static void SetTutorial(int v) {
        tutorial = v;
        WriteInt("isTutorialComplete", v);
    }
    static int TotalCoin() { return ReadInt("totalCoin", 0); }
    static void SetTotalCoin(int v) {
        totalCoin = v;
        WriteInt("totalCoin", v);
    }

    // ---- upgrades (per car: the key ends in the stored selected car's index) ----
    static int AccelerationUpgrade() { return ReadInt("accelerationUpgrade", 0); }
    static void SetAccelerationUpgrade(int v) {
        accelerationUpgrade = v;
        WriteInt("accelerationUpgrade", v);
    }
    static int BrakeUpgrade() { return ReadInt("brakeUpgrade", 0); }
    static void SetBrakeUpgrade(int v) {
        brakeUpgrade = v;
        WriteInt("brakeUpgrade", v);
    }
    static int CoolerUpgrade() { return ReadInt("coolerUpgrade", 0); }
    static void SetCoolerUpgrade(int v) {
        coolerUpgrade = v;
        WriteInt("coolerUpgrade", v);
    }
    static int EngineUpgrade() { return ReadInt(CarKey("engineUpgrade"), 0); }
    static void SetEngineUpgrade(int v) {
        engineUpgrade = v;
        WriteInt(CarKey("engineUpgrade"), v);
    }
    static int SpeedOfGearUpgrade() { return ReadInt(CarKey("speedOfGearUpgrade"), 0); }
    static void SetSpeedOfGearUpgrade(int v) {
        speedOfGearUpgrade = v;
        WriteInt(CarKey("speedOfGearUpgrade"), v);
    }
    static int NitroUpgrade() { return ReadInt(CarKey("nitroUpgrade"), 0); }
    static void SetNitroUpgrade(int v) {
        nitroUpgrade = v;
        WriteInt(CarKey("nitroUpgrade"), v);
    }
    static int TransmissionUpgrade() { return ReadInt(CarKey("transmissionUpgrade"), 0); }
    static void SetTransmissionUpgrade(int v) {
        transmissionUpgrade = v;
        WriteInt(CarKey("transmissionUpgrade"), v);
    }
    // Seconds of nitro left in the selected car's tank (a refill not yet saved included).
    static float NitroPercentage();
    static void SetNitroPercentage(float v);
    // The menu's refill countdown moves the content every second: that is kept
    // here and saved by SaveNitroPercentage() when the menu is left (race start,
    // scene change, pause, quit) or the tank is full, so an idle start screen
    // writes nothing to disk. A crash loses at most that menu time of refill.
    static void SetNitroPercentageUnsaved(float v);
    static void SaveNitroPercentage();

    // ---- chests and keys ----
    static int ChestKey() { return ReadInt("chestKey", 0); }
    static void SetChestKey(int v) {
        chestKey = v;
        WriteInt("chestKey", v);
    }
    static int ChestKeyinUI() { return ReadInt("chestKeyinUI", 0); }
    static void SetChestKeyinUI(int v) {
        chestKeyinUI = v;
        WriteInt("chestKeyinUI", v);
    }
    static int ChestPrizeKey() { return ReadInt("chestPrizeKey", 0); }
    static void SetChestPrizeKey(int v) {
        chestPrizeKey = v;
        WriteInt("chestPrizeKey", v);
    }
    static int OpenAllChest() { return ReadInt("openAllChest", 0); }
    static void SetOpenAllChest(int v) {
        openAllChest = v;
        WriteInt("openAllChest", v);
    }

    // ---- purchases, events and advertising ----
    static int NoAdsPurchased() { return ReadInt("noAdsPurchased", 0); }
    static void SetNoAdsPurchased(int v) {
        noAdsPurchased = v;
        WriteInt("noAdsPurchased", v);
    }
    static int BundlePurchased() { return ReadInt("bundlePurchased", 0); }
    static void SetBundlePurchased(int v) {
        bundlePurchased = v;
        WriteInt("bundlePurchased", v);
    }
    static int EventTicketPurchased() { return ReadInt("eventTicketPurchased", 0); }
    static void SetEventTicketPurchased(int v) {
        eventTicketPurchased = v;
        WriteInt("eventTicketPurchased", v);
    }
    static int InEvent() { return ReadInt("inEvent", 0); }
    static void SetInEvent(int v) {
        inEvent = v;
        WriteInt("inEvent", v);
    }
    static int SessionStart() { return ReadInt("sessionStart", 1); }
    static void SetSessionStart(int v) {
        sessionStart = v;
        WriteInt("sessionStart", v);
    }
    static int LastIntersititalShowLevel() { return ReadInt("lastIntersititalShowLevel", 1); }
    static void SetLastIntersititalShowLevel(int v) {
        lastIntersititalShowLevel = v;
        WriteInt("lastIntersititalShowLevel", v);
    }
    // Seconds of real time since the application started.
    static float LastIntersititalShowTime() { return ReadFloat("lastIntersititalShowTime", 0.0f); }
    static void SetLastIntersititalShowTime(float v) {
        lastIntersititalShowTime = v;
        WriteFloat("lastIntersititalShowTime", v);
    }

    // ---- settings and selection ----
    static int SoundLevel() { return ReadInt("soundLevel", 0); }
    static void SetSoundLevel(int v) {
        soundLevel = v;
        WriteInt("soundLevel", v);
    }
    static int Vibration() { return ReadInt("vibration", 1); }
    static void SetVibration(int v) {
        vibration = v;
        WriteInt("vibration", v);
    }
    static std::string Username() { return ReadString("username", "You"); }
    static void SetUsername(std::string_view v) {
        username = v;
        WriteString("username", v);
    }
    static int SelectedCarIndex() { return ReadInt("selectedCarIndex", 0); }
    static void SetSelectedCarIndex(int v) {
        selectedCarIndex = v;
        WriteInt("selectedCarIndex", v);
    }
    static int SelectedCountryIndex() { return ReadInt("selectedCountryIndex", 0); }
    static void SetSelectedCountryIndex(int v) {
        selectedCountryIndex = v;
        WriteInt("selectedCountryIndex", v);
    }
    static int SelectedCategoryPage() { return ReadInt("selectedCategoryPage", 0); }
    static void SetSelectedCategoryPage(int v) {
        selectedCategoryPage = v;
        WriteInt("selectedCategoryPage", v);
    }
    static int ChrsimasTrailActive() { return ReadInt("chrsimasTrailActive", 0); }
    static void SetChrsimasTrailActive(int v) {
        chrsimasTrailActive = v;
        WriteInt("chrsimasTrailActive", v);
    }
    // Ownership of car `index`: the flag "carLocked_<index>", 1 = owned. Every screen that
    // grants or checks a car goes through these two, so the key is spelled once.
    static bool IsCarOwned(int index);
    static void SetCarOwned(int index);
    // Unlock flag "skyboxLocked_<index>" of environment `index`, 1 = unlocked.
    static bool IsSkyboxUnlocked(int index);
    static void SetSkyboxUnlocked(int index);
    static int MyCarIndex() { return ReadInt("myCarIndex", 0); }
    static void SetMyCarIndex(int v) {
        myCarIndex = v;
        WriteInt("myCarIndex", v);
    }

    // ---- car offers ----
    static int TryThisCar() { return ReadInt("trythiscar", 1); }
    static void SetTryThisCar(int v) {
        tryThisCar = v;
        WriteInt("trythiscar", v);
    }
    static int Uniq1() { return ReadInt("uniq1", 1); }
    static void SetUniq1(int v) {
        uniq[1] = v;
        WriteInt("uniq1", v);
    }
    static int Uniq2() { return ReadInt("uniq2", 1); }
    static void SetUniq2(int v) {
        uniq[2] = v;
        WriteInt("uniq2", v);
    }
    static int Uniq3() { return ReadInt("uniq3", 1); }
    static void SetUniq3(int v) {
        uniq[3] = v;
        WriteInt("uniq3", v);
    }
    static int Uniq4() { return ReadInt("uniq4", 1); }
    static void SetUniq4(int v) {
        uniq[4] = v;
        WriteInt("uniq4", v);
    }
    static int Uniq5() { return ReadInt("uniq5", 1); }
    static void SetUniq5(int v) {
        uniq[5] = v;
        WriteInt("uniq5", v);
    }
    static int Uniq6() { return ReadInt("uniq6", 1); }
    static void SetUniq6(int v) {
        uniq[6] = v;
        WriteInt("uniq6", v);
    }
    static int Uniq7() { return ReadInt("uniq7", 1); }
    static void SetUniq7(int v) {
        uniq[7] = v;
        WriteInt("uniq7", v);
    }
    static int Uniq8() { return ReadInt("uniq8", 1); }
    static void SetUniq8(int v) {
        uniq[8] = v;
        WriteInt("uniq8", v);
    }
    static int Uniq9() { return ReadInt("uniq9", 1); }
    static void SetUniq9(int v) {
        uniq[9] = v;
        WriteInt("uniq9", v);
    }

    // ---- reserved: kept in the profile, used by no screen ----
    static int Joystick() { return ReadInt("joystick", 0); }
    static void SetJoystick(int v) {
        joystick = v;
        WriteInt("joystick", v);
    }
    static int DriveMode() { return ReadInt("driveMode", 0); }
    static void SetDriveMode(int v) {
        driveMode = v;
        WriteInt("driveMode", v);
    }
    static int RandomLevel() { return ReadInt("randomLevel", 0); }
    static void SetRandomLevel(int v) {
        randomLevel = v;
        WriteInt("randomLevel", v);
    }
    static int OilUpgrade() { return ReadInt("oilUpgrade", 0); }
    static void SetOilUpgrade(int v) {
        oilUpgrade = v;
        WriteInt("oilUpgrade", v);
    }
    static int OfflineEarningUpgrade() { return ReadInt("offlineEarningUpgrade", 0); }
    static void SetOfflineEarningUpgrade(int v) {
        offlineEarningUpgrade = v;
        WriteInt("offlineEarningUpgrade", v);
    }
    static int NewCarReady() { return ReadInt("newCarReady", 1); }
    static void SetNewCarReady(int v) {
        newCarReady = v;
        WriteInt("newCarReady", v);
    }
    static int NitroUsageCount() { return ReadInt("nitroUsageCount", 0); }
    static void SetNitroUsageCount(int v) {
        nitroUsageCount = v;
        WriteInt("nitroUsageCount", v);
    }
    static int IsChestKeyGained() { return ReadInt("isChestKeyGained", 0); }
    static void SetIsChestKeyGained(int v) {
        isChestKeyGained = v;
        WriteInt("isChestKeyGained", v);
    }
    // The first start's date and time in the default text form ("3/1/2021 12:00:00 PM");
    // when absent, the current one.
    static std::string LastLogin();
    static void SetLastLogin(std::string_view v) {
        lastLogin = v;
        WriteString("lastLogin", v);
    }
    static int OfflineOrCooler() { return ReadInt("offlineOrCooler", 0); }
    static void SetOfflineOrCooler(int v) {
        offlineOrCooler = v;
        WriteInt("offlineOrCooler", v);
    }
    static int SelecrtedRoadIndex() { return ReadInt("selectedRoadIndex", 0); }
    static void SetSelecrtedRoadIndex(int v) {
        selectedRoadIndex = v;
        WriteInt("selectedRoadIndex", v);
    }

    // The key of a per-car property for the car selected in the store now.
    static std::string CarKey(std::string_view literal);
    // Zeroes the in-memory copies and forgets the instance (an application restart).
    static void ResetStatics();
    // The default date-time text form used for "lastLogin".
    static std::string DefaultDateTimeText();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void WriteFirstStartValues();

    static int ReadInt(std::string_view key, int absent);
    static float ReadFloat(std::string_view key, float absent);
    static std::string ReadString(std::string_view key, std::string_view absent);
    static void WriteInt(std::string_view key, int value);
    static void WriteFloat(std::string_view key, float value);
    static void WriteString(std::string_view key, std::string_view value);

    static int level, dragLevel, bonusLevel, onTheRunLevel, eventLevel, failCount, levelStatus,
        tryAgainBoost, tutorial, totalCoin;
    static int accelerationUpgrade, brakeUpgrade, coolerUpgrade, engineUpgrade, speedOfGearUpgrade,
        nitroUpgrade, transmissionUpgrade;
    static float nitroPercentage, lastIntersititalShowTime;
    static std::optional<std::pair<std::string, float>> unsavedNitro;  // key, content
    static int chestKey, chestKeyinUI, chestPrizeKey, openAllChest;
    static int noAdsPurchased, bundlePurchased, eventTicketPurchased, inEvent, sessionStart,
        lastIntersititalShowLevel;
    static int soundLevel, vibration;
    static std::string username, lastLogin;
    static int tryThisCar, uniq[10];
    static int joystick, driveMode, randomLevel, oilUpgrade, offlineEarningUpgrade, newCarReady,
        nitroUsageCount, isChestKeyGained, offlineOrCooler;
};
