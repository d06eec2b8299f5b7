#include "scenes/progress_ui.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "race/prefab.h"
#include "race/progress_bar_handle.h"
#include "race/progress_panel.h"
#include "scenes/race_art.h"
#include "scenes/scene_ui.h"

using namespace engine;

namespace {

constexpr SpriteRecipe kRecipes[] = {
    {"Progress/Row", "flat:rect:#0B1220"},
    {"Progress/Track", "flat:rect:#FFFFFF"},
    {"Progress/Fill", "flat:rect:#FFFFFF"},
    {"Progress/Dot", "flat:circle:#FFFFFF"},
};

// ---- layout (canvas units; the canvas is 1080 x 1920) ----
// One row per car: its name, its bar with a dot at the car's progress, the
// metres it has left. Four rows fit the panel.
constexpr float kRowWidth = 1000.0f, kRowHeight = 46.0f, kRowGap = 6.0f;
constexpr float kNameWidth = 230.0f, kDistanceWidth = 170.0f, kGap = 16.0f;
constexpr float kBarWidth = kRowWidth - kNameWidth - kDistanceWidth - 4 * kGap;
constexpr float kBarHeight = 16.0f;
constexpr float kDot = 36.0f;
constexpr int kFontSize = 32;

Text* RowLabel(const char* name, GameObject* row, float x, float width, TextAnchor alignment) {
    RectTransform* rt =
        scene_ui::Place(name, row, {0.0f, 0.5f}, {x + width / 2, 0.0f}, {width, kRowHeight});
    Text* t = scene_ui::Label(rt, "", kFontSize, true, alignment);
    t->resizeTextForBestFit = true;  // "Boss" and a long name still fit
    t->resizeTextMinSize = 20;
    t->resizeTextMaxSize = kFontSize;
    return t;
}

// A row named `name` under `parent`: the handle, the labels and the bar.
ProgressBarHandle* BuildRow(const std::string& name, GameObject* parent, bool isEnemy) {
    RectTransform* row = RectTransform::Create(name, parent);
    row->SetSizeDelta({kRowWidth, kRowHeight});
    scene_ui::Picture(row, "Progress/Row", Color{1, 1, 1, 0.7f});
    auto* bar = row->gameObject()->AddComponent<ProgressBarHandle>();
    bar->isEnemy = isEnemy;
    bar->nameText = RowLabel("Name", row->gameObject(), kGap, kNameWidth, TextAnchor::MiddleLeft);
    bar->distanceText = RowLabel("Distance", row->gameObject(), kRowWidth - kGap - kDistanceWidth,
                                 kDistanceWidth, TextAnchor::MiddleRight);

    const float barX = kGap * 2 + kNameWidth;
    RectTransform* track = scene_ui::Place("Bar", row->gameObject(), {0.0f, 0.5f},
                                           {barX + kBarWidth / 2, 0.0f}, {kBarWidth, kBarHeight});
    scene_ui::Picture(track, "Progress/Track", Color{1, 1, 1, 0.18f});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->interactable = false;  // a display: pointers must not drag it
    RectTransform* fillArea = scene_ui::Fill("Fill Area", track->gameObject());
    RectTransform* fill = RectTransform::Create("Fill", fillArea->gameObject());
    fill->SetAnchors({0, 0}, {0, 1});  // full height; the slider moves the right edge
    fill->SetSizeDelta({0, 0});
    scene_ui::Picture(fill, "Progress/Fill");
    RectTransform* handle = RectTransform::Create("Handle", fillArea->gameObject());
    handle->SetSizeDelta({kDot, kDot});
    scene_ui::Picture(handle, "Progress/Dot");  // a white rim round the car's dot
    RectTransform* dot =
        scene_ui::Place("Dot", handle->gameObject(), {0.5f, 0.5f}, {0, 0}, {kDot - 10, kDot - 10});
    bar->marker = scene_ui::Picture(dot, "Progress/Dot");
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    bar->mySlider = slider;
    return bar;
}

}  // namespace

void RegisterProgressRow() {
    RegisterSpriteRecipes(kRecipes);
    if (!Prefabs::Exists("Other/SliderArea"))
        Prefabs::Register("Other/SliderArea", [](GameObject* parent) {
            return BuildRow("SliderArea", parent, true)->gameObject();
        });
}

void BuildProgressPanel(GameObject* canvas) {
    RegisterProgressRow();
    const float height = 4 * kRowHeight + 3 * kRowGap;
    RectTransform* panel = scene_ui::Place("ProgressPanel", canvas, {0.5f, 1.0f},
                                           {0.0f, -160.0f - height / 2}, {kRowWidth, height});
    panel->gameObject()->AddComponent<ProgressPanel>();
    auto* layout = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->spacing = kRowGap;
    layout->childAlignment = TextAnchor::UpperCenter;
    ProgressBarHandle* player = BuildRow("PlayerBar", panel->gameObject(), false);
    player->gameObject()->SetActive(false);  // the panel shows its rows when the race starts
}
