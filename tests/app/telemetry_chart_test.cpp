// The telemetry chart's files: the SVG is a well-formed document carrying the
// series, the finish line, each finish moment and the shift markers; the PNG
// is a real picture of the file size; bad paths are refused with the reason,
// on their own and on the command line.
#include "app/telemetry_chart.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/telemetry.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace {

using app::TelemetryCar;
using app::TelemetryShift;
using app::TelemetryTrace;

// Ten seconds of a level-6 race at 20 samples a second: the player finishes
// second at 9.5 s, "Zed" won at 8 s, and a rival whose name needs escaping in
// SVG was placed third, still short of the line.
TelemetryTrace SmallRace() {
    TelemetryTrace t;
    t.level = 6;
    t.finishZ = 400.0f;
    t.outcome = "Failed";
    t.ended = true;
    const char* names[] = {"You", "Zed", "Ri<v>&al"};
    const float pace[] = {42.0f, 50.0f, 35.0f};  // m/s
    for (int c = 0; c < 3; ++c) {
        TelemetryCar car;
        car.name = names[c];
        car.player = c == 0;
        t.cars.push_back(car);
    }
    for (int i = 0; i <= 190; ++i) {
        const double s = i / 20.0;
        t.seconds.push_back(s);
        t.playerInGreen.push_back(i >= 40 && i < 45 ? 1 : 0);
        for (int c = 0; c < 3; ++c) {
            TelemetryCar& car = t.cars[static_cast<size_t>(c)];
            car.kmh.push_back(static_cast<float>(pace[c] * 3.6 * std::min(1.0, s / 4)));
            car.engineFraction.push_back(static_cast<float>(std::fmod(s, 2.0) / 2.0));
            car.gear.push_back(1 + static_cast<int>(s / 2));
            car.z.push_back(static_cast<float>(pace[c] * s));
        }
    }
    t.cars[0].finishSeconds = 9.5;
    t.cars[0].place = 1;
    t.cars[1].finishSeconds = 8.0;
    t.cars[1].place = 0;
    t.cars[2].place = 2;
    t.leaderboard = {"Zed", "You", "Ri<v>&al"};
    TelemetryShift toFirst{0.0, 0, 1, std::nullopt}, green{2.0, 1, 2, true},
        early{3.1, 2, 3, false}, neutral{6.0, 3, 0, std::nullopt};
    t.shifts = {toFirst, green, early, neutral};
    return t;
}

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Empty when `xml` is one well-formed element tree (tags nest and close,
// attribute values are quoted, text holds no raw '<' or stray '&'), else where it is not.
std::string WellFormedProblem(const std::string& xml) {
    std::vector<std::string> open;
    size_t i = 0, roots = 0;
    if (xml.rfind("<?xml", 0) == 0) i = xml.find("?>") + 2;
    const std::regex entity("^&(amp|lt|gt|quot|apos|#[0-9]+);");
    const std::regex attrs(R"(^(\s+[A-Za-z_:][-A-Za-z0-9_:.]*="[^"<]*")*\s*/?$)");
    while (i < xml.size()) {
        if (xml[i] == '<') {
            const size_t end = xml.find('>', i);
            if (end == std::string::npos) return "a tag never closes at " + std::to_string(i);
            std::string tag = xml.substr(i + 1, end - i - 1);
            if (tag.empty()) return "an empty tag at " + std::to_string(i);
            if (tag[0] == '/') {
                if (open.empty() || open.back() != tag.substr(1))
                    return "</" + tag.substr(1) + "> closes " +
                           (open.empty() ? "nothing" : "<" + open.back() + ">");
                open.pop_back();
            } else {
                const size_t nameEnd = tag.find_first_of(" \t\n/");
                const std::string name = tag.substr(0, nameEnd);
                if (!std::regex_match(tag.substr(name.size()), attrs))
                    return "bad attributes in <" + tag + ">";
                if (open.empty()) ++roots;
                if (tag.back() != '/') open.push_back(name);
            }
            i = end + 1;
        } else {
            if (xml[i] == '&' && !std::regex_search(xml.substr(i, 8), entity))
                return "a raw '&' at " + std::to_string(i);
            if (xml[i] == '>') return "a raw '>' in text at " + std::to_string(i);
            if (open.empty() && !std::isspace(static_cast<unsigned char>(xml[i])))
                return "text outside the root at " + std::to_string(i);
            ++i;
        }
    }
    if (!open.empty()) return "<" + open.back() + "> never closes";
    if (roots != 1) return std::to_string(roots) + " root elements";
    return "";
}

// The attributes of every element named `name`, in document order.
std::vector<std::map<std::string, std::string>> Elements(const std::string& svg,
                                                         const std::string& name) {
    std::vector<std::map<std::string, std::string>> out;
    const std::regex element("<" + name + R"(\s([^>]*)/?>)");
    const std::regex attr(R"(([-a-z]+)="([^"]*)\")");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
         it != std::sregex_iterator(); ++it) {
        std::map<std::string, std::string> a;
        const std::string body = (*it)[1];
        for (auto at = std::sregex_iterator(body.begin(), body.end(), attr);
             at != std::sregex_iterator(); ++at)
            a[(*at)[1]] = (*at)[2];
        out.push_back(a);
    }
    return out;
}

std::vector<std::pair<float, float>> Points(const std::string& list) {
    std::vector<std::pair<float, float>> out;
    std::istringstream in(list);
    std::string pair;
    while (in >> pair) {
        const size_t comma = pair.find(',');
        out.emplace_back(std::stof(pair.substr(0, comma)), std::stof(pair.substr(comma + 1)));
    }
    return out;
}

class TelemetryChartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("revline-chart-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string WriteSvg(const TelemetryTrace& t) {
        const std::filesystem::path file = dir / "race.svg";
        EXPECT_EQ(app::WriteTelemetry(t, file.string()), "");
        return Read(file);
    }
    std::filesystem::path dir;
};

TEST_F(TelemetryChartTest, TheSvgIsAWellFormedDocumentOfTheFileSize) {
    // An empty trace too: the live chart shows one before the first race.
    for (const TelemetryTrace& t : {SmallRace(), TelemetryTrace{}}) {
        const std::string svg = WriteSvg(t);
        EXPECT_EQ(WellFormedProblem(svg), "");
        const auto root = Elements(svg, "svg");
        ASSERT_EQ(root.size(), 1u);
        EXPECT_EQ(root[0].at("width"), std::to_string(app::kTelemetryChartWidth));
        EXPECT_EQ(root[0].at("height"), std::to_string(app::kTelemetryChartHeight));
    }
    // The checker itself refuses what a careless writer would produce.
    EXPECT_NE(WellFormedProblem("<svg><text>a & b</text></svg>"), "");
    EXPECT_NE(WellFormedProblem("<svg><text>a</svg>"), "");
    EXPECT_NE(WellFormedProblem("<svg><rect x=1/></svg>"), "");
}

TEST_F(TelemetryChartTest, TheSvgNamesTheCarsAndLabelsTheAxesWithUnits) {
    const std::string svg = WriteSvg(SmallRace());
    for (const char* text :
         {"Level 6 race: Failed in 9.5 s", "You · 2nd · 9.50 s", "Zed · 1st · 8.00 s",
          "Ri&lt;v&gt;&amp;al · 3rd · 68 m short", "Speed (km/h)", "Distance along the road (z, m)",
          "race time (s)", "Gear (0: neutral)", "finish line", "shift in the green zone"})
        EXPECT_NE(svg.find(std::string(">") + text + "<"), std::string::npos) << text;
    EXPECT_EQ(svg.find("Ri<v>"), std::string::npos);
    // Before the first race the live chart names no level and no finish line.
    const std::string none = WriteSvg(TelemetryTrace{});
    EXPECT_NE(none.find(">No race yet"), std::string::npos);
    EXPECT_EQ(none.find("Level 0"), std::string::npos);
    EXPECT_EQ(none.find("finish line at"), std::string::npos);
}

TEST_F(TelemetryChartTest, TheSvgDrawsEverySeriesTheFinishLineAndEachFinishMoment) {
    const TelemetryTrace race = SmallRace();
    const std::string svg = WriteSvg(race);
    std::map<std::string, int> solidByColour;  // stroke → polylines of 10 points or more
    std::vector<float> finishX;                // vertical dashed lines
    int horizontalDashed = 0;
    for (const auto& line : Elements(svg, "polyline")) {
        const auto points = Points(line.at("points"));
        ASSERT_GE(points.size(), 2u);
        if (!line.count("stroke-dasharray")) {
            if (points.size() >= 10) ++solidByColour[line.at("stroke")];
            continue;
        }
        if (points.size() == 2 && points[0].first == points[1].first)
            finishX.push_back(points[0].first);
        if (points.size() == 2 && points[0].second == points[1].second) ++horizontalDashed;
    }
    // Each car has its own colour and a curve in each of the four panels.
    ASSERT_EQ(solidByColour.size(), 3u);
    for (const auto& [colour, count] : solidByColour) EXPECT_EQ(count, 4) << colour;
    // The finish line across the distance panel (and its key in the legend).
    EXPECT_GE(horizontalDashed, 1);
    // Two cars finished: a dashed line through every panel at each one's moment, the winner's
    // first.
    std::set<float> moments(finishX.begin(), finishX.end());
    ASSERT_EQ(moments.size(), 2u);
    EXPECT_EQ(finishX.size(), 8u);
    // The time axis is linear from 0 at the plot's left: 8 s and 9.5 s keep their ratio.
    const auto frames = Elements(svg, "rect");
    float plotLeft = 1e9f;
    for (const auto& r : frames)
        if (r.count("stroke")) plotLeft = std::min(plotLeft, std::stof(r.at("x")));
    EXPECT_NEAR((*moments.begin() - plotLeft) / (*moments.rbegin() - plotLeft), 8.0 / 9.5, 0.01);
}

TEST_F(TelemetryChartTest, ARivalThatRunsOnAnothersCurveIsDashedSoBothShow) {
    // "Twin" drives Zed's car a hair behind it all race: drawn solid, it would
    // hide Zed. It is dashed in each panel and in the legend, at Zed's width;
    // the others stay solid. A copy of the player is not a rival to hide.
    TelemetryTrace race = SmallRace();
    TelemetryCar twin = race.cars[1];
    twin.name = "Twin";
    for (float& v : twin.kmh) v -= 1.0f;
    for (float& z : twin.z) z -= 2.0f;
    twin.finishSeconds.reset();
    twin.place = 3;
    race.cars.push_back(twin);
    TelemetryCar playerCopy = race.cars[0];
    playerCopy.name = "Echo";
    playerCopy.player = false;
    playerCopy.finishSeconds.reset();
    playerCopy.place = 4;
    race.cars.push_back(playerCopy);
    const std::string svg = WriteSvg(race);
    // stroke → {solid curves, dashed curves} of 10 points or more, and the
    // dashed legend keys (two points on a row).
    std::map<std::string, std::pair<int, int>> curves;
    std::map<std::string, std::string> widthOf;
    std::map<std::string, int> dashedKeys;
    for (const auto& line : Elements(svg, "polyline")) {
        const auto points = Points(line.at("points"));
        const bool dashed = line.count("stroke-dasharray") > 0;
        if (points.size() >= 10) {
            auto& [solid, dash] = curves[line.at("stroke")];
            ++(dashed ? dash : solid);
            widthOf[line.at("stroke")] = line.at("stroke-width");
        } else if (dashed && points.size() == 2 && points[0].second == points[1].second) {
            ++dashedKeys[line.at("stroke")];
        }
    }
    ASSERT_EQ(curves.size(), 5u);
    std::vector<std::pair<int, int>> counts;
    for (const auto& [colour, c] : curves) counts.push_back(c);
    std::sort(counts.begin(), counts.end());
    // Four solid cars (Echo's curves differ from the player's only in colour),
    // one dashed in all four panels.
    EXPECT_EQ(counts, (std::vector<std::pair<int, int>>{{0, 4}, {4, 0}, {4, 0}, {4, 0}, {4, 0}}));
    std::string twinColour;
    for (const auto& [colour, c] : curves)
        if (c.second == 4) twinColour = colour;
    EXPECT_EQ(dashedKeys[twinColour], 1);
    // As wide as the curve it lies on: the solid one nearest to it in the speed panel.
    std::map<std::string, std::vector<std::pair<float, float>>> speedCurve;  // first per colour
    for (const auto& line : Elements(svg, "polyline")) {
        const auto points = Points(line.at("points"));
        if (points.size() >= 10 && !speedCurve.count(line.at("stroke")))
            speedCurve[line.at("stroke")] = points;
    }
    auto apart = [](const auto& a, const auto& b) {
        float most = 1e9f;
        if (a.size() != b.size()) return most;
        most = 0;
        for (size_t k = 0; k < a.size(); ++k)
            most = std::max(most, std::hypot(a[k].first - b[k].first, a[k].second - b[k].second));
        return most;
    };
    std::string under;
    float nearest = 1e9f;
    for (const auto& [colour, points] : speedCurve)
        if (colour != twinColour && apart(points, speedCurve[twinColour]) < nearest)
            nearest = apart(points, speedCurve[twinColour]), under = colour;
    EXPECT_LT(nearest, 10.0f);
    EXPECT_EQ(widthOf[twinColour], widthOf[under]);
}

TEST_F(TelemetryChartTest, ShiftMarkersAreColouredByTheKnobsVerdict) {
    // Speed and engine panels each mark every shift; the legend shows one of each kind.
    auto fills = [this](const TelemetryTrace& t) {
        std::map<std::string, int> count;
        for (const auto& c : Elements(WriteSvg(t), "circle")) ++count[c.at("fill")];
        return count;
    };
    const std::map<std::string, int> before =
        fills(SmallRace());  // not judged, green, outside, not judged
    std::vector<int> counts;
    for (const auto& [fill, n] : before) counts.push_back(n);
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{3, 3, 5}));
    // Turning the outside shift green moves its two markers from one fill to the other.
    TelemetryTrace judgedGreen = SmallRace();
    judgedGreen.shifts[2].green = true;
    const std::map<std::string, int> after = fills(judgedGreen);
    std::multiset<std::pair<int, int>> moves;  // per fill: markers before, after
    for (const auto& [fill, n] : before) moves.insert({n, after.count(fill) ? after.at(fill) : 0});
    EXPECT_EQ(moves, (std::multiset<std::pair<int, int>>{{3, 1}, {3, 5}, {5, 5}}));
}

