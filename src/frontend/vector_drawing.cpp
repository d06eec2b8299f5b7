/*
 * Turns one list of shapes into either SVG text or a bitmap. Each output has its own visitor,
 * SvgShape or PaintShape, which std::visit calls for every shape in list order, so later shapes
 * land on top in both. The two visitors apply the same rules for transparent paints, outlines and
 * dash lengths, and a change to one needs its match in the other. ForEachStroke cuts polylines
 * into pieces for the painter, while SVG is given a dash pattern instead.
 */
#include "frontend/vector_drawing.h"

#include <fmt/format.h>

#include <cmath>

namespace frontend {

namespace {

// ---- SVG ------------------------------------------------------------------------

std::string Escape(const std::string& text) {
    // Every character is judged alone, so text that is already escaped is escaped again: "&lt;"
    // comes out as "&amp;lt;".
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Alpha is dropped here; PaintAttr writes it as a separate opacity attribute.
std::string Colour(Rgba8 c) {
    return fmt::format("rgb({},{},{})", c.r, c.g, c.b);
}

// Fill or stroke attributes; a transparent paint is "none".
std::string PaintAttr(const char* name, Rgba8 c) {
    // Alpha 0 gives "none", 255 gives the colour alone, and anything between adds an opacity: 128
    // becomes 128 / 255, written as 0.502.
    if (c.a == 0) return fmt::format(" {}=\"none\"", name);
    std::string out = fmt::format(" {}=\"{}\"", name, Colour(c));
    if (c.a != 255) out += fmt::format(" {}-opacity=\"{:.3g}\"", name, c.a / 255.0);
    return out;
}

// A shape's outline, or nothing when it has none.
std::string OutlineAttrs(Rgba8 stroke, float width) {
    // SVG draws no stroke by default, so leaving the attributes out is enough.
    if (stroke.a == 0 || width <= 0) return {};
    return PaintAttr("stroke", stroke) + fmt::format(" stroke-width=\"{:.2g}\"", width);
}

// Appends each shape to a string it only refers to, which must outlive the visitor.
struct SvgShape {
    std::string& out;
    void operator()(const DrawRect& r) const {
        out += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\"",
                           r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        out += PaintAttr("fill", r.fill);
        out += OutlineAttrs(r.stroke, r.strokeWidth);
        out += "/>\n";
    }
    void operator()(const DrawPolyline& l) const {
        // A single point has no segment to draw; ForEachStroke likewise yields nothing for it.
        if (l.points.size() < 2) return;
        out += "<polyline points=\"";
        for (size_t i = 0; i < l.points.size(); ++i)
            out += fmt::format("{}{:.1f},{:.1f}", i ? " " : "", l.points[i].x, l.points[i].y);
        out += "\" fill=\"none\"" + PaintAttr("stroke", l.color) +
               fmt::format(
                   " stroke-width=\"{:.2g}\" stroke-linejoin=\"round\" stroke-linecap=\"round\"",
                   l.width);
        // The same 3 and 2 widths as in ForEachStroke.
        if (l.dashed)
            out += fmt::format(" stroke-dasharray=\"{:.2g} {:.2g}\"", 3 * l.width, 2 * l.width);
        out += "/>\n";
    }
    void operator()(const DrawCircle& c) const {
        out += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\"", c.cx, c.cy, c.r);
        out += PaintAttr("fill", c.fill);
        out += OutlineAttrs(c.stroke, c.strokeWidth);
        out += "/>\n";
    }
    void operator()(const DrawLabel& t) const {
        // Indexed by the value of TextAlign, so the order must follow that enum.
        static constexpr const char* kAnchor[] = {"start", "middle", "end"};
        // The anchor is at mid cap height; SVG places text by its baseline.
        out +=
            fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"{:.3g}\" text-anchor=\"{}\"",
                        t.x, t.y + 0.36f * t.size, t.size, kAnchor[static_cast<int>(t.align)]);
        out += PaintAttr("fill", t.color) + ">" + Escape(t.text) + "</text>\n";
    }
};

// ---- raster ---------------------------------------------------------------------

}  // namespace

