#pragma once
// A flat 2D drawing as data (rectangles, polylines, circles, labels in draw
// order, pixel units, y down), so one layout of a chart can be written as SVG,
// painted into a PNG, or drawn live with ImGui, and look the same each way.
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "frontend/bitmap.h"
#include "frontend/painter.h"

namespace frontend {

enum class TextAlign { Left, Centre, Right };

struct DrawRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Rgba8 fill;    // alpha 0: no fill
    Rgba8 stroke;  // alpha 0: no outline
    float strokeWidth = 0.0f;
};

struct DrawPolyline {
    std::vector<Point> points;
    Rgba8 color;
    float width = 1.0f;
    bool dashed = false;  // dashes of 3 × width, gaps of 2 × width
};

struct DrawCircle {
    float cx = 0, cy = 0, r = 0;
    Rgba8 fill;
    Rgba8 stroke;  // alpha 0: no outline
    float strokeWidth = 0.0f;
};

struct DrawLabel {
    std::string text;    // UTF-8
    float x = 0, y = 0;  // the anchor: left, centre or right end of the text, at mid cap height
    float size = 12.0f;  // em size in pixels
    Rgba8 color;
    TextAlign align = TextAlign::Left;
};

using DrawShape = std::variant<DrawRect, DrawPolyline, DrawCircle, DrawLabel>;

struct VectorDrawing {
    int width = 0, height = 0;
    Rgba8 background{255, 255, 255, 255};
    std::vector<DrawShape> shapes;  // later shapes cover earlier ones

    template <class Shape>
    void Add(Shape&& shape) {
        shapes.emplace_back(std::forward<Shape>(shape));
    }
};

// Calls `segment` for each drawn piece of the polyline: each segment, or each dash.
void ForEachStroke(const DrawPolyline& line, const std::function<void(Point, Point)>& segment);
// The drawing as a standalone SVG document (text escaped, colours as rgb()).
std::string DrawingToSvg(const VectorDrawing& drawing);
// The drawing painted at its own size, anti-aliased, in the label font.
Bitmap RasteriseDrawing(const VectorDrawing& drawing);

}  // namespace frontend
