/*
 * Drives the event system in two ways and checks what controls and listeners see. Raw pointer
 * calls take screen pixels: a raycast picks the topmost target, and the moves and the up that
 * follow a down are tied to the control first pressed. Automation calls take a game object
 * instead, check that a pointer could reach it, and return a result with an error text when it
 * could not. Pointer calls must be sent in order, since focus, press state and clicks carry over
 * from one call to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

class EventSystemTest : public UiFixture {
  protected:
    // Takes canvas units and flips y through Screen, so the tests can work in canvas coordinates.
    // Gives null when the raycast hits nothing.
    GameObject* HitAt(float x, float y) {
        auto hit = events().Raycast(Screen(x, y));
        return hit ? hit->gameObject : nullptr;
    }
};

// ---- hit testing ------------------------------------------------------------------

TEST_F(EventSystemTest, HitTestingPicksTheTopmost) {
    // Spans 300..700 on both axes, so it lies under Child and partly under Later, while Over and
    // Under at x = 800 are clear of it.
    Image* back = Picture("Back", root(), {500, 500}, {400, 400});
    Image* child = Picture("Child", back->gameObject(), {100, 100}, {100, 100});  // canvas 350..450
    Image* later = Picture("Later", root(), {600, 500}, {200, 200});  // canvas 500..700, 400..600
    // Over and Under share one spot on different canvases, so the sorting orders 5 and -1 have to
    // separate them; creation order would favour Under.
    Canvas* popup = Canvas::Create("Popup", 5);
    Image* over = Picture("Over", popup->gameObject(), {800, 500}, {100, 100});
    Canvas* lowCanvas = Canvas::Create("Low", -1);  // created last, yet below by its order
    Image* under = Picture("Under", lowCanvas->gameObject(), {800, 500}, {100, 100});
    (void)under;

    EXPECT_EQ(HitAt(400, 400), child->gameObject()) << "a child draws over its parent";
    EXPECT_EQ(HitAt(550, 500), later->gameObject()) << "a later sibling draws over an earlier one";
    EXPECT_EQ(HitAt(320, 320), back->gameObject());
    EXPECT_EQ(HitAt(800, 500), over->gameObject()) << "the higher sorting order wins";
    EXPECT_EQ(HitAt(100, 100), nullptr);

    auto all = events().RaycastAll(Screen(410, 410));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject, child->gameObject());
    EXPECT_EQ(all[1].gameObject, back->gameObject());
}

TEST_F(EventSystemTest, WhatPointersPassThrough) {
    Image* back = Picture("Back", root(), {500, 500}, {400, 400});
    Image* top = Picture("Top", root(), {500, 500}, {100, 100});
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<void()> undo;
    };
    // Added before the baseline check, so that check also shows that a group with default settings
    // does not get in the way.
    CanvasGroup* group = top->gameObject()->AddComponent<CanvasGroup>();
    // clang-format off
    const Case cases[] = {
        {"raycastTarget off", [&] { top->raycastTarget = false; }, [&] { top->raycastTarget = true; }},
        {"graphic disabled", [&] { top->SetEnabled(false); }, [&] { top->SetEnabled(true); }},
        {"group lets pointers through", [&] { group->blocksRaycasts = false; }, [&] { group->blocksRaycasts = true; }},
        {"group alpha 0", [&] { group->alpha = 0; }, [&] { group->alpha = 1; }},
        {"object inactive", [&] { top->gameObject()->SetActive(false); }, [&] { top->gameObject()->SetActive(true); }},
    };
    // clang-format on
    // A clear colour still takes pointers: an invisible hit area is a common trick.
    top->color = Color::clear();
    // The colour's own alpha does not matter to the hit test, while a group alpha of 0 in the rows
    // above lets the pointer through to Back.
    ASSERT_EQ(HitAt(500, 500), top->gameObject());
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(HitAt(500, 500), back->gameObject()) << c.name;
        // Undoing restores the start state for the next row; otherwise a later row could pass
        // because of an earlier change.
        c.undo();
        EXPECT_EQ(HitAt(500, 500), top->gameObject()) << c.name << " undone";
    }
    canvas->SetEnabled(false);
    EXPECT_EQ(HitAt(500, 500), nullptr) << "a disabled canvas takes nothing";
}

// ---- pointer sequencing ------------------------------------------------------------------

class Sequence : public EventSystemTest {
  protected:
    // Filled by the listeners in call order, so comparing the whole vector checks the order, the
    // absence of extra events and their owner at once.
    std::vector<std::string> log;
    Button* Recorded(const char* name, Vector2 centre) {
        Button* b = MakeButton(name, root(), centre, {100, 100});
        std::string n = name;
        b->onPointerDown.AddListener(n + ".Down", [this, n] { log.push_back(n + ".down"); });
        b->onPointerUp.AddListener(n + ".Up", [this, n] { log.push_back(n + ".up"); });
        b->onClick.AddListener(n + ".Click", [this, n] { log.push_back(n + ".click"); });
        return b;
    }
};

TEST_F(Sequence, DownThenUpOnTheSameControlClicks) {
    Recorded("A", {200, 200});
    events().PointerDown(Screen(200, 200));
    // A covers 150..250 on both axes, so (230, 180) is still inside. The release is reported
    // before the click.
    events().PointerUp(Screen(230, 180));  // moved, but still on A
    EXPECT_EQ(log, (std::vector<std::string>{"A.down", "A.up", "A.click"}));
}

TEST_F(Sequence, DraggingOffCancelsTheClickButNotTheRelease) {
    Recorded("A", {200, 200});
    Recorded("B", {400, 200});
    events().PointerDown(Screen(200, 200));
    // B covers 350..450 in x. It records nothing, not even the up above it, because the press
    // belongs to A.
    events().PointerMove(Screen(400, 200));
    events().PointerUp(Screen(400, 200));
    EXPECT_EQ(log, (std::vector<std::string>{"A.down", "A.up"}));

    log.clear();  // off and back on again still clicks
    events().PointerDown(Screen(200, 200));
    events().PointerMove(Screen(400, 200));
    events().PointerMove(Screen(200, 200));
    events().PointerUp(Screen(200, 200));
    EXPECT_EQ(log, (std::vector<std::string>{"A.down", "A.up", "A.click"}));
}

TEST_F(Sequence, InteractableIsCheckedAtDownAndAtClick) {
    Button* a = Recorded("A", {200, 200});
    // A down on a control that is not interactable starts no press, so the up has no receiver
    // either.
    a->interactable = false;
    events().PointerDown(Screen(200, 200));
    events().PointerUp(Screen(200, 200));
    EXPECT_TRUE(log.empty());

    a->interactable = true;
    events().PointerDown(Screen(200, 200));
    a->interactable = false;  // e.g. a purchase in progress
    events().PointerUp(Screen(200, 200));
    EXPECT_EQ(log, (std::vector<std::string>{"A.down", "A.up"}))
        << "the release still arrives; the click does not";
}

TEST_F(Sequence, PointersAreIndependentAndALostUpIsSupplied) {
    Recorded("Gas", {200, 200});
    Recorded("Brake", {400, 200});
    events().PointerDown(Screen(200, 200), 1);
    events().PointerDown(Screen(400, 200), 2);
    events().PointerUp(Screen(200, 200), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Gas.down", "Brake.down", "Gas.up", "Gas.click"}));
    log.clear();
    // A new down for a pointer that is still held first closes the old press. Finger 2 is over
    // Brake, so the closing up also clicks, and only then does the new down arrive.
    events().PointerDown(Screen(400, 200), 2);  // the up of finger 2 never came
    EXPECT_EQ(log, (std::vector<std::string>{"Brake.up", "Brake.click", "Brake.down"}));
}

TEST_F(Sequence, TintFollowsThePressAndTheInteractableState) {
    Button* a = Recorded("A", {200, 200});
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Normal);
    events().PointerDown(Screen(200, 200), 1);
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(a->currentTintColor(), a->colors.pressedColor);
    events().PointerMove(Screen(600, 600), 1);
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Normal) << "dragged off";
    events().PointerUp(Screen(600, 600), 1);
    // The group's flag alone is enough: the button's own interactable has not been touched.
    a->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_EQ(a->currentTintColor(), a->colors.disabledColor);
}

TEST_F(Sequence, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    Button* a = Recorded("A", {200, 200});
    // Registered between A.Click and A.After, so the throw comes with a listener still to run. The
    // exception stays inside the event: Tap still reports ok.
    a->onClick.AddListener("A.Broken", [] { throw std::runtime_error("boom"); });
    a->onClick.AddListener("A.After", [this] { log.push_back("after"); });
    LogCapture capture;
    ASSERT_TRUE(events().Tap(a->gameObject()).ok);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "handler 'A.Broken' threw: boom"));
    EXPECT_EQ(log.back(), "after");
}

// ---- automation ---------------------------------------------------------------------------

TEST_F(EventSystemTest, TapClicksTheControlThroughItsLabel) {
    int clicks = 0;
    Button* b = MakeButton("Start", root(), {540, 300}, {300, 120}, &clicks);
    RectTransform* label = RectTransform::Create("Label", b->gameObject());
    // Anchors at the parent's corners with a size delta of 0 stretch the label over the whole
    // button, so a pointer at the button's centre hits the label's text first. The tap must accept
    // that hit because the label is part of the control.
    label->SetAnchors({0, 0}, {1, 1});
    label->SetSizeDelta({0, 0});
    label->gameObject()->AddComponent<Text>()->text = "PLAY";  // a raycast target over the image
    EXPECT_TRUE(events().Tap(b->gameObject()).ok);
    EXPECT_TRUE(events().Tap(label->gameObject()).ok)
        << "a tap on a part of a control goes to the control";
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, TapRefusesAndSaysWhy) {
    int clicks = 0;
    // Each row builds a fresh world: a canvas, a full-screen panel, a button in its middle.
    Canvas* rowCanvas = nullptr;
    // The lambdas below capture these pointers by reference, so each row works on the objects
    // built in its own loop pass.
    RectTransform* panel = nullptr;
    Button* target = nullptr;
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::string error;
    };
    // clang-format off
    const Case cases[] = {
        {"itself inactive", [&] { target->gameObject()->SetActive(false); }, "'Canvas/Panel/Target' is inactive"},
        {"parent inactive", [&] { panel->gameObject()->SetActive(false); },
         "'Canvas/Panel/Target' is inactive: 'Canvas/Panel' above it is inactive"},
        {"canvas disabled", [&] { rowCanvas->SetEnabled(false); }, "is hidden: the canvas 'Canvas' is disabled"},
        {"group alpha 0", [&] { panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0; },
         "is hidden: the canvas group on 'Canvas/Panel' has alpha 0"},
        {"scaled to nothing", [&] { target->transform()->SetLocalScale({0, 0, 1}); },
         "is hidden: it has zero size or scale"},
        {"off screen", [&] { target->GetComponent<RectTransform>()->SetAnchoredPosition({2000, 960}); },
         "is off screen: its centre (2000, 960)"},
        {"button not interactable", [&] { target->interactable = false; },
         "'Canvas/Panel/Target' is not interactable: Button.interactable is false"},
        {"button disabled", [&] { target->SetEnabled(false); }, "is not interactable: Button is disabled"},
        {"group not interactable", [&] { panel->gameObject()->AddComponent<CanvasGroup>()->interactable = false; },
         "is not interactable: canvas group on 'Canvas/Panel' is not interactable"},
        {"group lets pointers through",
         [&] { panel->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         "does not receive pointers: the canvas group on 'Canvas/Panel' lets them through"},
        {"no raycast target", [&] { target->GetComponent<Image>()->raycastTarget = false; },
         "does not receive pointers at its centre"},
        {"blocked", [&] { Picture("Shade", rowCanvas->gameObject(), {540, 960}, {1080, 1920}); },
         "'Canvas/Panel/Target' is blocked by 'Canvas/Shade'"},
        {"blocked by a higher canvas",
         [&] { Picture("Cover", Canvas::Create("AdCanvas", 10)->gameObject(), {540, 960}, {50, 50}); },
         "is blocked by 'AdCanvas/Cover'"},
    };
    // clang-format on
    for (const Case& c : cases) {
        World w;
        rowCanvas = Canvas::Create("Canvas");
        // The panel fills the screen from (0, 0), so positions inside it equal canvas positions.
        // Target's centre is (540, 960), and moving it to x = 2000 puts it beyond the 1080 width.
        panel = Panel("Panel", rowCanvas->gameObject(), {540, 960}, {1080, 1920});
        target = MakeButton("Target", panel->gameObject(), {540, 960}, {200, 100}, &clicks);
        // Proves the target can be tapped before the change, so the refusal below comes from the
        // row's change and nothing else.
        ASSERT_TRUE(EventSystem::Get().CheckTappable(target->gameObject()).ok) << c.name;
        c.setUp();
        // Starts after the row's change, so a message logged while making that change cannot
        // satisfy the check below.
        LogCapture log;
        UiResult r = EventSystem::Get().Tap(target->gameObject());
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.name;
    }
    // Every row's button counts into this one variable, so 0 means no refused tap got as far as a
    // click.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events().Tap(nullptr).error, "the element is missing (null or destroyed)");
    // Plain has an image that takes pointers, but no control on itself or above it to receive the
    // tap.
    UiResult plain = events().Tap(Picture("Plain", root(), {100, 100}, {50, 50})->gameObject());
    EXPECT_NE(plain.error.find("has no control to act on"), std::string::npos) << plain.error;
}

TEST_F(EventSystemTest, PressHoldsUntilRelease) {
    std::vector<std::string> log;
    Button* gas = MakeButton("Gas", root(), {900, 200}, {150, 250});
    gas->onPointerDown.AddListener("PedalInputPanel.GasButtonDown", [&] { log.push_back("down"); });
    gas->onPointerUp.AddListener("PedalInputPanel.GasButtonUp", [&] { log.push_back("up"); });
    EXPECT_FALSE(events().Release(gas->gameObject()).ok) << "nothing held yet";
    EXPECT_FALSE(events().Holds(gas->gameObject()));
    ASSERT_TRUE(events().Press(gas->gameObject()).ok);
    EXPECT_TRUE(gas->isPointerDown());
    EXPECT_TRUE(events().Holds(gas->gameObject()));
    // A second press is refused and not treated as a lost up, unlike a repeated PointerDown; the
    // log below holds a single down.
    EXPECT_NE(events().Press(gas->gameObject()).error.find("already pressed"), std::string::npos);
    gas->gameObject()->SetActive(false);  // hidden while held: the release must still arrive
    gas->gameObject()->SetActive(true);
    ASSERT_TRUE(events().Release(gas->gameObject()).ok);
    EXPECT_FALSE(events().Holds(gas->gameObject()));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
    EXPECT_NE(events().Release(gas->gameObject()).error.find("'Canvas/Gas' is not pressed"),
              std::string::npos);
}

TEST_F(EventSystemTest, AutomationLaysOutBeforeItAims) {
    // Built and tapped within one frame: the layout group has not run yet.
    RectTransform* row = Panel("Row", root(), {540, 200}, {600, 100});
    auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The row spans x 240..840. Sharing its width gives each button 300 units in place of the 10
    // asked for, so Right covers 540..840 with its centre at 690.
    layout->childControlWidth = layout->childControlHeight = true;
    int left = 0, right = 0;
    MakeButton("Left", row->gameObject(), {0, 0}, {10, 10}, &left);
    Button* r = MakeButton("Right", row->gameObject(), {0, 0}, {10, 10}, &right);
    EXPECT_TRUE(events().Tap(r->gameObject()).ok);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    // Both buttons were placed at the row's corner, so this position shows that the layout ran
    // before the tap aimed.
    EXPECT_NEAR(r->GetComponent<RectTransform>()->canvasCenter().x, 690, 1e-3f);
}

TEST_F(EventSystemTest, ToggleFlipsOnTap) {
    Toggle* sound =
        Picture("Sound", root(), {200, 200}, {80, 80})->gameObject()->AddComponent<Toggle>();
    Image* check = Picture("Check", sound->gameObject(), {40, 40}, {40, 40});
    sound->checkmark = check;
    std::vector<bool> seen;
    sound->onValueChanged.AddListener("SettingsPanel.Sound", [&](bool on) { seen.push_back(on); });
    ASSERT_TRUE(events().Tap(sound->gameObject()).ok);
    ASSERT_TRUE(events().Tap(sound->gameObject()).ok);
    // The toggle is off at first, so two taps report true and then false, and the checkmark's
    // image follows the final state.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(check->enabled());
}

TEST_F(EventSystemTest, APressElsewhereEndsTextEditing) {
    InputField* field =
        Picture("Name", root(), {540, 900}, {600, 100})->gameObject()->AddComponent<InputField>();
    MakeButton("Elsewhere", root(), {540, 300}, {200, 100});
    std::vector<std::string> ended;
    field->onEndEdit.AddListener("SettingsPanel.NameEntered",
                                 [&](const std::string& s) { ended.push_back(s); });
    ASSERT_TRUE(events().Tap(field->gameObject()).ok);
    ASSERT_EQ(events().focusedInputField(), field);
    field->InsertText("Ayşe");
    events().PointerDown(Screen(540, 900));  // pressing the field itself keeps the focus
    events().PointerUp(Screen(540, 900));
    EXPECT_TRUE(field->isFocused());
    // The down alone ends the editing, before any up. onEndEdit runs once with the final text,
    // which shows that the press on the field itself did not end it earlier.
    events().PointerDown(Screen(540, 300));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Ayşe"}));
}

}  // namespace