// Undashed lines pass on each pair of neighbouring points. Dashed ones are walked by length, and
// the phase carries over from one segment to the next, so the pattern does not restart at corners.
// With width 2 (dash 6, gap 4) and points (0,0), (8,0), (8,8), the first dash runs from x 0 to 6,
// the gap takes the last 2 units and 2 more round the corner, and the next dash runs from y 2 to
// 8.
void ForEachStroke(const DrawPolyline& l, const std::function<void(Point, Point)>& segment) {
    if (!l.dashed) {
        for (size_t i = 1; i < l.points.size(); ++i) segment(l.points[i - 1], l.points[i]);
        return;
    }
    const float dash = 3 * l.width, gap = 2 * l.width;
    float phase = 0;  // distance into the current dash-and-gap period
    for (size_t i = 1; i < l.points.size(); ++i) {
        Point a = l.points[i - 1], b = l.points[i];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        float at = 0;
        // Repeated points give a length of 0: the loop is skipped, nothing is divided by that
        // length, and the phase stays.
        while (at < len) {
            const bool inDash = phase < dash;
            // A step ends at the segment's end or at the next change between dash and gap,
            // whichever comes first, so a dash that spans a corner arrives as two straight pieces.
            const float step = std::min(len - at, inDash ? dash - phase : dash + gap - phase);
            if (inDash) {
                const float t0 = at / len, t1 = (at + step) / len;
                segment(Point{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0},
                        Point{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1});
            }
            at += step;
            phase = std::fmod(phase + step, dash + gap);
        }
    }
}

namespace {

// The bitmap counterpart of SvgShape. Paints with alpha 0 and outlines without width are skipped,
// matching PaintAttr and OutlineAttrs.
struct PaintShape {
    Painter& p;
    void operator()(const DrawRect& r) const {
        if (r.fill.a) p.FillRect(r.x0, r.y0, r.x1, r.y1, r.fill);
        if (r.stroke.a && r.strokeWidth > 0) {
            const float w = r.strokeWidth;
            p.Line(r.x0, r.y0, r.x1, r.y0, w, r.stroke);
            p.Line(r.x1, r.y0, r.x1, r.y1, w, r.stroke);
            p.Line(r.x1, r.y1, r.x0, r.y1, w, r.stroke);
            p.Line(r.x0, r.y1, r.x0, r.y0, w, r.stroke);
        }
    }
    void operator()(const DrawPolyline& l) const {
        ForEachStroke(l, [&](Point a, Point b) { p.Line(a.x, a.y, b.x, b.y, l.width, l.color); });
    }
    void operator()(const DrawCircle& c) const {
        if (c.fill.a) p.FillCircle(c.cx, c.cy, c.r, c.fill);
        if (c.stroke.a && c.strokeWidth > 0) p.Ring(c.cx, c.cy, c.r, c.strokeWidth, c.stroke);
    }
    void operator()(const DrawLabel& t) const {
        // The painter is given the text's centre, so the anchor is moved by half the measured
        // width: for x 100 and width 40, a left-aligned label is centred at 120 and a
        // right-aligned one at 80.
        const float w = Painter::TextWidth(t.text, t.size);
        const float cx = t.align == TextAlign::Left    ? t.x + w / 2
                         : t.align == TextAlign::Right ? t.x - w / 2
                                                       : t.x;
        p.Text(t.text, cx, t.y, t.size, t.color);
    }
};

}  // namespace

// The viewBox equals the size in pixels, so shape coordinates go in unscaled.
std::string DrawingToSvg(const VectorDrawing& d) {
    std::string out = fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} "
        "{1}\" "
        "font-family=\"DejaVu Sans, Verdana, sans-serif\" font-weight=\"bold\">\n",
        d.width, d.height);
    // The background is an ordinary rectangle and has to be written first, or it would cover the
    // shapes.
    out += fmt::format("<rect x=\"0\" y=\"0\" width=\"{}\" height=\"{}\"{}/>\n", d.width, d.height,
                       PaintAttr("fill", d.background));
    for (const DrawShape& s : d.shapes) std::visit(SvgShape{out}, s);
    out += "</svg>\n";
    return out;
}

Bitmap RasteriseDrawing(const VectorDrawing& d) {
    Bitmap image(d.width, d.height);
    // Without pixels there is nothing to paint, so the empty bitmap is returned as it is.
    if (image.empty()) return image;
    Painter painter(image);
    painter.Clear(d.background);
    for (const DrawShape& s : d.shapes) std::visit(PaintShape{painter}, s);
    return image;
}

}  // namespace frontend
