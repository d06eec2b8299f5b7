// Reading and checking the shipped content: the start-up cost of the content
// assets (loaded once per run and shared by every scene load).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_goal.h"
#include "content/content_loader.h"
#include "content/content_validator.h"
#include "content/json_document.h"
#include "content/road_mesh.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_file.h"

namespace {

const bool kGoal = bench::Goal(
    "none of its own: part of the level 6 build with its content read (race_bench, <= 4 ms)");

// As the game finds them: share/revline/assets beside the binary's folder.
const std::string& kAssets = engine::Resources::root();

void BM_LoadContent(benchmark::State& state) {
    for (auto _ : state) {
        content::ContentLoad load = content::LoadContent(kAssets);
        benchmark::DoNotOptimize(load.content.levelData.playerPrefabs.data());
    }
}
BENCHMARK(BM_LoadContent)->Unit(benchmark::kMillisecond);

// The JSON parse alone, of every content file held in memory: the rest of
// LoadContent is reading the files and filling the records.
void BM_ParseContentJson(benchmark::State& state) {
    std::vector<std::string> texts;
    std::string why;
    for (const char* folder : {"/Prefabs", "/Scriptables"})
        for (const auto& e : std::filesystem::directory_iterator(kAssets + folder))
            if (e.path().extension() == ".json")
                texts.push_back(engine::ReadTextFile(e.path(), &why).value_or(""));
    for (auto _ : state)
        for (const std::string& text : texts) {
            std::optional<content::JsonDocument> doc = content::JsonDocument::Parse(text);
            if (!doc) state.SkipWithError("a content file is not valid JSON");
            benchmark::DoNotOptimize(doc);
        }
}
BENCHMARK(BM_ParseContentJson)->Unit(benchmark::kMillisecond);

void BM_ValidateLoadedContent(benchmark::State& state) {
    content::ContentLoad load = content::LoadContent(kAssets);
    auto exists = [](std::string_view) { return true; };
    for (auto _ : state) benchmark::DoNotOptimize(content::ValidateContent(load.content, exists));
}
BENCHMARK(BM_ValidateLoadedContent)->Unit(benchmark::kMicrosecond);

// One lane's road mesh, as the level builder makes it for each lane.
void BM_BuildRoadMesh(benchmark::State& state) {
    content::ContentLoad load = content::LoadContent(kAssets);
    const content::RoadPiece& piece = load.content.levelData.roadPrefabs[34];
    for (auto _ : state) benchmark::DoNotOptimize(content::BuildRoadMesh(piece).vertices.data());
}
BENCHMARK(BM_BuildRoadMesh)->Unit(benchmark::kMicrosecond);

}  // namespace
