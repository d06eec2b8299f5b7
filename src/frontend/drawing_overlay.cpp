/*
 * Shows a vector drawing in an ImGui window. Each frame Draw measures the content area, asks the
 * source for a drawing of that size, and visits its shapes in order, so later shapes cover earlier
 * ones. ImGuiShape holds one overload per kind of shape and shifts the drawing's coordinates to
 * the window's place on screen.
 */
#include "frontend/drawing_overlay.h"

#include <imgui.h>

#include <algorithm>

namespace frontend {

namespace {

ImU32 Col(Rgba8 c) {
    return IM_COL32(c.r, c.g, c.b, c.a);
}

// Draws the shapes of the drawing with their top-left corner at `origin`.
struct ImGuiShape {
    ImDrawList* dl;
    ImVec2 origin;
    ImVec2 At(float x, float y) const { return ImVec2(origin.x + x, origin.y + y); }
    void operator()(const DrawRect& r) const {
        // Zero alpha means no fill, and a stroke needs both alpha and a positive width, so either
        // part can be left out.
        if (r.fill.a) dl->AddRectFilled(At(r.x0, r.y0), At(r.x1, r.y1), Col(r.fill));
        if (r.stroke.a && r.strokeWidth > 0)
            dl->AddRect(At(r.x0, r.y0), At(r.x1, r.y1), Col(r.stroke), 0.0f, 0, r.strokeWidth);
    }
    void operator()(const DrawPolyline& l) const {
        // AddPolyline has no dashes, so a dashed line is cut into short strokes that are drawn one
        // by one.
        if (l.dashed) {
            ForEachStroke(l, [&](Point a, Point b) {
                dl->AddLine(At(a.x, a.y), At(b.x, b.y), Col(l.color), l.width);
            });
            return;
        }
        std::vector<ImVec2> points;
        points.reserve(l.points.size());
        for (Point p : l.points) points.push_back(At(p.x, p.y));
        dl->AddPolyline(points.data(), static_cast<int>(points.size()), Col(l.color), 0, l.width);
    }
    void operator()(const DrawCircle& c) const {
        if (c.fill.a) dl->AddCircleFilled(At(c.cx, c.cy), c.r, Col(c.fill));
        if (c.stroke.a && c.strokeWidth > 0)
            dl->AddCircle(At(c.cx, c.cy), c.r, Col(c.stroke), 0, c.strokeWidth);
    }
    void operator()(const DrawLabel& t) const {
        ImFont* font = ImGui::GetFont();
        // The huge maximum width and zero wrap width measure the text without clipping or wrapping
        // it.
        const ImVec2 size = font->CalcTextSizeA(t.size, 1e6f, 0.0f, t.text.c_str());
        float x = t.x;
        if (t.align == TextAlign::Centre) x -= size.x / 2;
        if (t.align == TextAlign::Right) x -= size.x;
        // The label's y is its vertical middle, while AddText wants the top-left corner. A centred
        // text 40 wide at x 100 starts at 80.
        dl->AddText(font, t.size, At(x, t.y - t.size / 2), Col(t.color), t.text.c_str());
    }
};

}  // namespace

void DrawingOverlay::Draw() {
    if (!visible_ || !source_) return;
    const ImGuiIO& io = ImGui::GetIO();
    // Over the top of the screen: the race's controls (gear gate, rev counter,
    // pedals) sit at the bottom and stay free to use while the chart is open.
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x - 16, io.DisplaySize.y * 0.6f - 16),
                             ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.9f);
    if (!ImGui::Begin(title_.c_str(), &visible_)) {
        ImGui::End();
        return;
    }
    const ImVec2 area = ImGui::GetContentRegionAvail();
    // A window can be shrunk until no content area is left; the source still gets at least 1 by 1.
    const int w = std::max(1, static_cast<int>(area.x)), h = std::max(1, static_cast<int>(area.y));
    const VectorDrawing drawing = source_(w, h);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(origin, ImVec2(origin.x + w, origin.y + h), Col(drawing.background));
    // The clip keeps shapes inside the content area. Passing true intersects it with the window's
    // own clip, and each push needs its pop.
    dl->PushClipRect(origin, ImVec2(origin.x + w, origin.y + h), true);
    for (const DrawShape& s : drawing.shapes) std::visit(ImGuiShape{dl, origin}, s);
    dl->PopClipRect();
    // Draw-list shapes take no layout space, so the dummy claims the area they cover.
    ImGui::Dummy(area);
    ImGui::End();
}

}  // namespace frontend