TEST_F(TelemetryChartTest, ThePngIsAPictureOfTheFileSizeWithTheCarsInIt) {
    const std::filesystem::path file = dir / "race.PNG";
    ASSERT_EQ(app::WriteTelemetry(SmallRace(), file.string()), "");
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, app::kTelemetryChartWidth);
    EXPECT_EQ(h, app::kTelemetryChartHeight);
    // Mostly white paper, with plenty of ink that is neither white nor grey: the coloured curves.
    size_t white = 0, coloured = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = pixels + 4 * i;
        const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
        if (lo > 245) ++white;
        if (hi - lo > 80) ++coloured;
    }
    stbi_image_free(pixels);
    EXPECT_GT(white, static_cast<size_t>(w * h / 2));
    EXPECT_GT(coloured, 20000u);
}

TEST_F(TelemetryChartTest, AWriteThatCannotHappenSaysWhy) {
    const std::string missing = (dir / "no-such-folder" / "race.svg").string();
    const std::string error = app::WriteTelemetry(SmallRace(), missing);
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_NE(app::WriteTelemetry(SmallRace(), (dir / "race.jpg").string()).find(".svg or .png"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "race.jpg"));
}

// ---- the --telemetry option ------------------------------------------------------------

int Parse(std::vector<std::string> args, app::Options& options, std::string& err) {
    args.insert(args.begin(), "revline");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStderr();
    const int status = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options);
    err = ::testing::internal::GetCapturedStderr();
    return status;
}

