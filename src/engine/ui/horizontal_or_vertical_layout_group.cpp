#include "engine/ui/horizontal_or_vertical_layout_group.h"

#include "engine/ui/rect_transform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::Arrange(Vector2 size) {
    std::vector<Child> children = LayoutChildren(size);
    if (children.empty()) return;
    const auto n = static_cast<float>(children.size());
    // Main axis: along the row or column. Cross axis: across it.
    float innerMain = vertical_ ? size.y - padding.vertical() : size.x - padding.horizontal();
    float innerCross = vertical_ ? size.x - padding.horizontal() : size.y - padding.vertical();
    bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    float alignMain =
        vertical_ ? VerticalFractionFromTop(childAlignment) : HorizontalFraction(childAlignment);
    float alignCross =
        vertical_ ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);

    // 1. Each child's length along both axes.
    float shared = Mathf::Max(0.0f, (innerMain - spacing * (n - 1.0f)) / n);
    std::vector<Vector2> lengths;  // x: main, y: cross
    float content = spacing * (n - 1.0f);
    for (const Child& c : children) {
        Vector2 own = c.size;
        float main = controlMain ? shared : (vertical_ ? own.y : own.x);
        float cross = controlCross ? innerCross : (vertical_ ? own.x : own.y);
        lengths.push_back({main, cross});
        content += main;
    }

    // 2. Walk along the main axis from the aligned start; both edges are
    //    measured from the left and top, as rows fill left to right and
    //    columns top to bottom.
    float startPad = vertical_ ? padding.top : padding.left;
    float crossPad = vertical_ ? padding.left : padding.top;
    float at = startPad + (innerMain - content) * alignMain;
    auto mainEdge = vertical_ ? RectTransform::Edge::Top : RectTransform::Edge::Left;
    auto crossEdge = vertical_ ? RectTransform::Edge::Left : RectTransform::Edge::Top;
    for (size_t i = 0; i < children.size(); ++i) {
        float crossInset = crossPad + (innerCross - lengths[i].y) * alignCross;
        children[i].rect->SetInsetAndSizeFromParentEdge(mainEdge, at, lengths[i].x);
        children[i].rect->SetInsetAndSizeFromParentEdge(crossEdge, crossInset, lengths[i].y);
        at += lengths[i].x + spacing;
    }
}

}  // namespace engine
