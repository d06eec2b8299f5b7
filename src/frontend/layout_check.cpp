#include "frontend/layout_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace frontend {

namespace {

using engine::Vector2;

// Screen pixels, y down.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    float area() const { return std::max(0.0f, width()) * std::max(0.0f, height()); }
};

// Less than this much overlap (pixels each way) is antialiasing, not a fault.
constexpr float kSlack = 2.0f;

Box Bounds(const Vector2* p, int n) {
    Box b{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < n; ++i) {
        b.x0 = std::min(b.x0, p[i].x);
        b.y0 = std::min(b.y0, p[i].y);
        b.x1 = std::max(b.x1, p[i].x);
        b.y1 = std::max(b.y1, p[i].y);
    }
    return b;
}

Box Intersection(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool Overlap(const Box& a, const Box& b) {
    Box i = Intersection(a, b);
    return i.width() > kSlack && i.height() > kSlack;
}

bool Contains(const Box& outer, const Box& inner) {
    return inner.x0 >= outer.x0 - kSlack && inner.y0 >= outer.y0 - kSlack &&
           inner.x1 <= outer.x1 + kSlack && inner.y1 <= outer.y1 + kSlack;
}

bool IsAncestor(const engine::GameObject* a, const engine::GameObject* b) {
    for (const engine::Transform* t = b->transform(); t; t = t->parent())
        if (t->gameObject() == a) return true;
    return false;
}

std::string Show(const Box& b) {
    return fmt::format("{:.0f}x{:.0f} at ({:.0f}, {:.0f})", b.width(), b.height(), b.x0, b.y0);
}

struct Shown {
    const engine::UiDrawItem* item;
    const engine::GameObject* object;
    std::string path;
    Box box;          // the element's rectangle
    Box ink;          // a label's glyphs; its box for a picture
    bool fullScreen;  // backdrops, dims and ad screens cover everything on purpose
    const engine::Text* text;
    bool control;  // an interactable control sits on it
    bool turned;   // drawn at an angle: a needle sweeping over its dial's labels
    int layer;     // full-screen pictures drawn before it: a dialog covers what is behind it
};

// The ink box of a label, from its layout in the element's rectangle.
Box InkOf(const engine::UiDrawItem& item, const TextLayout& t) {
    const Vector2* c = item.screenCorners.data();
    const Vector2 xAxis = (c[2] - c[1]) / t.boxWidth, yAxis = (c[0] - c[1]) / t.boxHeight;
    Vector2 p[4];
    const float xs[2] = {t.inkLeft, t.inkLeft + t.inkWidth};
    const float ys[2] = {t.inkTop, t.inkTop + t.inkHeight};
    for (int i = 0; i < 4; ++i) p[i] = c[1] + xAxis * xs[i / 2] + yAxis * ys[i % 2];
    return Bounds(p, 4);
}

std::string Quote(const engine::Text& t) {
    std::string s = t.text;
    std::replace(s.begin(), s.end(), '\n', ' ');
    return "\"" + s + "\"";
}

}  // namespace