TEST_F(TelemetryChartTest, TheOptionRefusesAPathItCouldNotWriteBeforeAnythingRuns) {
    std::filesystem::create_directories(dir / "folder.svg");
    std::ofstream(dir / "file").put('x');
    const std::string d = dir.string();
    struct Case {
        std::string path;
        std::string reason;  // empty: accepted
    } cases[] = {
        {d + "/race.svg", ""},
        {d + "/race.PNG", ""},
        {"race.svg", ""},  // the current folder
        {d + "/race.jpg", "needs a file name ending in .svg or .png"},
        {d + "/race", "needs a file name ending in .svg or .png"},
        {d + "/.svg", "needs a file name ending in .svg or .png"},
        {d + "/svg", "needs a file name ending in .svg or .png"},
        {d + "/folder.svg", "that is a folder, not a file"},
        {d + "/missing/race.svg", "no folder '" + d + "/missing'"},
        {d + "/file/race.svg", "'" + d + "/file' is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(app::TelemetryPathProblem(c.path), c.reason);
        app::Options options;
        std::string err;
        const int status = Parse({"--headless", "--telemetry", c.path}, options, err);
        if (c.reason.empty()) {
            EXPECT_EQ(status, -1);
            EXPECT_EQ(err, "");
            EXPECT_EQ(options.telemetryFile, c.path);
        } else {
            EXPECT_EQ(status, 2);
            EXPECT_EQ(err, "revline: --telemetry '" + c.path +
                               "': expected a FILE.svg or FILE.png in a folder that exists (" +
                               c.reason + ")\n");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "race.svg")) << "checking the path wrote a file";
}

}  // namespace
