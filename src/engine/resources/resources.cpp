#include "engine/resources/resources.h"

#include <cxxabi.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/resources/text_asset.h"

namespace engine {

namespace {

using Erased = std::shared_ptr<void>;

struct Entry {
    Erased object;  // loaded, generated or registered
    std::function<Erased()>
        provider;             // null for objects registered directly and for loader results
    bool registered = false;  // survives ClearCache
    // The loader found nothing here: asked again, it is not asked again (a scene
    // probes every language slot several times) until the cache is cleared.
    bool missing = false;
};

template <class Map>
void ForgetMisses(Map& entries) {
    std::erase_if(entries, [](const auto& item) { return item.second.missing; });
}

// The assets ship beside the binary, <prefix>/bin/revline reading
// <prefix>/share/revline/assets: so an installed copy, a copy moved to another
// folder and the build folder (which links that path to the source tree's
// assets) all find theirs. Where the binary's own path cannot be read (no
// /proc, as in a bare chroot), the install prefix's assets, then the working
// folder's.
std::string AssetsBesideBinary() {
    const std::filesystem::path kRelative = "share/revline/assets";
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) return (exe.parent_path().parent_path() / kRelative).string();
    for (const std::filesystem::path prefix : {REVLINE_INSTALL_PREFIX, "/usr", "/usr/local"}) {
        const std::filesystem::path installed = prefix / kRelative;
        if (std::filesystem::is_directory(installed, ec)) return installed.string();
    }
    return kRelative.string();
}

// Set by SetDefaultRoot; kept across Reset.
std::string& DefaultRootOverride() {
    static std::string dir;
    return dir;
}

std::string DefaultRoot() {
    return DefaultRootOverride().empty() ? AssetsBesideBinary() : DefaultRootOverride();
}

struct State {
    std::string root = DefaultRoot();
    std::map<std::pair<std::type_index, std::string>, Entry> entries;
    std::unordered_map<std::type_index, std::function<Erased(const std::string&)>> loaders;
};

std::shared_ptr<TextAsset> LoadTextFile(const std::string& path);

void InstallBuiltInLoaders(State& s) {
    s.loaders[typeid(TextAsset)] = [](const std::string& path) -> Erased {
        return LoadTextFile(path);
    };
}

State& GetState() {
    static State s = [] {
        State init;
        InstallBuiltInLoaders(init);
        return init;
    }();
    return s;
}

// A resource path stays inside the root: "..", absolute paths and empty parts are refused.
bool InsideRoot(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    std::filesystem::path p(path);
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::shared_ptr<TextAsset> LoadTextFile(const std::string& path) {
    if (!InsideRoot(path)) {
        throw ResourceError("RESOURCES: TextAsset path '" + path +
                            "' must be relative and stay inside the root");
    }
    namespace fs = std::filesystem;
    const fs::path root(GetState().root);
    for (const char* ext : {".json", ".txt", ""}) {
        fs::path file = root / (path + ext);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw ResourceError("RESOURCES: cannot read '" + file.string() +
                                "': " + std::strerror(errno));
        std::ostringstream text;
        text << in.rdbuf();
        auto asset = std::make_shared<TextAsset>();
        asset->path = path;
        asset->file = file.string();
        asset->text = std::move(text).str();
        return asset;
    }
    return nullptr;
}

}  // namespace

std::string Resources::TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    constexpr std::string_view kPrefix = "engine::";
    if (name.rfind(kPrefix, 0) == 0) name.erase(0, kPrefix.size());
    return name;
}

Erased Resources::LoadErased(const std::type_info& type, std::string_view pathView, bool required) {
    State& s = GetState();
    std::string path(pathView);
    auto key = std::make_pair(std::type_index(type), path);
    auto it = s.entries.find(key);
    if (it != s.entries.end()) {
        Entry& e = it->second;
        if (!e.object && e.provider) {
            e.object = e.provider();
            if (!e.object) {
                throw ResourceError("RESOURCES: the generator registered for " + TypeName(type) +
                                    " '" + path + "' produced nothing");
            }
        }
        if (e.object) return e.object;
    }
    auto loader = s.loaders.find(type);
    const bool knownMissing = it != s.entries.end() && it->second.missing;
    if (loader != s.loaders.end() && !knownMissing) {
        Erased object = loader->second(path);
        Entry& e = s.entries[key];
        if (object) {
            e.object = object;
            return object;
        }
        e.missing = true;
    }
    if (!required) return nullptr;
    std::string where =
        loader != s.loaders.end()
            ? " (nothing registered there, and none under the root '" + s.root + "')"
            : " (nothing registered there; register it in code)";
    throw ResourceError("RESOURCES: no " + TypeName(type) + " at path '" + path + "'" + where);
}

void Resources::RegisterErased(const std::type_info& type, std::string_view path, Erased object,
                               std::function<Erased()> provider) {
    if (!object && !provider) {
        Log::Error("RESOURCES", "Register of {} '{}' without an object or a generator; ignored",
                   TypeName(type), path);
        return;
    }
    Entry& e = GetState().entries[{std::type_index(type), std::string(path)}];
    e.object = std::move(object);
    e.provider = std::move(provider);
    e.registered = true;
    e.missing = false;
}

void Resources::RegisterLoaderErased(const std::type_info& type,
                                     std::function<Erased(const std::string&)> loader) {
    State& s = GetState();
    s.loaders[type] = std::move(loader);
    ForgetMisses(s.entries);  // a new loader may find what the old one did not
}

std::vector<std::string> Resources::RegisteredPathsErased(const std::type_info& type) {
    std::vector<std::string> out;
    for (const auto& [key, entry] : GetState().entries)
        if (key.first == std::type_index(type) && entry.registered) out.push_back(key.second);
    return out;  // the map keeps them sorted by path within a type
}

void Resources::SetRoot(std::string directory) {
    GetState().root = std::move(directory);
    ForgetMisses(GetState().entries);
}
const std::string& Resources::root() {
    return GetState().root;
}
void Resources::SetDefaultRoot(std::string directory) {
    DefaultRootOverride() = directory;
    GetState().root = std::move(directory);
    ForgetMisses(GetState().entries);
}

void Resources::ClearCache() {
    auto& entries = GetState().entries;
    for (auto it = entries.begin(); it != entries.end();) {
        Entry& e = it->second;
        if (!e.registered) {
            it = entries.erase(it);
            continue;
        }
        if (e.provider) e.object.reset();
        ++it;
    }
}

void Resources::Reset() {
    State& s = GetState();
    s.entries.clear();
    s.loaders.clear();
    s.root = DefaultRoot();
    InstallBuiltInLoaders(s);
}

}  // namespace engine
