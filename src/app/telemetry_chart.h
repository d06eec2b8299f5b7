#pragma once
// The telemetry chart of one race: four panels over race time (speed,
// engine-speed fraction with the lit green zone behind it, gear, distance
// with the finish line), the player's shift requests marked by the knob's
// verdict (green, red, grey when not judged), each car's finish moment, a
// legend with places and finish times (or the distance short). The same
// layout is written to SVG and PNG and drawn live in the window (F2).
#include "app/telemetry.h"
#include "frontend/vector_drawing.h"

namespace app {

// The size of the written files, in pixels (the layout at `kTelemetryFileScale`).
inline constexpr int kTelemetryChartWidth = 1600;
inline constexpr int kTelemetryChartHeight = 1400;
inline constexpr float kTelemetryFileScale = 1.75f;

// The chart of `trace` laid out in width × height pixels; `scale` multiplies
// text sizes, line widths and margins (1: the live overlay).
frontend::VectorDrawing TelemetryChart(const TelemetryTrace& trace, int width, int height,
                                       float scale);

}  // namespace app
