#pragma once
// Assets by resource path: Resources::Load<TextAsset>("Scriptables/LevelData"),
// Resources::Load<AudioClip>("Sounds/Engine_03"). Each (type, path) pair names
// one shared object: every load returns the same instance, so a change made
// to it in memory is seen by every later user.
//
// Where an object comes from, in this order:
//   1. Register<T>(path, object) or Register<T>(path, provider): art and
//      sounds generated in code under their paths;
//   2. the loader registered for T (RegisterLoader<T>); TextAsset has one
//      built in that reads files under the root folder.
// A path that yields nothing is an error raised at load (ResourceError),
// never a null that crashes later; TryLoad is for lookups that may miss.
//
// Main thread only, like everything that game code calls.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/resources/resource_error.h"

namespace engine {

class Resources {
  public:
    template <class T>
    using Provider = std::function<std::shared_ptr<T>()>;
    // Returns null when it has nothing at `path`; throws ResourceError for a broken asset.
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;

    // The T at `path`, the same object on every call. Throws ResourceError naming the
    // type and the path when there is none.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, true));
    }
    // As Load, but null when nothing of type T is at `path`. A broken asset still throws.
    template <class T>
    static std::shared_ptr<T> TryLoad(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, false));
    }

    // Makes `object` the T at `path`, replacing whatever was there (later loads see the new one).
    template <class T>
    static void Register(std::string_view path, std::shared_ptr<T> object) {
        RegisterErased(typeid(T), path, std::static_pointer_cast<void>(std::move(object)), nullptr);
    }
    // The T at `path` is built by `provider` on its first load (generated art, synthesised sound).
    template <class T>
    static void Register(std::string_view path, Provider<T> provider) {
        RegisterErased(typeid(T), path, nullptr,
                       [p = std::move(provider)]() -> std::shared_ptr<void> { return p(); });
    }
    // Asked for every path of type T that nothing was registered under.
    template <class T>
    static void RegisterLoader(Loader<T> loader) {
        RegisterLoaderErased(
            typeid(T), [l = std::move(loader)](const std::string& path) -> std::shared_ptr<void> {
                return l(path);
            });
    }
    // Paths registered for T (not those a loader could find), sorted.
    template <class T>
    static std::vector<std::string> RegisteredPaths() {
        return RegisteredPathsErased(typeid(T));
    }

    // Folder the built-in text loader reads; unless set, share/revline/assets
    // beside the folder of the running binary (<prefix>/bin/..).
    static void SetRoot(std::string directory);
    static const std::string& root();
    // The root Reset returns to from now on, and the root at once (the
    // command line's assets folder, which a restart of the game keeps).
    static void SetDefaultRoot(std::string directory);

    // Forgets loaded and generated objects (the next load builds them again)
    // and the paths a loader found nothing at; objects registered directly stay.
    static void ClearCache();
    // Back to the start state: no registrations, the built-in loaders, the default root.
    static void Reset();

    // "TextAsset" for engine::TextAsset: the name error messages use.
    static std::string TypeName(const std::type_info& type);

  private:
    using Erased = std::shared_ptr<void>;
    static Erased LoadErased(const std::type_info& type, std::string_view path, bool required);
    static void RegisterErased(const std::type_info& type, std::string_view path, Erased object,
                               std::function<Erased()> provider);
    static void RegisterLoaderErased(const std::type_info& type,
                                     std::function<Erased(const std::string&)> loader);
    static std::vector<std::string> RegisteredPathsErased(const std::type_info& type);
};

}  // namespace engine
