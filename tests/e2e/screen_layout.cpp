// Every screen of the race scene, the side modes' offers and the event scene,
// as a player reaches it, measured at a tall phone's 540x1170, an 800x600
// window, a 1920x1080 landscape window and a large phone's 1080x2340, in
// every language the game ships a file for (English alone while there are
// none): each shown label
// must fit its rectangle, no label may be covered by or run over a picture,
// no two controls may overlap, nothing may be cut off by the screen's edge
// or lie under the banner's strip. The check is the game's own `layout`
// command, which measures with the renderer's text layout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game_process.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// How a player gets to one screen, from a fresh start of the application.
struct Screen {
    const char* name;
    std::vector<json> commands;
};

// A remote document with no values, written once per run.
std::string EmptyRemote() {
    static const std::string file = [] {
        const fs::path f = fs::temp_directory_path() /
                           ("revline-layout-remote-" + std::to_string(getpid()) + ".json");
        std::ofstream(f) << "{}";
        return f.string();
    }();
    return file;
}

std::vector<json> Start(int level, json remote = json::object()) {
    std::vector<json> c;
    if (!remote.empty()) c.push_back({{"cmd", "remote"}, {"values", remote}});
    c.push_back({{"cmd", "setProfile"}, {"key", "level"}, {"type", "int"}, {"value", level}});
    // The try-this-car popup of level 4 is behind this profile: these are the screens under it.
    c.push_back({{"cmd", "setProfile"}, {"key", "trythiscar"}, {"type", "int"}, {"value", 2}});
    c.push_back({{"cmd", "restart"}});
    c.push_back({{"cmd", "step"}, {"frames", 3}});
    return c;
}

