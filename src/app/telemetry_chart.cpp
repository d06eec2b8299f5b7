// The telemetry chart's layout and its SVG and PNG files.
//
// [SECTION] scales and ticks   [SECTION] panels   [SECTION] legend   [SECTION] files
#include "app/telemetry_chart.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace app {

namespace {

using frontend::DrawCircle;
using frontend::DrawLabel;
using frontend::DrawPolyline;
using frontend::DrawRect;
using frontend::Point;
using frontend::Rgba8;
using frontend::TextAlign;
using frontend::VectorDrawing;

constexpr Rgba8 kInk{34, 34, 34, 255};
constexpr Rgba8 kMuted{110, 110, 110, 255};
constexpr Rgba8 kGrid{225, 225, 225, 255};
constexpr Rgba8 kFrame{150, 150, 150, 255};
constexpr Rgba8 kGreen{30, 160, 60, 255};
constexpr Rgba8 kRed{215, 40, 40, 255};
constexpr Rgba8 kNeutral{140, 140, 140, 255};
constexpr Rgba8 kZoneBand{200, 240, 200, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};
// The player first; rivals in colours that cannot be taken for the shift markers' green and red.
constexpr Rgba8 kCarColours[] = {{20, 90, 200, 255},
                                 {240, 140, 0, 255},
                                 {150, 80, 190, 255},
                                 {0, 160, 170, 255},
                                 {120, 80, 50, 255}};

Rgba8 CarColour(size_t i) {
    return kCarColours[i % std::size(kCarColours)];
}

std::string Ordinal(int place) {
    const int n = place + 1;
    const char* suffix = (n % 100 >= 11 && n % 100 <= 13) ? "th"
                         : n % 10 == 1                    ? "st"
                         : n % 10 == 2                    ? "nd"
                         : n % 10 == 3                    ? "rd"
                                                          : "th";
    return std::to_string(n) + suffix;
}

// ---- [SECTION] scales and ticks ---------------------------------------------------

// A step of 1, 2 or 5 × 10^k giving about `count` intervals over `range`.
double NiceStep(double range, int count) {
    if (range <= 0) return 1;
    const double raw = range / count;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / mag;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * mag;
}

// As many decimals as the step needs (0.25 keeps two), and never "-0".
std::string TickText(double v, double step) {
    int decimals = 0;
    while (decimals < 3 && std::abs(step * std::pow(10.0, decimals) -
                                    std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    if (std::abs(v) < step * 1e-6) v = 0.0;
    return fmt::format("{:.{}f}", v, decimals);
}

struct Axis {
    double lo = 0, hi = 1;  // data range
    float p0 = 0, p1 = 1;   // pixels of lo and hi
    float At(double v) const { return static_cast<float>(p0 + (v - lo) / (hi - lo) * (p1 - p0)); }
};

struct Panel {
    float x0, y0, x1, y1;  // the plot area
    Axis x, y;
    Point At(double t, double v) const { return {x.At(t), y.At(v)}; }
};

// Every `stride`-th sample (and the last), so a long race keeps about two points per pixel.
size_t Stride(size_t samples, float widthPx) {
    const size_t limit = static_cast<size_t>(std::max(1.0f, 2.0f * widthPx));
    return samples <= limit ? 1 : (samples + limit - 1) / limit;
}

template <class Value>
DrawPolyline Series(const TelemetryTrace& trace, const std::vector<Value>& values, const Panel& p,
                    Rgba8 colour, float width, double offset = 0.0) {
    DrawPolyline line{{}, colour, width};
    const size_t n = std::min(values.size(), trace.seconds.size());
    const size_t stride = Stride(n, p.x1 - p.x0);
    for (size_t i = 0; i < n; i += stride)
        line.points.push_back(p.At(trace.seconds[i], values[i] + offset));
    if (n > 0 && (n - 1) % stride != 0)
        line.points.push_back(p.At(trace.seconds[n - 1], values[n - 1] + offset));
    return line;
}

// Gear as steps: a point where each gear starts and where it ends.
DrawPolyline GearSteps(const TelemetryTrace& trace, const TelemetryCar& car, const Panel& p,
                       Rgba8 colour, float width, double offset) {
    DrawPolyline line{{}, colour, width};
    const size_t n = std::min(car.gear.size(), trace.seconds.size());
    for (size_t i = 0; i < n; ++i) {
        if (i == 0 || car.gear[i] != car.gear[i - 1]) {
            if (i > 0) line.points.push_back(p.At(trace.seconds[i], car.gear[i - 1] + offset));
            line.points.push_back(p.At(trace.seconds[i], car.gear[i] + offset));
        }
    }
    if (n > 0) line.points.push_back(p.At(trace.seconds[n - 1], car.gear[n - 1] + offset));
    return line;
}

// The value of a per-sample series at race time `t` (the sample at or before it).
template <class Value>
double ValueAt(const TelemetryTrace& trace, const std::vector<Value>& values, double t) {
    if (values.empty()) return 0;
    auto it = std::upper_bound(trace.seconds.begin(), trace.seconds.end(), t);
    size_t i =
        it == trace.seconds.begin() ? 0 : static_cast<size_t>(it - trace.seconds.begin()) - 1;
    return values[std::min(i, values.size() - 1)];
}

// ---- [SECTION] panels --------------------------------------------------------------

// Rivals in the same car run the same race to within a few km/h and metres:
// a later one drawn over an earlier one would hide it. Such a later rival is
// drawn dashed and as wide as the one under it, which shows in the gaps.
// Per car: the index of the rival it lies on, or -1.
std::vector<int> OnEarlierRival(const TelemetryTrace& t) {
    float topKmh = 1, topZ = std::max(1.0f, t.finishZ);
    for (const TelemetryCar& c : t.cars) {
        for (float v : c.kmh) topKmh = std::max(topKmh, v);
        for (float z : c.z) topZ = std::max(topZ, std::abs(z));
    }
    auto close = [](const std::vector<float>& a, const std::vector<float>& b, float tolerance) {
        if (a.size() != b.size() || a.empty()) return false;
        for (size_t k = 0; k < a.size(); ++k)
            if (std::abs(a[k] - b[k]) > tolerance) return false;
        return true;
    };
    std::vector<int> under(t.cars.size(), -1);
    for (size_t i = 0; i < t.cars.size(); ++i) {
        if (t.cars[i].player) continue;
        for (size_t j = 0; j < i && under[i] < 0; ++j)
            if (!t.cars[j].player && under[j] < 0 &&
                close(t.cars[i].kmh, t.cars[j].kmh, 0.03f * topKmh) &&
                close(t.cars[i].z, t.cars[j].z, 0.03f * topZ))
                under[i] = static_cast<int>(j);
    }
    return under;
}

class ChartBuilder {
  public:
    ChartBuilder(const TelemetryTrace& trace, int width, int height, float scale)
        : t_(trace), s_(scale), under_(OnEarlierRival(trace)) {
        d_.width = width;
        d_.height = height;
        d_.background = kWhite;
    }

    VectorDrawing Build() {
        const float left = 64 * s_, right = d_.width - 18 * s_;
        float y = 10 * s_;
        Title(left, right, y);
        y += 24 * s_;
        y = Legend(left, right, y) + 8 * s_;
        const float bottom = d_.height - 40 * s_;
        const double duration = std::max(5.0, t_.durationSeconds());
        const double xStep = NiceStep(duration, 10);
        const double xHi = std::ceil(duration / xStep - 1e-9) * xStep;
        // Panel shares of the height below the legend: speed, engine, gear, distance.
        const float shares[] = {0.30f, 0.25f, 0.19f, 0.26f};
        const float gap = 24 * s_;
        const float usable = bottom - y - gap * 4;
        Panel panels[4];
        for (int i = 0; i < 4; ++i) {
            y += gap;
            const float h = usable * shares[i];
            panels[i] = Panel{left, y, right, y + h, Axis{0, xHi, left, right}, Axis{}};
            y += h;
        }
        SpeedPanel(panels[0], xStep);
        EnginePanel(panels[1], xStep);
        GearPanel(panels[2], xStep);
        DistancePanel(panels[3], xStep);
        for (int i = 0; i < 4; ++i) FinishMoments(panels[i], i == 0);
        XTicks(panels[3], xStep);
        d_.Add(DrawLabel{"race time (s)", (left + right) / 2, d_.height - 12 * s_, 12 * s_, kInk,
                         TextAlign::Centre});
        return std::move(d_);
    }

  private:
    void Title(float left, float right, float y) {
        // The live chart before the first race has no level or road to name.
        if (t_.cars.empty() && t_.empty()) {
            d_.Add(DrawLabel{"No race yet: the chart fills from the end of the countdown",
                             left - 50 * s_, y + 8 * s_, 17 * s_, kInk, TextAlign::Left});
            return;
        }
        std::string title = fmt::format("Level {} race", t_.level);
        if (!t_.outcome.empty())
            title += fmt::format(": {} in {:.1f} s", t_.outcome, t_.durationSeconds());
        else if (t_.ended)
            title += fmt::format(": cut off after {:.1f} s, no outcome", t_.durationSeconds());
        else if (!t_.empty())
            title += fmt::format(": running, {:.1f} s", t_.durationSeconds());
        d_.Add(DrawLabel{title, left - 50 * s_, y + 8 * s_, 17 * s_, kInk, TextAlign::Left});
        d_.Add(DrawLabel{fmt::format("finish line at z = {:.0f} m", t_.finishZ), right, y + 8 * s_,
                         11 * s_, kMuted, TextAlign::Right});
    }

    // Opens a panel: frame, horizontal grid with tick labels, vertical grid, its title.
    void Frame(const Panel& p, const std::string& title, double yStep, double xStep) {
        d_.Add(DrawRect{p.x0, p.y0, p.x1, p.y1, Rgba8{250, 250, 250, 255}, {}, 0});
        for (double v = std::ceil(p.y.lo / yStep - 1e-9) * yStep; v <= p.y.hi + 1e-9; v += yStep) {
            const float py = p.y.At(v);
            d_.Add(DrawPolyline{{{p.x0, py}, {p.x1, py}}, kGrid, 1.0f * s_});
            d_.Add(DrawLabel{TickText(v, yStep), p.x0 - 6 * s_, py, 10 * s_, kMuted,
                             TextAlign::Right});
        }
        for (double v = 0; v <= p.x.hi + 1e-9; v += xStep) {
            const float px = p.x.At(v);
            d_.Add(DrawPolyline{{{px, p.y0}, {px, p.y1}}, kGrid, 1.0f * s_});
        }
        d_.Add(DrawRect{p.x0, p.y0, p.x1, p.y1, {}, kFrame, 1.0f * s_});
        d_.Add(DrawLabel{title, p.x0, p.y0 - 10 * s_, 12 * s_, kInk, TextAlign::Left});
    }

    void XTicks(const Panel& p, double xStep) {
        for (double v = 0; v <= p.x.hi + 1e-9; v += xStep)
            d_.Add(DrawLabel{TickText(v, xStep), p.x.At(v), p.y1 + 12 * s_, 10 * s_, kMuted,
                             TextAlign::Centre});
    }

    // Rivals first, the player on top.
    template <class Fn>
    void ForCarsPlayerLast(Fn&& fn) {
        for (size_t i = 0; i < t_.cars.size(); ++i)
            if (!t_.cars[i].player) fn(t_.cars[i], i);
        for (size_t i = 0; i < t_.cars.size(); ++i)
            if (t_.cars[i].player) fn(t_.cars[i], i);
    }
    bool Covers(size_t i) const { return i < under_.size() && under_[i] >= 0; }
    DrawPolyline Dashed(DrawPolyline line, size_t i) const {
        line.dashed = Covers(i);
        return line;
    }
    // Rivals' curves that meet for a stretch: each later one is drawn thinner,
    // so the one under it still shows along both edges. One that lies on
    // another all race long is dashed at the width of the one under it.
    float LineWidth(const TelemetryCar& car, size_t i) const {
        if (car.player) return 2.6f * s_;
        if (Covers(i)) return LineWidth(t_.cars[under_[i]], static_cast<size_t>(under_[i]));
        const float rank = i == 0 ? 0.0f : static_cast<float>(i - 1);
        return std::max(0.8f, 3.0f - 0.7f * rank) * s_;
    }

    void SpeedPanel(Panel& p, double xStep) {
        float top = 50;
        for (const TelemetryCar& c : t_.cars)
            for (float v : c.kmh) top = std::max(top, v);
        const double step = NiceStep(top * 1.08, 5);
        p.y = Axis{0, std::ceil(top * 1.08 / step) * step, p.y1, p.y0};
        Frame(p, "Speed (km/h)", step, xStep);
        ForCarsPlayerLast([&](const TelemetryCar& c, size_t i) {
            d_.Add(Dashed(Series(t_, c.kmh, p, CarColour(i), LineWidth(c, i)), i));
        });
        ShiftMarkers(p, [&](const TelemetryCar& c) -> const std::vector<float>& { return c.kmh; });
    }

    void EnginePanel(Panel& p, double xStep) {
        p.y = Axis{0, 1.05, p.y1, p.y0};
        // The stretches when the rev counter's green zone was lit, behind everything.
        d_.Add(DrawRect{p.x0, p.y0, p.x1, p.y1, Rgba8{250, 250, 250, 255}, {}, 0});
        Frame(p, "Engine speed (fraction of the gear's range; green band: green zone lit)", 0.25,
              xStep);
        const size_t n = std::min(t_.playerInGreen.size(), t_.seconds.size());
        for (size_t i = 0; i < n;) {
            if (!t_.playerInGreen[i]) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j + 1 < n && t_.playerInGreen[j + 1]) ++j;
            const double end = j + 1 < n ? t_.seconds[j + 1] : t_.seconds[j];
            d_.Add(DrawRect{p.x.At(t_.seconds[i]),
                            p.y0 + 1,
                            std::max(p.x.At(end), p.x.At(t_.seconds[i]) + 1),
                            p.y1 - 1,
                            kZoneBand,
                            {},
                            0});
            i = j + 1;
        }
        ForCarsPlayerLast([&](const TelemetryCar& c, size_t i) {
            d_.Add(Dashed(Series(t_, c.engineFraction, p, CarColour(i), LineWidth(c, i)), i));
        });
        ShiftMarkers(p, [&](const TelemetryCar& c) -> const std::vector<float>& {
            return c.engineFraction;
        });
    }

    void GearPanel(Panel& p, double xStep) {
        int top = 1;
        for (const TelemetryCar& c : t_.cars)
            for (int g : c.gear) top = std::max(top, g);
        p.y = Axis{-0.4, top + 0.6, p.y1, p.y0};
        Frame(p, "Gear (0: neutral)", 1, xStep);
        // Cars in the same gear would hide each other: each is lifted a little.
        const double spread = 0.22 / std::max<size_t>(1, t_.cars.size());
        ForCarsPlayerLast([&](const TelemetryCar& c, size_t i) {
            d_.Add(Dashed(GearSteps(t_, c, p, CarColour(i), LineWidth(c, i),
                                    c.player ? 0.0 : spread * static_cast<double>(i)),
                          i));
        });
    }

    void DistancePanel(Panel& p, double xStep) {
        float lo = 0, hi = std::max(10.0f, t_.finishZ);
        for (const TelemetryCar& c : t_.cars)
            for (float z : c.z) lo = std::min(lo, z), hi = std::max(hi, z);
        const double step = NiceStep((hi - lo) * 1.08, 5);
        p.y = Axis{std::floor(lo / step) * step, std::ceil(hi * 1.08 / step) * step, p.y1, p.y0};
        Frame(p, "Distance along the road (z, m)", step, xStep);
        if (t_.finishZ > 0) {
            const float fy = p.y.At(t_.finishZ);
            d_.Add(DrawPolyline{{{p.x0, fy}, {p.x1, fy}}, kInk, 1.6f * s_, true});
            d_.Add(DrawLabel{"finish line", p.x0 + 6 * s_, fy - 9 * s_, 11 * s_, kInk,
                             TextAlign::Left});
        }
        ForCarsPlayerLast([&](const TelemetryCar& c, size_t i) {
            d_.Add(Dashed(Series(t_, c.z, p, CarColour(i), LineWidth(c, i)), i));
        });
    }

    // Each shift request on the player's curve, coloured by the knob's verdict.
    template <class Values>
    void ShiftMarkers(const Panel& p, Values&& values) {
        const TelemetryCar* player = nullptr;
        for (const TelemetryCar& c : t_.cars)
            if (c.player) player = &c;
        if (!player) return;
        for (const TelemetryShift& s : t_.shifts) {
            const Rgba8 fill = !s.green ? kNeutral : *s.green ? kGreen : kRed;
            const Point at = p.At(s.seconds, ValueAt(t_, values(*player), s.seconds));
            d_.Add(DrawCircle{at.x, at.y, 4.8f * s_, fill, kWhite, 1.4f * s_});
        }
    }

    // A dashed line at each finish in the car's colour; the top panel names car and time.
    void FinishMoments(const Panel& p, bool labelled) {
        int row = 0;
        for (size_t i = 0; i < t_.cars.size(); ++i) {
            const TelemetryCar& c = t_.cars[i];
            if (!c.finishSeconds) continue;
            const float x = p.x.At(*c.finishSeconds);
            d_.Add(DrawPolyline{{{x, p.y0}, {x, p.y1}}, CarColour(i), 1.4f * s_, true});
            if (!labelled) continue;
            const float ly = p.y0 + (12 + 15 * row++) * s_;
            d_.Add(DrawLabel{fmt::format("{} {:.2f} s", c.name, *c.finishSeconds), x - 4 * s_, ly,
                             10.5f * s_, CarColour(i), TextAlign::Right});
        }
    }

    // ---- [SECTION] legend --------------------------------------------------------------

    // The finish time, else the distance left to the line: still to go in a
    // running race, short of it in one that ended (the race places the cars
    // behind by their progress at the player's finish).
    std::string Arrival(const TelemetryCar& c) const {
        if (c.finishSeconds) return fmt::format("{:.2f} s", *c.finishSeconds);
        if (c.z.empty() || t_.finishZ <= 0) return "did not finish";
        const float left = std::max(0.0f, t_.finishZ - c.z.back());
        return t_.outcome.empty() ? fmt::format("{:.0f} m to go", left)
                                  : fmt::format("{:.0f} m short", left);
    }

    // One entry per car (colour, name, place, finish time), then the markers. Returns the bottom.
    float Legend(float left, float right, float y) {
        float x = left - 50 * s_;
        const float size = 11 * s_, rowHeight = 18 * s_;
        auto entry = [&](float width) {
            if (x + width > right) {
                x = left - 50 * s_;
                y += rowHeight;
            }
            const float at = x;
            x += width + 18 * s_;
            return at;
        };
        for (size_t i = 0; i < t_.cars.size(); ++i) {
            const TelemetryCar& c = t_.cars[i];
            std::string text = c.name;
            if (c.place >= 0) text += " · " + Ordinal(c.place);
            text += " · " + Arrival(c);
            const float w = 22 * s_ + frontend::Painter::TextWidth(text, size);
            const float at = entry(w);
            d_.Add(DrawPolyline{{{at, y + 7 * s_}, {at + 16 * s_, y + 7 * s_}},
                                CarColour(i),
                                (c.player ? 3.2f : 2.2f) * s_,
                                Covers(i)});
            d_.Add(DrawLabel{text, at + 22 * s_, y + 7 * s_, size, kInk, TextAlign::Left});
        }
        // The markers' key on a row of its own, under the cars.
        if (x > left - 50 * s_) {
            x = left - 50 * s_;
            y += rowHeight;
        }
        const struct {
            Rgba8 fill;
            const char* text;
        } markers[] = {{kGreen, "shift in the green zone"},
                       {kRed, "shift outside it"},
                       {kNeutral, "shift not judged (neutral, before the start)"}};
        for (const auto& m : markers) {
            const float at = entry(16 * s_ + frontend::Painter::TextWidth(m.text, size));
            d_.Add(DrawCircle{at + 5 * s_, y + 7 * s_, 4.8f * s_, m.fill, kWhite, 1.4f * s_});
            d_.Add(DrawLabel{m.text, at + 14 * s_, y + 7 * s_, size, kInk, TextAlign::Left});
        }
        const float at = entry(28 * s_ + frontend::Painter::TextWidth("finish", size));
        d_.Add(DrawPolyline{{{at, y + 7 * s_}, {at + 20 * s_, y + 7 * s_}}, kInk, 1.6f * s_, true});
        d_.Add(DrawLabel{"finish", at + 26 * s_, y + 7 * s_, size, kInk, TextAlign::Left});
        return y + rowHeight;
    }

    const TelemetryTrace& t_;
    float s_;
    std::vector<int> under_;  // per car: the rival whose curve it lies on, or -1
    VectorDrawing d_;
};

// ---- [SECTION] files --------------------------------------------------------------

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() > n && s.compare(s.size() - n, n, tail) == 0;
}

std::string Fail(const std::string& why) {
    engine::Log::Error("TELEMETRY", "{}", why);
    return why;
}

// Opens the file for writing once, so a bad folder is reported with the system's reason.
std::string CheckWritable(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return Fail(fmt::format("cannot write '{}': {}", path, std::strerror(errno)));
    std::fclose(f);
    return "";
}

frontend::VectorDrawing FileChart(const TelemetryTrace& trace) {
    return TelemetryChart(trace, kTelemetryChartWidth, kTelemetryChartHeight, kTelemetryFileScale);
}

}  // namespace

