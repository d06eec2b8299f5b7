/*
 * Judges an already loaded content set against the rules of the race code and returns the
 * violations as readable lines. One validator object serves one run: the checks go list by list,
 * append to a shared output vector, and carry on after a violation so that a single run shows as
 * much as possible. Cars and road pieces are recognised by their source, so a prefab used in
 * several lists is judged once. Resource paths that do not exist are collected on the way and
 * turned into lines at the very end, which is why that report has to follow the other checks.
 */
#include "content/content_validator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "content/content_indexing.h"
#include "content/road_mesh.h"

namespace content {

namespace {

constexpr int kMinSkyGroups = 8;
constexpr int kMinRivalNames = 40;
constexpr float kLaneSpacing = 5.0f;      // m between lanes
constexpr float kDragLaneSpacing = 4.0f;  // m between drag lanes
// The message about stats.GearCount spells out "0 to 3", so a change here has to be made there
// too.
constexpr int kMaxTransmissionLevel = 3;  // gear gates exist for 5 to 8 gears
// Bounds the gear counts of both the car records and the rival data. Their messages spell out "1
// to 12" and have to change along with it.
constexpr int kMaxGears = 12;

// Works for the tag and name tables as well as for an initializer list, since it needs only
// std::begin and std::end. The comparison is exact, so case and stray spaces count.
template <class List>
bool Contains(const List& list, std::string_view value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// The g format drops trailing zeros and keeps six significant digits: 5.0 prints as "5" and
// 12.34567 as "12.3457".
std::string Num(float v) {
    return fmt::format("{:g}", v);
}

// Holds references to the content and to the lookup function, so both must outlive it. The sets
// and maps below are filled during the run, so a fresh object is needed for each validation.
class Validator {
  public:
    Validator(const ContentSet& content, const ResourceExists& exists)
        : c_(content), exists_(exists) {}

    // The order of the calls is the order of the lines in the result. ReportMissingResources stays
    // last because CheckCars and CheckMapPool fill the list it prints.
    std::vector<std::string> Run() {
        CheckLevelLists();
        CheckCars();
        CheckRoads();
        CheckNames();
        CheckMapPool();
        CheckEnemyData();
        ReportMissingResources();
        // A member is not moved implicitly on return, hence the explicit move. It leaves the
        // output spent, so Run is meant to be called once per object.
        return std::move(out_);
    }

  private:
    // Taking fmt::format_string rather than a plain string lets fmt match the placeholders with
    // the argument types at compile time where the compiler supports it.
    template <class... A>
    void Add(fmt::format_string<A...> f, A&&... a) {
        out_.push_back(fmt::format(f, std::forward<A>(a)...));
    }

    // A resource path a record names; missing ones are reported once each, at the end.
    void Resource(const std::string& path, const std::string& where) {
        // An empty path is reported at once, for each record that has one, and is never looked up;
        // it would otherwise be merged with other empty paths into a single missing resource.
        if (path.empty()) {
            Add("{} is empty: it must name a resource", where);
            return;
        }
        if (exists_(path)) return;
        // The first reference to a path also records its place in missingOrder_, because the map
        // itself sorts by path. Later references only add their location to the existing entry.
        auto [it, fresh] = missing_.try_emplace(path);
        if (fresh) missingOrder_.push_back(path);
        it->second.push_back(where);
    }

    void ReportMissingResources() {
        for (const std::string& path : missingOrder_) {
            const std::vector<std::string>& refs = missing_[path];
            // With three records naming one path the line shows the first of them "and 2 more"; a
            // single reference gets the shorter wording without a count.
            if (refs.size() == 1)
                Add("resource \"{}\" does not exist (named by {})", path, refs[0]);
            else
                Add("resource \"{}\" does not exist (named by {} and {} more)", path, refs[0],
                    refs.size() - 1);
        }
    }

    // Only a lower bound: longer lists pass without a line. The why text ends the message, so it
    // should say which indexing needs the length.
    template <class T>
    void MinSize(const std::vector<T>& list, const char* field, size_t needed, const char* noun,
                 const char* why) {
        if (list.size() < needed)
            Add("LevelData.{} has {} {}, needs at least {}: {}", field, list.size(), noun, needed,
                why);
    }

    // ---- level data lists -------------------------------------------------

    void CheckLevelLists() {
        const LevelAssetCreate& l = c_.levelData;
        if (l.playerPrefabs.size() < kPlayerCarCount)
            Add("LevelData.playerPrefabs has {} cars, needs {}: one per car index 0 to 34",
                l.playerPrefabs.size(), kPlayerCarCount);
        // Both bounds matter: a list that is too short is still checked as far as it goes without
        // reading past its end, and entries beyond kPlayerCarCount get no tag check.
        for (size_t i = 0; i < l.playerPrefabs.size() && i < kPlayerCarCount; ++i)
            CheckPlayerTag(static_cast<int>(i));

        MinSize(l.roadPrefabs, "roadPrefabs", kCycledRoadListLength, "road pieces",
                "levels 1 to 35 use pieces 0 to 34 and later levels cycle through pieces 10 to 34");
        MinSize(l.RoadTransformWheelPrefabs, "RoadTransformWheelPrefabs", kCycledRoadListLength,
                "road pieces", "it is indexed like roadPrefabs, up to piece 34");
        MinSize(l.DragRoadPrefabs, "DragRoadPrefabs", kDragRoadCount, "road pieces",
                "drag levels 1 to 10 use pieces 0 to 9");
        MinSize(l.BonusRoads, "BonusRoads", 1, "road pieces", "bonus levels build from it");
        MinSize(l.OnTheRunRoads, "OnTheRunRoads", 3, "road pieces",
                "one per chase 1 to 3 (entry 1 also serves the level-2 chase)");
        MinSize(l.eventRoadPrefabs, "eventRoadPrefabs", kEventRows, "road pieces",
                "one per EventLevel mod 4");
        // Positions 0 to 2 are left out of the draw, so three rivals without repeats need
        // positions 3, 4 and 5, which makes six cars.
        MinSize(
            l.enemyPrefabs, "enemyPrefabs", 3 + kMaxRivals, "cars",
            "rivals are drawn without repeats from position 3 on, and a level has up to 3 rivals");
        MinSize(l.enemyTransformWheelPrefabs, "enemyTransformWheelPrefabs", 7, "cars",
                "rivals of wheel-transformation levels are drawn from positions 0 to 6");
        MinSize(l.onTheRunEnemyPrefabs, "onTheRunEnemyPrefabs", 3, "cars",
                "one fleeing car per chase 1 to 3");
        MinSize(l.bossPrefabs, "bossPrefabs", 1, "cars", "every fifth level needs a boss");
        MinSize(l.eventEnemyPrefabs, "eventEnemyPrefabs", kEventRows, "cars",
                "one per EventLevel mod 4");

        // Tags are checked per list rather than per prefab, so a wrongly tagged car that sits in
        // two lists gives two lines, each with its own index.
        CheckRivalTags(l.enemyPrefabs, "enemyPrefabs");
        CheckRivalTags(l.enemyTransformWheelPrefabs, "enemyTransformWheelPrefabs");
        CheckRivalTags(l.onTheRunEnemyPrefabs, "onTheRunEnemyPrefabs");
        CheckRivalTags(l.bossPrefabs, "bossPrefabs");
        CheckRivalTags(l.eventEnemyPrefabs, "eventEnemyPrefabs");

        // An empty name stands for a coin that was not given. It is tested first so that a missing
        // coin is not reported as a wrongly tagged one.
        if (l.MoneyPrefab.name.empty())
            Add("LevelData.MoneyPrefab is missing: the coin spawners need a coin");
        else if (l.MoneyPrefab.tag != "Money")
            Add("LevelData.MoneyPrefab \"{}\" is tagged \"{}\", coins need \"Money\"",
                l.MoneyPrefab.name, l.MoneyPrefab.tag);
        if (!l.firstRoadPos.IsFinite()) Add("LevelData.firstRoadPos is not a finite point");
    }

    // The expected tag follows from the position in the list, not from anything in the car record.
    // Reordering playerPrefabs can therefore break the rule with no car changed.
    void CheckPlayerTag(int index) {
        const CarRecord& car = c_.levelData.playerPrefabs[index];
        CarClass cls = CarClassOf(index);
        std::string_view expected = PlayerTagOf(cls);
        // A class without a fixed tag accepts any of the three player tags.
        if (expected.empty()) {
            if (car.tag != "PlayerFirst" && car.tag != "PlayerMid" && car.tag != "PlayerBoss")
                Add("LevelData.playerPrefabs[{}] \"{}\" is tagged \"{}\", a player car needs "
                    "\"PlayerFirst\", "
                    "\"PlayerMid\" or \"PlayerBoss\"",
                    index, car.name, car.tag);
            return;
        }
        if (car.tag == expected) return;
        // The class value indexes this table, so classes with a fixed tag must be numbered 0 to 4
        // in this order. Adding such a class means adding its word here, or the message would read
        // past the end.
        static constexpr const char* kClassNames[] = {"rare", "epic", "unique", "special", "chase"};
        Add("LevelData.playerPrefabs[{}] \"{}\" is tagged \"{}\", a {} car needs \"{}\"", index,
            car.name, car.tag, kClassNames[static_cast<int>(cls)], expected);
    }

    void CheckRivalTags(const std::vector<CarRecord>& cars, const char* field) {
        for (size_t i = 0; i < cars.size(); ++i)
            if (cars[i].tag != "Enemy")
                Add("LevelData.{}[{}] \"{}\" is tagged \"{}\", rivals need \"Enemy\"", field, i,
                    cars[i].name, cars[i].tag);
    }

    // ---- car records ------------------------------------------------------

    void CheckCars() {
        const LevelAssetCreate& l = c_.levelData;
        for (const std::vector<CarRecord>* list :
             {&l.playerPrefabs, &l.enemyPrefabs, &l.enemyTransformWheelPrefabs,
              &l.onTheRunEnemyPrefabs, &l.bossPrefabs, &l.eventEnemyPrefabs})
            for (const CarRecord& car : *list)
                if (seenCars_.insert(car.source).second) CheckCar(car);
    }

    void CheckCar(const CarRecord& car) {
        const std::string at = car.source + " \"" + car.name + "\"";
        // Written as a negated "above 0" so that a NaN, which fails every comparison, is reported
        // like zero or a negative number. A plain "v <= 0" would let it through.
        auto positive = [&](float v, const char* field) {
            if (!(v > 0.0f)) Add("{} has {} {}, it must be above 0", at, field, Num(v));
        };
        if (car.vehicle.vehicleMass <= 0)
            Add("{} has vehicle.vehicleMass {}, it must be above 0", at, car.vehicle.vehicleMass);
        positive(car.scale, "scale");
        positive(car.wheels.radius, "wheels.radius");
        positive(car.body.length, "body.length");
        positive(car.body.width, "body.width");
        positive(car.body.height, "body.height");
        positive(car.torque.engineTorque, "torque.engineTorque");
        positive(car.torque.speedOfGear, "torque.speedOfGear");
        if (car.torque.maxVelocityKMh <= 0)
            Add("{} has torque.maxVelocityKMh {}, it must be above 0", at,
                car.torque.maxVelocityKMh);
        if (car.torque.numberOfGears < 1 || car.torque.numberOfGears > kMaxGears)
            Add("{} has torque.numberOfGears {}, the gearbox knows gears 1 to 12", at,
                car.torque.numberOfGears);

        const CarStats& s = car.stats;
        // The three pairs compare a starting value with its upper limit. Equal values pass, so a
        // car whose stat cannot rise is accepted.
        if (s.TopSpeed < s.MaxSpeed)
            Add("{} has stats.TopSpeed {} below its MaxSpeed {}", at, Num(s.TopSpeed),
                Num(s.MaxSpeed));
        if (s.MaxSpeedOfGear < s.SpeedOfGear)
            Add("{} has stats.MaxSpeedOfGear {} below its SpeedOfGear {}", at,
                Num(s.MaxSpeedOfGear), Num(s.SpeedOfGear));
        if (s.TopNitroTime < s.NitroTime)
            Add("{} has stats.TopNitroTime {} below its NitroTime {}", at, Num(s.TopNitroTime),
                Num(s.NitroTime));
        if (s.GearCount < 0 || s.GearCount > kMaxTransmissionLevel)
            Add("{} has stats.GearCount {}, the gear gates exist for transmission levels 0 to 3",
                at, s.GearCount);

        const std::pair<const WheelSetLook*, const char*> sets[] = {
            {&car.wheelSets.normal, "normal"},
            {&car.wheelSets.water, "water"},
            {&car.wheelSets.ice, "ice"}};
        for (auto [look, name] : sets) {
            // The list is a temporary that lives until the end of the full condition, long enough
            // for the search inside Contains.
            if (!Contains(std::initializer_list<std::string_view>{"tyre", "paddle", "stud"},
                          look->style))
                Add("{} has wheelSets.{}.style \"{}\", not one of \"tyre\", \"paddle\", \"stud\"",
                    at, name, look->style);
            if (!(look->radius > 0.0f))
                Add("{} has wheelSets.{}.radius {}, it must be above 0", at, name,
                    Num(look->radius));
        }
        Resource(car.sounds.engineSound, car.source + ".sounds.engineSound");
    }

    // ---- road pieces ------------------------------------------------------

    void CheckRoads() {
        const LevelAssetCreate& l = c_.levelData;
        const std::pair<const std::vector<RoadPiece>*, float> lists[] = {
            {&l.roadPrefabs, kLaneSpacing},         {&l.RoadTransformWheelPrefabs, kLaneSpacing},
            {&l.DragRoadPrefabs, kDragLaneSpacing}, {&l.BonusRoads, kLaneSpacing},
            {&l.OnTheRunRoads, kLaneSpacing},       {&l.eventRoadPrefabs, kLaneSpacing}};
        // A piece in several lists is checked once, against the narrowest lanes it is laid in.
        std::map<std::string, float> spacing;
        for (auto [list, lanes] : lists)
            for (const RoadPiece& piece : *list) {
                auto [it, fresh] = spacing.try_emplace(piece.source, lanes);
                // A piece in both roadPrefabs and DragRoadPrefabs starts with 5 and is lowered to
                // 4, so a segment 4.5 m wide is reported although it would fit the ordinary lanes.
                if (!fresh) it->second = std::min(it->second, lanes);
            }
        std::set<std::string> checked;
        for (auto [list, lanes] : lists)
            for (const RoadPiece& piece : *list)
                if (checked.insert(piece.source).second) CheckRoad(piece, spacing[piece.source]);
        // A bonus level pays for the coins picked up on its road: a road without them pays nothing.
        std::set<std::string> bonusChecked;
        for (const RoadPiece& piece : l.BonusRoads) {
            const bool coins =
                std::any_of(piece.spawners.begin(), piece.spawners.end(),
                            [](const PickupSpawnerRecord& s) { return s.kind == "moneySpawner"; });
            if (!coins && bonusChecked.insert(piece.source).second)
                Add("{} \"{}\" is a bonus road without a moneySpawner: its bonus level has no "
                    "coins to pick up",
                    piece.source, piece.name);
        }
        std::set<std::string> transformChecked;
        for (const RoadPiece& piece : l.RoadTransformWheelPrefabs) {
            // The tutorial marker does not count as terrain, so a piece with no stretches and a
            // piece with nothing but markers are both reported. This relies on the marker staying
            // at index 3 of kTerrainTags.
            bool hasArea =
                std::any_of(piece.stretches.begin(), piece.stretches.end(),
                            [](const TerrainStretch& s) { return s.tag != kTerrainTags[3]; });
            if (!hasArea && transformChecked.insert(piece.source).second)
                Add("{} \"{}\" is a wheel-transformation road without any terrain stretch",
                    piece.source, piece.name);
        }
    }

    // The checks for traps and stretches measure against the road length, while the finish ramp
    // has its own length and its own coordinates.
    void CheckRoad(const RoadPiece& p, float laneSpacing) {
        const std::string at = p.source + " \"" + p.name + "\"";
        // Ends the check of this piece, so its ramp, traps and spawners are judged only once it
        // has a surface.
        if (p.surface.empty()) {
            Add("{} has no surface segments", at);
            return;
        }
        for (size_t i = 0; i < p.surface.size(); ++i) {
            const RoadSegment& s = p.surface[i];
            // The three sizes share one line per segment, and the negated comparisons report NaN
            // too.
            if (!(s.length > 0.0f) || !(s.width > 0.0f) || !(s.thickness > 0.0f))
                Add("{} surface[{}] needs a length, width and thickness above 0", at, i);
            if (s.width > laneSpacing)
                Add("{} surface[{}] is {} m wide, wider than the {} m between its lanes", at, i,
                    Num(s.width), Num(laneSpacing));
        }
        const float length = RoadLength(p);
        CheckFinishRamp(p, at);
        for (size_t i = 0; i < p.traps.size(); ++i) {
            const TrapRecord& t = p.traps[i];
            if (!Contains(kTrapNames, t.name))
                Add("{} traps[{}] is named \"{}\", not one of the trap names the crash report "
                    "knows",
                    at, i, t.name);
            // Both ends belong to the road: on a 200 m piece a trap at 0 or at 200 passes and one
            // at 200.5 is reported. Unlike the block and stretch checks, this one has no
            // tolerance.
            if (t.position.z < 0.0f || t.position.z > length)
                Add("{} traps[{}] lies at z {}, off the {} m road", at, i, Num(t.position.z),
                    Num(length));
            if (!(t.armedSeconds > 0.0f) || !(t.safeSeconds > 0.0f))
                Add("{} traps[{}] needs armedSeconds and safeSeconds above 0", at, i);
        }
        for (size_t i = 0; i < p.spawners.size(); ++i) CheckSpawner(p.spawners[i], at, i);
        CheckStretches(p, at, length);
        for (size_t i = 0; i < p.barriers.size(); ++i) {
            const BarrierRecord& b = p.barriers[i];
            if (!Contains(kBarrierTags, b.tag))
                Add("{} barriers[{}] is tagged \"{}\", not \"Bariyer\" or \"Bariyer2\"", at, i,
                    b.tag);
            if (!(b.size.x > 0.0f && b.size.y > 0.0f && b.size.z > 0.0f))
                Add("{} barriers[{}] needs a size above 0 on every axis", at, i);
        }
    }

    // Blocks must lie on the ramp, be listed from its start onwards, and have rising factors. Gaps
    // between blocks are allowed, overlaps are not.
    void CheckFinishRamp(const RoadPiece& p, const std::string& at) {
        const FinishRamp& ramp = p.finishRamp;
        if (!(ramp.length > 0.0f) || !(ramp.width > 0.0f))
            Add("{} finishRamp needs a length and width above 0", at);
        if (ramp.blocks.empty()) {
            Add("{} finishRamp has no finish blocks: the winner's coins are counted on them", at);
            return;
        }
        for (size_t i = 0; i < ramp.blocks.size(); ++i) {
            const FinishBlockRecord& b = ramp.blocks[i];
            if (b.factor < 1)
                Add("{} finishRamp.blocks[{}] has factor {}, factors start at 1", at, i, b.factor);
            // The extra millimetre absorbs float rounding when start and length are added. On a 10
            // m ramp a block from 8 with length 2 passes even if the sum comes out as 10.0001.
            if (b.start < 0.0f || !(b.length > 0.0f) || b.start + b.length > ramp.length + 1e-3f)
                Add("{} finishRamp.blocks[{}] spans {} to {} m, outside the {} m ramp", at, i,
                    Num(b.start), Num(b.start + b.length), Num(ramp.length));
            // The first block has no predecessor; the rules below compare neighbours only.
            if (i == 0) continue;
            const FinishBlockRecord& prev = ramp.blocks[i - 1];
            if (b.factor <= prev.factor)
                Add("{} finishRamp.blocks[{}] has factor {}, not above the factor {} of the block "
                    "before it",
                    at, i, b.factor, prev.factor);
            // With a block from 0 to 5 m, the next one may start at 4.9995 but not at 4.9, since
            // the limit is 4.999.
            if (b.start < prev.start + prev.length - 1e-3f)
                Add("{} finishRamp.blocks[{}] starts at {} m, inside the block before it", at, i,
                    Num(b.start));
        }
    }

    void CheckSpawner(const PickupSpawnerRecord& s, const std::string& at, size_t i) {
        // An unknown kind returns early, because the prefab rules below differ between coin and
        // key spawners and could not be chosen.
        if (!Contains(kSpawnerKinds, s.kind)) {
            Add("{} spawners[{}] is of kind \"{}\", not \"moneySpawner\", \"chestSpawner\" or "
                "\"meshcalculater\"",
                at, i, s.kind);
            return;
        }
        // The two groups have opposite rules: a coin spawner must leave its prefab empty, while
        // the other kinds must name one whose pickup is tagged "ches".
        if (s.kind == "moneySpawner") {
            if (!s.prefab.empty())
                Add("{} spawners[{}] names prefab \"{}\", but coins always come from "
                    "LevelData.MoneyPrefab",
                    at, i, s.prefab);
            return;
        }
        if (s.prefab.empty())
            Add("{} spawners[{}] is a key spawner without a key prefab", at, i);
        else if (s.pickup.tag != "ches")
            Add("{} spawners[{}] drops \"{}\", tagged \"{}\"; chest keys need \"ches\"", at, i,
                s.prefab, s.pickup.tag);
    }

    void CheckStretches(const RoadPiece& p, const std::string& at, float length) {
        // Points at the last valid terrain stretch, not simply at the entry before. Entries with
        // an unknown tag or a bad span are skipped, so they cause no follow-up overlap lines. It
        // stays null until a valid stretch is met.
        const TerrainStretch* previous = nullptr;
        for (size_t i = 0; i < p.stretches.size(); ++i) {
            const TerrainStretch& s = p.stretches[i];
            if (!Contains(kTerrainTags, s.tag)) {
                Add("{} stretches[{}] is tagged \"{}\", not one of \"normalarea\", \"waterarea\", "
                    "\"\u0131cearea\", "
                    "\"Tutorial\u0131ce\"",
                    at, i, s.tag);
                continue;
            }
            // A stretch needs a start strictly below its end, so one of zero length is reported.
            // The end may pass the road by a millimetre, the start may not lie below 0.
            if (!(s.zStart < s.zEnd) || s.zStart < 0.0f || s.zEnd > length + 1e-3f) {
                Add("{} stretches[{}] spans {} to {} m, not a stretch of the {} m road", at, i,
                    Num(s.zStart), Num(s.zEnd), Num(length));
                continue;
            }
            if (s.tag == kTerrainTags[3]) continue;  // the tutorial marker may overlap an area
            // Assumes the stretches are listed along the road. After one from 0 to 20 m, a start
            // at 15 is reported and a start at 20 passes; a gap is fine.
            if (previous && s.zStart < previous->zEnd - 1e-3f)
                Add("{} stretches[{}] starts at {} m, before the stretch before it ends at {} m",
                    at, i, Num(s.zStart), Num(previous->zEnd));
            previous = &s;
        }
    }

    // ---- rival names ------------------------------------------------------

    void CheckNames() {
        const TextAsset& file = c_.levelData.textFile;
        std::vector<std::string> names = SplitNameLines(file.text);
        if (names.size() < kMinRivalNames)
            Add("LevelData.textFile \"{}\" has {} names, needs at least {}", file.path,
                names.size(), kMinRivalNames);
        std::set<std::string> seen;
        for (size_t i = 0; i < names.size(); ++i) {
            // A line of only spaces and tabs counts as empty. Such lines never enter the seen set,
            // so several of them are reported as empty and not as repeats.
            if (names[i].empty() || names[i].find_first_not_of(" \t") == std::string::npos)
                Add("LevelData.textFile \"{}\" line {} is empty: a rival would race without a name",
                    file.path, i + 1);
            else if (!seen.insert(names[i]).second)
                Add("LevelData.textFile \"{}\" line {} repeats the name \"{}\": rivals of one race "
                    "need different "
                    "names",
                    file.path, i + 1, names[i]);
        }
    }

    // ---- map pool ---------------------------------------------------------

    void CheckMapPool() {
        const MapPoolAssetCreate& m = c_.mapPool;
        // The colour and texture rules scale with the skies actually present, not with the
        // required minimum: 10 skies need 10 fog colours and 20 road textures.
        const size_t skies = m.skyboxMaterials.size();
        if (skies < kMinSkyGroups)
            Add("MapPool.skyboxMaterials has {} skies, needs at least {} environment groups", skies,
                kMinSkyGroups);
        if (m.fogColors.size() < skies)
            Add("MapPool.fogColors has {} colours for {} skies, needs one per sky",
                m.fogColors.size(), skies);
        if (m.roadTextures.size() < 2 * skies)
            Add("MapPool.roadTextures has {} textures for {} skies, needs {}: two per sky",
                m.roadTextures.size(), skies, 2 * skies);
        // Not covered by the rule of two per sky: with 2 skies, 4 textures satisfy that rule, but
        // entry 4 would still be out of range.
        if (m.roadTextures.size() < 5)
            Add("MapPool.roadTextures has {} textures, needs at least 5: the special car's own "
                "look uses entry 4",
                m.roadTextures.size());
        if (m.CountryMaterial.size() < kCountryCount)
            Add("MapPool.CountryMaterial has {} skies, needs {}: one per country index 1 to 9 "
                "(entry 8 is the "
                "winter sky)",
                m.CountryMaterial.size(), kCountryCount);
        if (m.SpecialRoadMAT.empty())
            Add("MapPool.SpecialRoadMAT has no texture, the winter road needs entry 0");

        for (size_t i = 0; i < m.roadTextures.size(); ++i)
            CheckTexture(m.roadTextures[i], fmt::format("MapPool.roadTextures[{}]", i));
        for (size_t i = 0; i < m.SpecialRoadMAT.size(); ++i)
            CheckTexture(m.SpecialRoadMAT[i], fmt::format("MapPool.SpecialRoadMAT[{}]", i));
        CheckTexture(m.eventRoadTexture, "MapPool.eventRoadTexture");
        Resource(m.roadMaterial.mainTex, "MapPool.roadMaterial._MainTex");
    }

    // Checks the pattern and the path independently, so one texture can give a line for each. A
    // path that does not exist appears only in the closing report.
    void CheckTexture(const TextureRecord& t, const std::string& where) {
        if (!Contains(kRoadPatterns, t.pattern))
            Add("{}.pattern is \"{}\", not one of dashed, solid, double, plain, checker, snow",
                where, t.pattern);
        Resource(t.path, where + ".path");
    }

    // ---- rival data -------------------------------------------------------

    void CheckEnemyData() {
        const EnemyAssetCreate& e = c_.enemyData;
        Rows(e.gearDelayTime.size(), "gearDelayTime");
        Rows(e.speedOfGear.size(), "speedOfGear");
        Rows(e.engineTorque.size(), "engineTorque");
        Rows(e.numberOfGear.size(), "numberOfGear");
        EventRows(e.eventGearDelayTime.size(), "eventGearDelayTime");
        EventRows(e.eventSpeedOfGear.size(), "eventSpeedOfGear");
        EventRows(e.eventEngineTorque.size(), "eventEngineTorque");
        EventRows(e.eventNumberOfGear.size(), "eventNumberOfGear");
        // A shift delay of 0 is allowed, whereas a gear speed or torque of 0 is not; the last
        // argument makes that difference.
        Values(e.gearDelayTime, "gearDelayTime", 0.0f, true);
        Values(e.speedOfGear, "speedOfGear", 0.0f, false);
        Values(e.engineTorque, "engineTorque", 0.0f, false);
        Values(e.eventGearDelayTime, "eventGearDelayTime", 0.0f, true);
        Values(e.eventSpeedOfGear, "eventSpeedOfGear", 0.0f, false);
        Values(e.eventEngineTorque, "eventEngineTorque", 0.0f, false);
        Gears(e.numberOfGear, "numberOfGear");
        Gears(e.eventNumberOfGear, "eventNumberOfGear");
    }

    void Rows(size_t n, const char* field) {
        if (n < kRivalDataRows)
            Add("EnemyData.{} has {} rows, needs {}: levels 1 to 32 use rows 1 to 32 and every "
                "later level row 33",
                field, n, kRivalDataRows);
    }

    void EventRows(size_t n, const char* field) {
        if (n < kEventRows)
            Add("EnemyData.{} has {} rows, needs {}: one per EventLevel mod 4", field, n,
                kEventRows);
    }

    // floorAllowed picks both the comparison and the wording. With a floor of 0, a row of 0 passes
    // as a delay but is reported as a torque "must be above 0".
    void Values(const std::vector<float>& rows, const char* field, float floor, bool floorAllowed) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (floorAllowed ? rows[i] < floor : !(rows[i] > floor))
                Add("EnemyData.{}[{}] is {}, it must be {} {}", field, i, Num(rows[i]),
                    floorAllowed ? "at least" : "above", Num(floor));
    }

    void Gears(const std::vector<int>& rows, const char* field) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] < 1 || rows[i] > kMaxGears)
                Add("EnemyData.{}[{}] is {}, the gearbox knows gears 1 to 12", field, i, rows[i]);
    }

    // Referenced, not copied: the set can be large, and the caller keeps it alive for the length
    // of the run.
    const ContentSet& c_;
    const ResourceExists& exists_;
    std::vector<std::string> out_;
    // Sources of the cars already checked, shared by the car lists.
    std::set<std::string> seenCars_;
    // Missing path to the places that name it, in the order they were met. missingOrder_ holds the
    // same paths in first-seen order, one entry for each key here.
    std::map<std::string, std::vector<std::string>> missing_;
    std::vector<std::string> missingOrder_;
};

}  // namespace

std::vector<std::string> ValidateContent(const ContentSet& content, const ResourceExists& exists) {
    // The temporary validator lives until Run has returned, and the result owns its strings, so
    // nothing in it refers back to the content.
    return Validator(content, exists).Run();
}

std::vector<std::string> CheckContent(const std::string& assetsDir, const ResourceExists& exists) {
    ContentLoad load = LoadContent(assetsDir);
    if (!load.ok()) return load.errors;
    return ValidateContent(load.content, exists);
}

}  // namespace content
