// Costs of the per-frame UI pass and of pointer handling on a screen of a few
// hundred elements: a 10 x 10 grid of labelled buttons and a list of 50 rows
// of two cells, nested in layout groups.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_goal.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/handler_targets.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/vertical_layout_group.h"

using namespace engine;

namespace {

// Each benchmark builds its own Screen before the timed loop, then times one operation reached
// through UiSystem, EventSystem or HandlerTargets. The Screen constructor finishes with a layout
// pass, so the timed calls start from elements that already have their places. Most loops leave
// the screen's structure and anchors alone; only the progress bar moves an anchor on each
// iteration.
const bool kGoal =
    bench::Goal("none of its own: part of the headless race (race_sim_bench, >= 600x real time)");

struct Screen {
    // Declared first so that the world exists before the constructor body creates the canvas and
    // its elements.
    World world;
    Canvas* canvas = nullptr;
    Button* lastButton = nullptr;
    // Counts what goes through Element, so the canvas is left out: 1 + 100 * 2 for the grid and 1
    // + 50 + 100 for the list make 352.
    int elements = 0;

    RectTransform* Element(const std::string& name, GameObject* parent) {
        ++elements;
        return RectTransform::Create(name, parent);
    }

    Screen() {
        canvas = Canvas::Create("Canvas");
        canvas->gameObject()->AddComponent<CanvasScaler>();
        UiSystem::Get().SetScreenSize({540, 1170});
        RectTransform* gridPanel = Element("Grid", canvas->gameObject());
        gridPanel->SetAnchors({0, 0.5f}, {1, 1});
        gridPanel->SetSizeDelta({0, 0});
        gridPanel->gameObject()->AddComponent<Image>();
        auto* grid = gridPanel->gameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 80};
        grid->spacing = {8, 8};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        // 100 cells in 10 columns give 10 rows: 10 * 100 + 9 * 8 = 1072 units across and 10 * 80 +
        // 9 * 8 = 872 down, before any padding.
        grid->constraintCount = 10;
        for (int i = 0; i < 100; ++i) {
            RectTransform* cell = Element("Cell" + std::to_string(i), gridPanel->gameObject());
            cell->gameObject()->AddComponent<Image>();
            // Overwritten on every pass, so it ends as the button of Cell99, whose handler
            // argument is 99.
            lastButton = cell->gameObject()->AddComponent<Button>();
            // The handler is empty, so a click costs only its dispatch. All 100 share one name and
            // differ by the argument i.
            lastButton->onClick.AddListener(
                "Shop.Select", [] {}, i);
            RectTransform* label = Element("Label", cell->gameObject());
            label->SetAnchors({0, 0}, {1, 1});
            label->gameObject()->AddComponent<Text>()->text = std::to_string(i);
        }
        RectTransform* listPanel = Element("List", canvas->gameObject());
        listPanel->SetAnchors({0, 0}, {1, 0.5f});
        listPanel->SetSizeDelta({0, 0});
        auto* list = listPanel->gameObject()->AddComponent<VerticalLayoutGroup>();
        list->childControlWidth = list->childControlHeight = true;
        for (int r = 0; r < 50; ++r) {
            RectTransform* row = Element("Row" + std::to_string(r), listPanel->gameObject());
            auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
            h->childControlWidth = h->childControlHeight = true;
            for (int c = 0; c < 2; ++c)
                Element("Item", row->gameObject())->gameObject()->AddComponent<Image>();
        }
        // BM_PointerDownUp reads a button's centre straight after construction, so the layout must
        // have run by then.
        UiSystem::Get().UpdateLayout();
    }
};

void BM_LayoutPass(benchmark::State& state) {
    Screen s;
    // Nothing changes between iterations: this is a repeated pass over a settled screen, not the
    // first layout.
    for (auto _ : state) UiSystem::Get().UpdateLayout();
    state.counters["elements"] = s.elements;
}
BENCHMARK(BM_LayoutPass);

// A race progress bar moving every frame: its fill's anchor is set, which keeps
// the mirrored positions of the fill and what sits on it current at once.
void BM_ProgressBarMoves(benchmark::State& state) {
    Screen s;
    GameObject* parent = s.canvas->gameObject();
    // Each panel becomes the parent of the next, which puts six levels between the canvas and the
    // fill.
    for (int depth = 0; depth < 6; ++depth) {
        RectTransform* panel = s.Element("Panel", parent);
        panel->SetAnchors({0, 0}, {1, 1});
        panel->SetSizeDelta({-8, -8});
        parent = panel->gameObject();
    }
    RectTransform* fill = s.Element("Fill", parent);
    fill->SetAnchors({0, 0}, {0, 1});
    // Both x anchors are 1, so the marks sit on the fill's moving edge and are affected by every
    // change.
    for (int i = 0; i < 3; ++i) s.Element("Mark", fill->gameObject())->SetAnchors({1, 0}, {1, 1});
    float progress = 0.0f;
    for (auto _ : state) {
        // Every step gives a new value. The test comes before the addition, so progress can pass 1
        // by less than one step before it returns to 0.
        progress = progress >= 1.0f ? 0.0f : progress + 0.001f;
        fill->SetAnchorMax({progress, 1});
    }
}
BENCHMARK(BM_ProgressBarMoves);

void BM_Raycast(benchmark::State& state) {
    Screen s;
    float x = 0.0f;
    for (auto _ : state) {
        // x runs 0, 7, up to 539, then 546, since 539 is not above the limit, and restarts: 79
        // points. y runs from 200 to 746 and crosses the panels' shared border at 585 when x is
        // 385.
        x = x > 539.0f ? 0.0f : x + 7.0f;
        benchmark::DoNotOptimize(EventSystem::Get().Raycast({x, 200.0f + x}));
    }
    state.counters["elements"] = s.elements;
}
BENCHMARK(BM_Raycast);

void BM_PointerDownUp(benchmark::State& state) {
    Screen s;
    // Converted once, outside the timing, because the pointer calls take screen coordinates.
    Vector2 at =
        s.canvas->CanvasToScreen(s.lastButton->GetComponent<RectTransform>()->canvasCenter());
    for (auto _ : state) {
        EventSystem::Get().PointerDown(at, 1);
        EventSystem::Get().PointerUp(at, 1);
    }
}
BENCHMARK(BM_PointerDownUp);

// Names its target by object, not by point, and uses the same button as BM_PointerDownUp, so the
// two costs can be compared.
void BM_AutomationTap(benchmark::State& state) {
    Screen s;
    for (auto _ : state)
        benchmark::DoNotOptimize(EventSystem::Get().Tap(s.lastButton->gameObject()).ok);
}
BENCHMARK(BM_AutomationTap);

void BM_DrawList(benchmark::State& state) {
    Screen s;
    for (auto _ : state) benchmark::DoNotOptimize(UiSystem::Get().BuildDrawList());
}
BENCHMARK(BM_DrawList);

// Looks up the handler added last under the shared name; the name alone would not tell it from the
// other 99.
void BM_HandlerLookup(benchmark::State& state) {
    Screen s;
    for (auto _ : state)
        benchmark::DoNotOptimize(HandlerTargets::Find("Shop.Select", HandlerArg{99}).object);
}
BENCHMARK(BM_HandlerLookup);

}  // namespace

BENCHMARK_MAIN();