LayoutReport CheckUiLayout(const UiFonts& fonts, const std::string& bannerPath,
                           const std::vector<KeepClear>& keepClear) {
    LayoutReport report;
    engine::UiSystem* ui = engine::UiSystem::Find();
    if (!ui) return report;
    const Vector2 screen = ui->screenSize();
    const Box screenBox{0, 0, screen.x, screen.y};
    const std::vector<engine::UiDrawItem> items = ui->BuildDrawList();

    std::vector<Shown> shown;
    int layer = 0;
    for (const engine::UiDrawItem& item : items) {
        if (item.color.a <= 0.02f) continue;  // a clear hit area draws nothing
        const engine::GameObject* go = item.graphic->gameObject();
        const auto& c = item.screenCorners;
        const bool turned = std::fabs(c[0].x - c[1].x) > 0.5f || std::fabs(c[1].y - c[2].y) > 0.5f;
        Shown s{&item, go,     go->path(), Bounds(c.data(), 4), {}, false, nullptr,
                false, turned, layer};
        if (s.box.area() <= 0.0f) continue;
        s.ink = s.box;
        s.fullScreen = s.box.area() >= 0.9f * screen.x * screen.y;
        if (s.fullScreen) ++layer;
        // A control greyed out for now still takes the place of one that is not.
        auto* selectable = go->GetComponent<engine::Selectable>();
        s.control = selectable && selectable->enabled();
        if (auto* text = dynamic_cast<const engine::Text*>(item.graphic)) {
            TextLayout layout = LayoutText(*text, item, fonts);
            if (layout.lines == 0) continue;
            ++report.texts;
            s.text = text;
            s.ink = InkOf(item, layout);
            if (!layout.fits())
                report.problems.push_back(fmt::format(
                    "'{}' {}: needs {:.0f}x{:.0f} px in {} lines, its rectangle is {:.0f}x{:.0f}",
                    s.path, Quote(*text), layout.inkWidth, layout.inkHeight, layout.lines,
                    layout.boxWidth, layout.boxHeight));
        }
        shown.push_back(std::move(s));
    }

    // The banner's strip, where it is whether or not a banner shows now.
    Box banner;
    bool haveBanner = false;
    const engine::Canvas* bannerCanvas = nullptr;
    if (engine::GameObject* strip = engine::GameObject::Find(bannerPath))
        if (auto* rt = strip->GetComponent<engine::RectTransform>()) {
            const engine::Rect r = rt->ScreenRect(screen);
            banner = {r.xMin(), r.yMin(), r.xMax(), r.yMax()};
            haveBanner = banner.area() > 0;
            bannerCanvas = engine::Canvas::RootOf(strip);
        }

    for (const KeepClear& k : keepClear) {
        const Box area{k.x0, k.y0, k.x1, k.y1};
        if (area.area() <= 0) continue;
        for (const Shown& a : shown) {
            // Shades and dialogs over everything are meant to; a faint picture hides nothing.
            if (a.fullScreen || a.layer > 0 || a.item->color.a < 0.5f) continue;
            const float hidden = Intersection(a.box, area).area() / area.area();
            if (hidden > 1.0f / 6)
                report.problems.push_back(fmt::format("'{}' hides {:.0f}% of {} at {}", a.path,
                                                      100 * hidden, k.what, Show(area)));
        }
    }

    for (size_t i = 0; i < shown.size(); ++i) {
        const Shown& a = shown[i];
        if (a.fullScreen) continue;
        if (!Contains(screenBox, a.ink))
            report.problems.push_back(
                fmt::format("'{}' is cut off by the screen's edge: {} on a {:.0f}x{:.0f} screen",
                            a.path, Show(a.ink), screen.x, screen.y));
        if (haveBanner && a.item->canvas == bannerCanvas && !a.path.starts_with(bannerPath) &&
            Overlap(a.box, banner))
            report.problems.push_back(fmt::format("'{}' lies under the banner strip: {}", a.path,
                                                  Show(Intersection(a.box, banner))));
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& b = shown[j];
            if (b.fullScreen || a.layer != b.layer || a.turned || b.turned ||
                IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object))
                continue;
            // Two controls on top of each other: a tap cannot tell them apart.
            if (a.control && b.control && Overlap(a.box, b.box))
                report.problems.push_back(
                    fmt::format("controls '{}' and '{}' overlap", a.path, b.path));
            // A label under anything drawn later, or two labels on each other.
            if (a.text && Overlap(a.ink, b.ink))
                report.problems.push_back(
                    fmt::format("'{}' {} is covered by '{}'", a.path, Quote(*a.text), b.path));
            // A label drawn over a picture beside it (an icon), unless the picture
            // is the label's whole background.
            else if (b.text && !a.text && Overlap(b.ink, a.box) && !Contains(a.box, b.ink))
                report.problems.push_back(
                    fmt::format("'{}' {} runs over '{}'", b.path, Quote(*b.text), a.path));
        }
    }
    return report;
}

}  // namespace frontend