frontend::VectorDrawing TelemetryChart(const TelemetryTrace& trace, int width, int height,
                                       float scale) {
    return ChartBuilder(trace, width, height, scale).Build();
}

std::string WriteTelemetrySvg(const TelemetryTrace& trace, const std::string& path) {
    if (std::string error = CheckWritable(path); !error.empty()) return error;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << frontend::DrawingToSvg(FileChart(trace));
    out.close();
    if (!out) return Fail(fmt::format("cannot write '{}': the write failed", path));
    return "";
}

std::string WriteTelemetryPng(const TelemetryTrace& trace, const std::string& path) {
    if (std::string error = CheckWritable(path); !error.empty()) return error;
    if (!frontend::WritePng(path, frontend::RasteriseDrawing(FileChart(trace))))
        return Fail(fmt::format("cannot write '{}': the PNG encoder failed", path));
    return "";
}

std::string TelemetryPathProblem(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string name = Lower(fs::path(path).filename().string());
    if (!EndsWith(name, ".svg") && !EndsWith(name, ".png"))
        return "needs a file name ending in .svg or .png";
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "that is a folder, not a file";
    const fs::path folder = fs::path(path).parent_path();
    const fs::path where = folder.empty() ? fs::path(".") : folder;
    if (!fs::exists(where, ec)) return fmt::format("no folder '{}'", folder.string());
    if (!fs::is_directory(where, ec)) return fmt::format("'{}' is not a folder", folder.string());
    if (fs::exists(path, ec) ? ::access(path.c_str(), W_OK) != 0
                             : ::access(where.c_str(), W_OK) != 0)
        return fmt::format("cannot write there: {}", std::strerror(errno));
    return "";
}

std::string WriteTelemetry(const TelemetryTrace& trace, const std::string& path) {
    if (EndsWith(Lower(path), ".svg")) return WriteTelemetrySvg(trace, path);
    if (EndsWith(Lower(path), ".png")) return WriteTelemetryPng(trace, path);
    return Fail(fmt::format("'{}': a telemetry file ends in .svg or .png", path));
}

}  // namespace app
