/*
 * Looks up UI elements by the handler name their listeners were registered under, optionally
 * narrowed by an argument. A lookup succeeds when exactly one active element matches; otherwise
 * its error names the handler and, where there are candidates, their paths. The tests start from
 * two overlapping gates bound to the same handler and change which is shown or faded to move
 * between one, none and several matches.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/handler_targets.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

class HandlerTargetsTest : public UiFixture {
  protected:
    // Two gear gates of five slots; only the automatic one is shown.
    GameObject* manual = Panel("ManualGate", root(), {540, 400}, {500, 100})->gameObject();
    GameObject* automatic = Panel("AutoGate", root(), {540, 400}, {500, 100})->gameObject();
    void SetUp() override {
        for (GameObject* gate : {manual, automatic}) {
            for (int i = 0; i < 5; ++i) {
                // The temporary string behind c_str() lives until the call ends. Centres run from
                // 50 to 450 in steps of 100, so the 90-wide slots leave gaps of 10 and fit the
                // gate's 500.
                Button* slot = MakeButton(("Slot" + std::to_string(i)).c_str(), gate,
                                          {50.0f + 100 * i, 50}, {90, 90});
                slot->onClick.AddListener(
                    "ShiftSlot", [] {}, i);
            }
        }
        // Both gates use the same handler and arguments, so with the two shown a lookup by slot
        // number would find two elements.
        manual->SetActive(false);
    }
};

TEST_F(HandlerTargetsTest, FindsTheOneActiveElement) {
    UiLookup slot = HandlerTargets::Find("ShiftSlot", HandlerArg{3});
    ASSERT_TRUE(slot) << slot.error;
    EXPECT_EQ(slot.object->path(), "Canvas/AutoGate/Slot3");

    // a pedal bound by its down event, found by that handler
    Button* gas = MakeButton("Gas", root(), {900, 200}, {100, 200});
    gas->onPointerDown.AddListener("PedalInputPanel.GasButtonDown", [] {});
    UiLookup pedal = HandlerTargets::Find("PedalInputPanel.GasButtonDown");
    ASSERT_TRUE(pedal) << pedal.error;
    EXPECT_EQ(pedal.object, gas->gameObject());
    auto all = HandlerTargets::FindAll("PedalInputPanel.GasButtonDown");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].event, "onPointerDown");

    // a slider's value listener counts as a binding too
    Slider* volume =
        Picture("Volume", root(), {540, 100}, {300, 40})->gameObject()->AddComponent<Slider>();
    volume->onValueChanged.AddListener("SettingsPanel.Volume", [](float) {});
    EXPECT_EQ(HandlerTargets::Find("SettingsPanel.Volume").object, volume->gameObject());
}

TEST_F(HandlerTargetsTest, NoneOrSeveralAreErrorsThatListThePaths) {
    // Arguments run from 0 to 4, so 7 is bound nowhere and the message has no inactive paths to
    // add.
    UiLookup none = HandlerTargets::Find("ShiftSlot", HandlerArg{7});
    EXPECT_FALSE(none);
    EXPECT_EQ(none.error, "no active element is bound to handler 'ShiftSlot' with arg 7");

    // SetUp already hid the manual gate, so now neither is shown.
    automatic->SetActive(false);
    UiLookup onlyInactive = HandlerTargets::Find("ShiftSlot", HandlerArg{2});
    EXPECT_EQ(onlyInactive.error,
              "no active element is bound to handler 'ShiftSlot' with arg 2 "
              "(inactive: 'Canvas/ManualGate/Slot2', 'Canvas/AutoGate/Slot2')");

    manual->SetActive(true);
    automatic->SetActive(true);
    UiLookup two = HandlerTargets::Find("ShiftSlot", HandlerArg{2});
    EXPECT_FALSE(two);
    EXPECT_EQ(two.error,
              "2 active elements are bound to handler 'ShiftSlot' with arg 2: "
              "'Canvas/ManualGate/Slot2', 'Canvas/AutoGate/Slot2'");

    // without the arg, every slot of the shown gate matches
    manual->SetActive(false);
    UiLookup anySlot = HandlerTargets::Find("ShiftSlot");
    EXPECT_NE(anySlot.error.find(
                  "5 active elements are bound to handler 'ShiftSlot': 'Canvas/AutoGate/Slot0'"),
              std::string::npos)
        << anySlot.error;
}

TEST_F(HandlerTargetsTest, AGateFadedOutDoesNotCompete) {
    manual->SetActive(true);
    // Being active is not enough to match: a group with alpha 0 above an element rules it out,
    // which leaves Slot1 of the automatic gate as the one match.
    manual->AddComponent<CanvasGroup>()->alpha = 0;  // faded out but still active
    UiLookup slot = HandlerTargets::Find("ShiftSlot", HandlerArg{1});
    ASSERT_TRUE(slot) << slot.error;
    EXPECT_EQ(slot.object->path(), "Canvas/AutoGate/Slot1");
    EXPECT_TRUE(events().Tap(slot.object).ok);
}

}  // namespace
