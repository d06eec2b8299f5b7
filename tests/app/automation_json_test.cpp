/*
 * Pins the exact JSON text of UI descriptions, UI trees and race states. Each test fills a plain
 * struct, passes it to a serialiser and compares the dump as a string, so a renamed, reordered or
 * reformatted field fails. The two UI forms write their keys alphabetically, while the race state
 * keeps an order of its own. An absent optional is left out of a UI description but written as
 * null in a race state.
 */
#include "app/automation_json.h"

#include <gtest/gtest.h>

namespace {

// The answers are compared as text: scripts read them line by line, so the
// field order and the number forms are part of the protocol.

TEST(AutomationJsonTest, UiFieldsComeInNameOrderAndOnlyWhereTheyApply) {
    engine::UiDescription bar;
    bar.path = "Canvas/NitroArea/Bar";
    bar.active = bar.activeSelf = bar.visible = true;
    bar.alpha = 0.5f;
    bar.sprite = "Other/NitroBar";
    bar.fill = 0.25f;
    bar.color = engine::Color(1.0f, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(
        app::UiJson(bar).dump(),
        R"({"active":true,"activeSelf":true,"alpha":0.5,"color":[1.0,0.5,0.0,1.0],"fill":0.25,)"
        R"("path":"Canvas/NitroArea/Bar","sprite":"Other/NitroBar","visible":true})");

    engine::UiDescription toggle;
    toggle.path = "Canvas/Sound";
    toggle.activeSelf = true;
    toggle.alpha = 0.1f;  // a float, written as the double it is
    // False is still written: a control that cannot be used differs from one where the field does
    // not apply, as in the bar above, which has no such key.
    toggle.interactable = false;
    toggle.text = "SOUND";
    toggle.value = true;
    EXPECT_EQ(
        app::UiJson(toggle).dump(),
        R"({"active":false,"activeSelf":true,"alpha":0.10000000149011612,"interactable":false,)"
        R"("path":"Canvas/Sound","text":"SOUND","value":true,"visible":false})");

    // Only the value is set, so the rest of the answer shows the fields that are written even at
    // their defaults, the empty path among them. The value is a number here and a boolean for the
    // toggle.
    engine::UiDescription slider;
    slider.value = 0.75f;
    EXPECT_EQ(
        app::UiJson(slider).dump(),
        R"({"active":false,"activeSelf":false,"alpha":1.0,"path":"","value":0.75,"visible":false})");
    EXPECT_EQ(app::UiJson(std::nullopt).dump(), "null");
}

TEST(AutomationJsonTest, TreeNodesNestTheirChildrenBeforeTheirName) {
    // Label is on by its own switch but inactive because its parent Button is off, so both flags
    // must survive separately.
    engine::UiTreeNode panel{
        "Panel", true, true, {{"Button", false, false, {{"Label", false, true, {}}}}}};
    EXPECT_EQ(
        app::UiTreeJson(panel).dump(),
        R"({"active":true,"activeSelf":true,"children":[{"active":false,"activeSelf":false,"children":[)"
        R"({"active":false,"activeSelf":true,"children":[],"name":"Label"}],"name":"Button"}],"name":"Panel"})");
    EXPECT_EQ(app::UiTreeJson(std::nullopt).dump(), "null");
}

TEST(AutomationJsonTest, RaceStateIsNullWhereNothingExists) {
    RaceState none;
    none.level = 4;
    EXPECT_EQ(
        app::RaceStateJson(none).dump(),
        R"({"gameState":null,"level":4,"dragLevel":1,"bonusLevel":1,"onTheRunLevel":1,"eventLevel":1,)"
        R"("player":null,"rivals":[],"finishZ":null,"leaderboard":[],"environment":null,"sky":null})");

    RaceState race;
    race.gameState = "Normal";
    race.player = RacePlayerState{{"You", 26.5f, 1, 0.0f, -0.25f, 11.5f}, 0.5f};
    race.rivals.push_back(RaceRivalState{{"Amara", 21.75f, 3, -5.0f, 0.0f, 13.25f}, true});
    // A rival without speed or gear stays in the list with nulls in their place.
    race.rivals.push_back(
        RaceRivalState{{"Crate", std::nullopt, std::nullopt, 5.0f, 0.0f, 2.0f}, false});
    race.finishZ = 600.0f;
    race.leaderboard = {"Amara"};
    race.environment = 7;
    race.sky = "Space";
    EXPECT_EQ(
        app::RaceStateJson(race).dump(),
        R"({"gameState":"Normal","level":1,"dragLevel":1,"bonusLevel":1,"onTheRunLevel":1,"eventLevel":1,)"
        R"("player":{"name":"You","kmh":26.5,"gear":1,"x":0.0,"y":-0.25,"z":11.5,"devir":0.5,"car":null},)"
        R"("rivals":[{"name":"Amara","kmh":21.75,"gear":3,"x":-5.0,"y":0.0,"z":13.25,"finished":true},)"
        R"({"name":"Crate","kmh":null,"gear":null,"x":5.0,"y":0.0,"z":2.0,"finished":false}],)"
        R"("finishZ":600.0,"leaderboard":["Amara"],"environment":7,"sky":"Space"})");

    race.player->devir.reset();
    race.player->car = 23;
    // The closing brace in the searched text also pins car as the player's last field.
    EXPECT_NE(app::RaceStateJson(race).dump().find(R"("z":11.5,"devir":null,"car":23})"),
              std::string::npos);
}

}  // namespace