std::vector<json> Then(std::vector<json> a, const std::vector<json>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const json kTapStart = {{"cmd", "tap"}, {"handler", "PlayArea.LevelStarter"}};
// Inside the shipped event's window: the event popup opens by itself, the scene can be joined.
const json kEventClock = {{"cmd", "clock"}, {"set", "2021-03-25T09:30:00"}};
const json kRunning = {{"cmd", "waitFor"}, {"state", "Normal"}, {"timeout", 8}};

json Wait(double s) {
    return {{"cmd", "wait"}, {"seconds", s}};
}
json Shift(int gear) {
    return {{"cmd", "shift"}, {"gear", gear}};
}

std::vector<Screen> Screens() {
    const json noChase = {{"ontherun_open_level_two", false}};
    std::vector<json> win = {
        Shift(1),
        Wait(1.5),
        Shift(2),
        Wait(1.6),
        Shift(3),
        Wait(1.6),
        Shift(4),
        Wait(1.6),
        Shift(5),
        {{"cmd", "waitFor"}, {"state", "Victory"}, {"timeout", 40}},
        {{"cmd", "waitFor"}, {"path", "Canvas/CompletePanel/NextButton"}, {"timeout", 30}},
        Wait(1.0)};
    return {
        {"start screen", Then(Start(3), {Wait(0.3)})},
        {"upgrade tiles", Then(Start(7), {Wait(0.5)})},
        {"start screen with every offer",
         Then(Start(4, {{"removeAdsActive", true},
                        {"removeAdsOfferPanelStartLevel", 2},
                        {"bundlePacksActive", true},
                        {"bundlePackOfferPanelStartLevel", 2},
                        {"Adfree_active", true}}),
              {Wait(0.5), {{"cmd", "ui"}, {"path", "Canvas/PlayArea/BundleButton"}}})},
        {"countdown", Then(Start(3), {kTapStart, Wait(0.3)})},
        {"gear level", Then(Start(3), {kTapStart, kRunning, Shift(1), Wait(1.0)})},
        {"pedal level", Then(Start(2, {{"gasBreakSystemActive", true}}),
                             {kTapStart,
                              kRunning,
                              {{"cmd", "down"}, {"handler", "PedalInputPanel.GasButtonDown"}},
                              Wait(2.0)})},
        {"wheel level",
         Then(Start(2, {{"wheelTransformSystem", true}, {"gasBreakSystemActive", true}}),
              {kTapStart, kRunning, Wait(1.0)})},
        {"victory", Then(Start(3), Then({kTapStart, kRunning}, win))},
        {"defeat",
         Then(Start(2, noChase),
              {kTapStart,
               kRunning,
               Shift(1),
               Wait(1.5),
               Shift(2),
               {{"cmd", "waitFor"}, {"state", "Failed"}, {"timeout", 60}},
               {{"cmd", "waitFor"}, {"path", "Canvas/CompletePanel/RetryButtons"}, {"timeout", 5}},
               Wait(0.5)})},
        {"engine explosion",
         Then(Start(3), {kTapStart,
                         kRunning,
                         Shift(1),
                         {{"cmd", "waitFor"}, {"state", "Pause"}, {"timeout", 30}},
                         Wait(5.5)})},
        {"ad-free zone popup",
         Then(Start(4, {{"Adfree_active", true}}),
              {{{"cmd", "tap"}, {"handler", "NoAdsZone.TapAdFreeZoneButton"}}, Wait(1.2)})},
        {"store dialog",
         Then(Start(4, {{"removeAdsActive", true}, {"removeAdsOfferPanelStartLevel", 2}}),
              {{{"cmd", "tap"}, {"handler", "StoreOfferButtons.RemoveAdsButtonHandleEvent"}},
               Wait(0.2)})},
        {"drag offer", Then(Start(9, {{"new_drag_mode_on", true}}), {Wait(1.5)})},
        {"drag map", Then(Start(8), {{{"cmd", "tap"}, {"handler", "DragMode.DragModeActivation"}},
                                     {{"cmd", "step"}, {"frames", 3}},
                                     Wait(0.3)})},
        {"bonus offer", Then(Start(3, {{"bonus_level_on", true}}), {Wait(1.5)})},
        {"chase offer",
         Then(Start(5), {{{"cmd", "tap"}, {"handler", "OnTheRunControl.TabOnTheRun"}}, Wait(1.5)})},
        {"event popup", Then({kEventClock}, Then(Start(8), {Wait(0.5)}))},
        {"event scene",
         Then({kEventClock},
              Then(Start(8),
                   {{{"cmd", "tap"}, {"handler", "EventPanel.EventSceneLoader"}}, Wait(1.5)}))},
        {"rate prompt",
         Then(Start(3, {{"rate_us_on", true}}),
              {{{"cmd", "waitFor"}, {"path", "Canvas/RateUs/Prompt"}, {"timeout", 3}}, Wait(0.3)})},
        // A profile left with three banked keys opens the room; the free keys spent.
        {"chest room",
         Then({{{"cmd", "setProfile"}, {"key", "chestKey"}, {"type", "int"}, {"value", 3}}},
              Then(Start(4), {{{"cmd", "tap"}, {"path", "Canvas/ChestRoom/Room/Chests/Chest1"}},
                              {{"cmd", "tap"}, {"path", "Canvas/ChestRoom/Room/Chests/Chest5"}},
                              {{"cmd", "tap"}, {"path", "Canvas/ChestRoom/Room/Chests/Chest9"}},
                              Wait(2.5)}))},
        {"classic shop",
         Then(Start(7),
              {{{"cmd", "tap"}, {"handler", "PlayArea.ShopButtonHandleEvent"}}, Wait(1.0)})},
        // The unique page: the car-29 tile among the unique cars' tiles.
        {"classic shop unique page",
         Then(Start(7), {{{"cmd", "tap"}, {"handler", "PlayArea.ShopButtonHandleEvent"}},
                         {{"cmd", "step"}, {"frames", 3}},
                         {{"cmd", "tap"}, {"handler", "ShopHUD.SelectCategory"}, {"arg", 2}},
                         Wait(0.5)})},
        {"garage",
         Then(Start(7, {{"new_shop_panel", true}}),
              {{{"cmd", "tap"}, {"handler", "PlayArea.ShopButtonHandleEvent"}}, Wait(1.5)})},
        {"gift box popup",
         Then(Start(4), {{{"cmd", "tap"}, {"handler", "GiftBox.WatchAdHandleEvent"}},
                         Wait(0.1),
                         {{"cmd", "ad"}, {"result", "finished"}},
                         Wait(0.3)})},
    };
}

// The language files the game ships: every file of an asset folder whose
// name speaks of languages, named after its language ("Turkish.txt").
std::vector<std::string> Languages() {
    std::vector<std::string> out;
    const fs::path assets = fs::path(REVLINE_SOURCE_DIR) / "assets";
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(assets, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string folder = it->path().parent_path().filename().string();
        std::transform(folder.begin(), folder.end(), folder.begin(), ::tolower);
        if (folder.find("lang") == std::string::npos && folder.find("locali") == std::string::npos)
            continue;
        out.push_back(it->path().stem().string());
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    if (out.empty()) out.push_back("English");
    return out;
}

struct LayoutRun {
    std::string size, language;
};

std::vector<LayoutRun> Runs() {
    std::vector<LayoutRun> runs;
    for (const char* size : {"540x1170", "800x600", "1920x1080", "1080x2340"})
        for (const std::string& language : Languages()) runs.push_back({size, language});
    return runs;
}

class ScreenLayout : public ::testing::TestWithParam<LayoutRun> {};

TEST_P(ScreenLayout, EveryScreenHoldsTogether) {
    const LayoutRun& run = GetParam();
    const fs::path profile =
        fs::temp_directory_path() /
        ("revline-layout-" + std::to_string(getpid()) + "-" + run.size + "-" + run.language);
    int measured = 0;
    // Each screen in a run of its own: remote values set for one last for the whole run.
    for (const Screen& screen : Screens()) {
        e2e::GameProcess game;
        // The races are driven for the built-in tuning (an empty remote document).
        ASSERT_TRUE(game.Start(REVLINE_BINARY,
                               {"--profile", profile.string(), "--seed", "1", "--screen", run.size,
                                "--language", run.language, "--remote", EmptyRemote()}));
        for (const json& c : screen.commands) {
            json answer = json::parse(game.Send(c.dump()), nullptr, false);
            ASSERT_TRUE(answer.is_object() && answer.value("ok", false))
                << screen.name << ": " << c.dump() << " -> " << answer.dump();
        }
        if (measured == 0) {
            // The run is laid out, and drawn, at the size it was given.
            const std::string file = (profile / "first.png").string();
            json shot = json::parse(game.Send(json{{"cmd", "screenshot"}, {"file", file}}.dump()),
                                    nullptr, false);
            ASSERT_TRUE(shot.value("ok", false)) << shot.dump();
            EXPECT_EQ(std::to_string(shot["width"].get<int>()) + "x" +
                          std::to_string(shot["height"].get<int>()),
                      run.size);
        }
        json answer = json::parse(game.Send(R"({"cmd":"layout"})"), nullptr, false);
        ASSERT_TRUE(answer.is_object() && answer.value("ok", false)) << answer.dump();
        EXPECT_GT(answer["texts"].get<int>(), 0) << screen.name << ": no label measured";
        measured += answer["texts"].get<int>();
        for (const json& problem : answer["problems"])
            ADD_FAILURE() << run.size << " " << run.language << ", " << screen.name << ": "
                          << problem.get<std::string>();
        EXPECT_TRUE(game.Finish()) << screen.name;
    }
    EXPECT_GT(measured, 100);
    fs::remove_all(profile);
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, ScreenLayout, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<LayoutRun>& info) {
                             std::string name = info.param.language + "_" + info.param.size;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
