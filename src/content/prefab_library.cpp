/*
 * Collects car, road and pickup records from a folder of JSON files and finds them by name. Each
 * parsed file is read into temporary lists, and a record moves into the library once its name is
 * claimed. Spawners are resolved last, when the pickups of the whole folder are known. The three
 * kinds share one table of names, so a car and a road cannot have the same one. Errors are
 * gathered while loading goes on.
 */
#include "content/prefab_library.h"

#include <algorithm>
#include <filesystem>

namespace content {

namespace fs = std::filesystem;

void PrefabLibrary::LoadFolder(const std::string& dir, const std::string& label,
                               std::vector<std::string>& errors) {
    std::error_code ec;
    std::vector<fs::path> files;
    // If the folder cannot be opened, the iterator equals the end iterator, so the loop body is
    // skipped and ec is tested afterwards.
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        errors.push_back(label + ": the prefab folder cannot be read (" + dir + ")");
        return;
    }
    // Directory order is unspecified. Sorting fixes which of two equal names wins: if a.json and
    // b.json both define one, the record from a.json stays.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::string file = label + "/" + f.filename().string();
        if (std::optional<JsonDocument> doc = ParseJsonFile(f.string(), file, errors))
            AddFile(doc->root(), file, errors);
    }
    ResolveSpawners(errors);
}

bool PrefabLibrary::Claim(const std::string& name, const std::string& source,
                          std::vector<std::string>& errors) {
    if (name.empty()) {
        errors.push_back(source + " has no name");
        return false;
    }
    // emplace leaves an existing entry alone, so on a clash it->second is still the source of the
    // first owner, which the message quotes.
    auto [it, fresh] = owners_.emplace(name, source);
    if (!fresh) {
        errors.push_back(source + " is named \"" + name + "\", already the name of " + it->second);
        return false;
    }
    return true;
}

void PrefabLibrary::AddFile(const JsonValue& document, const std::string& file,
                            std::vector<std::string>& errors) {
    JsonReader r(document, file, "", errors);
    if (!r.ExpectObject()) return;
    std::vector<CarRecord> cars;
    std::vector<RoadPiece> roads;
    std::vector<PickupRecord> pickups;
    r.Objects("cars", cars, [](JsonReader& c, CarRecord& car) { ReadCarRecord(c, car); });
    r.Objects("roads", roads, [](JsonReader& c, RoadPiece& road) { ReadRoadPiece(c, road); });
    r.Objects("pickups", pickups, [](JsonReader& c, PickupRecord& p) { ReadPickupRecord(c, p); });
    r.RejectUnknownKeys();
    // Cars claim before roads and roads before pickups, so within one file a road named like a car
    // is the one dropped. The move comes after the claim, which still needs the name.
    for (CarRecord& c : cars)
        if (Claim(c.name, c.source, errors)) cars_.push_back(std::move(c));
    for (RoadPiece& p : roads)
        if (Claim(p.name, p.source, errors)) roads_.push_back(std::move(p));
    for (PickupRecord& p : pickups)
        if (Claim(p.name, p.source, errors)) pickups_.push_back(std::move(p));
}

// Works on the whole library, so a road in a.json may name a key defined in z.json. Roads added
// later through AddFile need another call.
void PrefabLibrary::ResolveSpawners(std::vector<std::string>& errors) {
    for (RoadPiece& road : roads_)
        for (size_t i = 0; i < road.spawners.size(); ++i) {
            PickupSpawnerRecord& s = road.spawners[i];
            if (s.prefab.empty()) continue;
            if (const PickupRecord* p = FindPickup(s.prefab))
                s.pickup = *p;
            else
                errors.push_back(road.source + ".spawners[" + std::to_string(i) +
                                 "].prefab names pickup \"" + s.prefab +
                                 "\", which no prefab file defines");
        }
}

namespace {

template <class T>
const T* FindByName(const std::vector<T>& records, std::string_view name) {
    // Names are unique, so the first match is the sole one. The returned pointer is good until
    // records are added, as growth of the vector may move them.
    auto it =
        std::find_if(records.begin(), records.end(), [&](const T& r) { return r.name == name; });
    return it == records.end() ? nullptr : &*it;
}

}  // namespace

const CarRecord* PrefabLibrary::FindCar(std::string_view name) const {
    return FindByName(cars_, name);
}
const RoadPiece* PrefabLibrary::FindRoad(std::string_view name) const {
    return FindByName(roads_, name);
}
const PickupRecord* PrefabLibrary::FindPickup(std::string_view name) const {
    return FindByName(pickups_, name);
}

}  // namespace content
