#pragma once
// One road piece prefab. Its surface is a run of segments from which the road
// mesh is generated (so the finish is found by scanning the mesh's vertices);
// behind its end a finish ramp carries the finish blocks. Traps, pickup
// spawners, terrain stretches and drag-lane barriers sit on it. Positions are
// local to the piece: x across (0 is the lane's centre), y up, z along the
// road from its start at z = 0.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/pickup_record.h"
#include "engine/math/vector3.h"

namespace content {

class JsonReader;

// A stretch of road. Segments follow each other: each starts where the
// previous one ended, at its end height.
struct RoadSegment {
    float length = 100.0f;   // m along z
    float width = 4.6f;      // m across; lanes are 5 m apart (4 on drag roads)
    float height = 0.0f;     // m of rise over the segment (negative falls): a ramp
    float thickness = 0.5f;  // m of slab below the surface
};

// A finish block on the ramp: a trigger tagged "FinishBlock" whose factor is
// the reward multiplier when the winner stops on it.
struct FinishBlockRecord {
    float start = 0.0f;   // m along the ramp from its foot
    float length = 8.0f;  // m
    int factor = 1;
};

// The ramp behind the finish line, one segment rising from the road's end.
struct FinishRamp {
    float length = 48.0f;
    float width = 4.6f;
    float height = 3.0f;
    std::vector<FinishBlockRecord> blocks;  // in order along the ramp, factors rising
};

// A trap obstacle, tagged "Traps". Its name is its kind for the crash report.
struct TrapRecord {
    std::string name;           // one of kTrapNames
    engine::Vector3 position;   // local; y is the road surface there
    bool newer = true;          // the newer kind, shown only when the remote switch says so
    float armedSeconds = 1.0f;  // arming cycle of its animation: armed this long,
    float safeSeconds = 1.5f;   // then disarmed this long,
    float phaseSeconds = 0.0f;  // starting this far into the cycle
};

// A pickup spawner component on the piece. It acts only on the player's lane.
struct PickupSpawnerRecord {
    std::string kind;          // "moneySpawner", "chestSpawner" or "meshcalculater"
    std::string prefab;        // key spawners: the key pickup's name ("" for coins: MoneyPrefab)
    PickupRecord pickup;       // that pickup, resolved on load
    engine::Vector3 position;  // local position of the spawner object
};

// A terrain trigger stretch of a wheel-transformation road.
struct TerrainStretch {
    std::string tag;      // "normalarea", "waterarea", "ıcearea" or "Tutorialıce"
    float zStart = 0.0f;  // m, local
    float zEnd = 0.0f;
};

// A drag-lane barrier part; on lane 1 "Bariyer" parts move aside and
// "Bariyer2" parts are removed.
struct BarrierRecord {
    std::string tag;  // "Bariyer" or "Bariyer2"
    engine::Vector3 position;
    engine::Vector3 size{0.3f, 1.0f, 20.0f};
};

struct RoadPiece {
    std::string name;
    engine::Vector3 rotation;  // euler degrees; each lane copy takes it
    std::vector<RoadSegment> surface;
    FinishRamp finishRamp;
    std::vector<TrapRecord> traps;
    std::vector<PickupSpawnerRecord> spawners;
    std::vector<TerrainStretch> stretches;
    std::vector<BarrierRecord> barriers;
    std::string source;  // "<file>: roads[i]", for messages
};

// The trap names the crash report tells apart; other names would be reported
// only as a plain trap crash, so content uses these.
inline constexpr std::array<std::string_view, 13> kTrapNames = {"Spike_small",
                                                                "Spike_small (1)",
                                                                "Spike_med",
                                                                "Spike_big",
                                                                "Axe Trap",
                                                                "Axe Trap (1)",
                                                                "Wrecking Ball(c)",
                                                                "Wrecking Ball(c) (1)",
                                                                "Road Blockade",
                                                                "Road Blockade (1)",
                                                                "Road Blockade (3)",
                                                                "Press MAchine(c)",
                                                                "Press MAchine(c) (1)"};
inline constexpr std::array<std::string_view, 4> kTerrainTags = {
    "normalarea", "waterarea", "\u0131cearea", "Tutorial\u0131ce"};
inline constexpr std::array<std::string_view, 3> kSpawnerKinds = {"moneySpawner", "chestSpawner",
                                                                  "meshcalculater"};
inline constexpr std::array<std::string_view, 2> kBarrierTags = {"Bariyer", "Bariyer2"};

// Reads the fields of one road object. Spawner prefabs are names only here;
// the loader resolves them.
void ReadRoadPiece(JsonReader& reader, RoadPiece& piece);

}  // namespace content
