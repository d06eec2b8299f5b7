#pragma once
// A writable copy of the shipped assets folder for tests that break one thing.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/resources/resources.h"

namespace content_test {

// Found at run time as the game finds it (share/revline/assets beside the binary's folder).
inline std::string ShippedAssets() {
    return engine::Resources::root();
}

class AssetsCopy {
  public:
    AssetsCopy() {
        static int serial = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("revline-content-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::copy(ShippedAssets() + "/Scriptables", dir_ / "Scriptables");
        std::filesystem::copy(ShippedAssets() + "/Prefabs", dir_ / "Prefabs");
    }
    ~AssetsCopy() { std::filesystem::remove_all(dir_); }
    AssetsCopy(const AssetsCopy&) = delete;
    AssetsCopy& operator=(const AssetsCopy&) = delete;

    std::string dir() const { return dir_.string(); }

    // Rewrites the JSON file at `relative` (e.g. "Scriptables/MapPool.json") after `edit`.
    void EditJson(const std::string& relative,
                  const std::function<void(nlohmann::json&)>& edit) const {
        std::ifstream in(dir_ / relative);
        nlohmann::json doc = nlohmann::json::parse(in);
        edit(doc);
        WriteText(relative, doc.dump(2));
    }
    void WriteText(const std::string& relative, const std::string& text) const {
        std::ofstream(dir_ / relative, std::ios::binary | std::ios::trunc) << text;
    }

  private:
    std::filesystem::path dir_;
};

}  // namespace content_test
