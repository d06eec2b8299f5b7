#pragma once
// Every prefab record of the content, by name: the car, road and pickup
// records of the files under assets/Prefabs/. Each file is a JSON object with
// any of the arrays "cars", "roads" and "pickups"; names are unique across
// all files, and the level data lists refer to records by name.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/car_record.h"
#include "content/json_reader.h"
#include "content/pickup_record.h"
#include "content/road_piece.h"

namespace content {

class PrefabLibrary {
  public:
    // Reads every "*.json" directly under `dir`, in file-name order; `label`
    // is the folder as messages show it ("Prefabs"). Then resolves the key
    // spawners' pickups.
    void LoadFolder(const std::string& dir, const std::string& label,
                    std::vector<std::string>& errors);
    // Adds the records of one parsed file, named `file` in messages.
    void AddFile(const JsonValue& document, const std::string& file,
                 std::vector<std::string>& errors);
    // Fills each spawner's `pickup` from its `prefab` name.
    void ResolveSpawners(std::vector<std::string>& errors);

    const CarRecord* FindCar(std::string_view name) const;
    const RoadPiece* FindRoad(std::string_view name) const;
    const PickupRecord* FindPickup(std::string_view name) const;

    const std::vector<CarRecord>& cars() const { return cars_; }
    const std::vector<RoadPiece>& roads() const { return roads_; }
    const std::vector<PickupRecord>& pickups() const { return pickups_; }

  private:
    // False (with an error) when `name` is empty or already taken.
    bool Claim(const std::string& name, const std::string& source,
               std::vector<std::string>& errors);

    std::vector<CarRecord> cars_;
    std::vector<RoadPiece> roads_;
    std::vector<PickupRecord> pickups_;
    std::map<std::string, std::string, std::less<>> owners_;  // name -> source of its record
};

}  // namespace content
