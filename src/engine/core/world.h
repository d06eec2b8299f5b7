#pragma once
// The runtime every game object lives in: objects and components with their
// lifecycle, time, the frame loop, scenes, delayed routines, timed
// invocations and the systems (tweens, physics) that hook into the loop.
//
// One World is current at a time (World::instance()); tests make their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine {

// A subsystem ticked by the frame loop. All hooks run on the main thread.
class System {
  public:
    virtual ~System() = default;
    virtual void OnFixedUpdate(float fixedDeltaSeconds) {}  // after the components' FixedUpdate
    virtual void OnPhysicsStep(float fixedDeltaSeconds) {}  // then the simulation and its callbacks
    virtual void OnUpdate() {}                              // after Update, invokes and routines
    virtual void OnLateUpdate() {}                          // after LateUpdate
    virtual void OnSceneUnloaded() {}                       // the scene's objects are gone
};

struct TimeState {
    double time = 0.0;       // scaled seconds since start (fixed time inside a physics step)
    double frameTime = 0.0;  // scaled seconds at the current frame
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;
    double timeScale = 1.0;
    double fixedAccumulator = 0.0;
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world; asserts when there is none.
    static World& instance();
    static World* current();

    // ---- the frame loop ----
    // Advances one frame of `unscaledDeltaSeconds` (1/60 in headless runs).
    void Frame(double unscaledDeltaSeconds);
    void Frames(int count, double unscaledDeltaSeconds = 1.0 / 60.0);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // ---- objects ----
    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    // Takes effect at the end of the frame (or after delaySeconds of scaled time).
    void Destroy(Object* object, float delaySeconds = 0.0f);
    // At once; for builders and tests, never from inside the object's own callbacks.
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* object);
    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    // While a build is open, Awake and OnEnable wait until the outermost
    // build closes, so builders can set a component's fields before it wakes.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    class BuildScope {
      public:
        explicit BuildScope(World& w) : w_(w) { w_.BeginBuild(); }
        ~BuildScope() { w_.EndBuild(); }

      private:
        World& w_;
    };

    // ---- scenes (build order) ----
    using SceneBuilder = std::function<void(World&)>;
    int AddScene(std::string name, SceneBuilder builder);
    // At the end of the current frame.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    void ReloadScene() { LoadScene(activeScene_.buildIndex); }
    // At once; for start-up and tests.
    void LoadSceneNow(int buildIndex);
    SceneInfo activeScene() const { return activeScene_; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    // The build index of the scene of that name, or -1.
    int SceneIndex(std::string_view name) const;
    const std::string& SceneName(int buildIndex) const { return scenes_.at(buildIndex).first; }
    bool sceneLoadPending() const { return pendingScene_ >= 0; }
    // Called after every scene load with the scene loaded.
    int OnSceneLoaded(std::function<void(const SceneInfo&)> fn);

    // ---- systems ----
    // Lower order runs first in every phase. The World does not own the system.
    void AddSystem(System* system, int order = 0);
    void RemoveSystem(System* system);
    // The world's own instance of a system type, created (and added at `order`) on
    // first use and destroyed with the world: physics, tweens and the like.
    template <class T>
    T& GetOrCreateSystem(int order = 0);
    template <class T>
    T* FindSystem() const;

    // ---- application events ----
    void SetApplicationPause(bool paused);
    void SetApplicationFocus(bool focused);
    bool applicationPaused() const { return paused_; }
    bool applicationFocused() const { return focused_; }

    // ---- used by Behaviour and GameObject ----
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutines(const Component* owner);
    void AddInvoke(Behaviour* owner, std::string_view method, float delay, float rate, bool repeat);
    void CancelInvokes(const Component* owner, std::string_view method);  // empty: all of them
    bool IsInvoking(const Component* owner, std::string_view method) const;
    void ComponentAdded(Component* c);
    void ComponentEnabledChanged(Component* c, bool enabled);
    void ActiveChanged(GameObject* root, bool nowActive);
    void RootsChanged(GameObject* object);

    // Runs a lifecycle call, logging (never propagating) an exception it throws.
    template <class F>
    void Guard(Component* c, const char* what, F&& fn);

    int runningRoutineCount() const;

  private:
    struct Invocation;
    struct Pending;
    void RunPendingStarts();
    void AwakeAndEnable(Component* c);
    void Disable(Component* c);
    void ResumeRoutines(int phase);
    void Resume(const std::shared_ptr<RoutineState>& s);
    void KillRoutine(RoutineState& s);
    void RunInvokes();
    void ProcessDestroys();
    void DestroyNow(Object* object);
    void DestroyGameObjectTree(GameObject* go);
    void DestroyComponentNow(Component* c, bool detach);
    void DoLoadScene(int buildIndex);
    void SortUpdateList();
    // Runs one phase's callback on its list, rebuilt first when the started set changed.
    template <class Call>
    void RunPhase(int phase, const char* what, Call&& call);
    void LogException(Component* c, const char* what, const char* message);

    TimeState time_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> updateList_;  // started components, by (ExecutionOrder, sequence)
    // Per phase (FixedUpdate, Update, LateUpdate): updateList_ without the
    // components whose class has no callback of that phase. Most have none,
    // and walking them three times a frame and once a physics step was a
    // fifth of a race's time.
    std::vector<Component*> phaseLists_[3];
    bool phaseListsStale_ = true;
    std::vector<Component*> pendingStart_;  // awoken, waiting for their first frame
    std::vector<Component*> pendingAwake_;  // created inside an open build
    bool updateListDirty_ = false;
    uint64_t nextSequence_ = 1;
    int buildDepth_ = 0;

    struct DelayedDestroy {
        Ref<Object> object;
        double at;
    };
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<std::unique_ptr<Invocation>> invokes_;

    std::vector<std::pair<std::string, SceneBuilder>> scenes_;
    SceneInfo activeScene_;
    int pendingScene_ = -1;
    std::vector<std::function<void(const SceneInfo&)>> sceneLoaded_;

    std::vector<std::pair<int, System*>> systems_;
    std::vector<std::unique_ptr<System>> ownedSystems_;
    bool paused_ = false;
    bool focused_ = true;
    World* previous_ = nullptr;
};

template <class T>
T& World::GetOrCreateSystem(int order) {
    if (T* existing = FindSystem<T>()) return *existing;
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    ownedSystems_.push_back(std::move(owned));
    AddSystem(raw, order);
    return *raw;
}

template <class T>
T* World::FindSystem() const {
    for (auto& s : ownedSystems_)
        if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
}

template <class F>
void World::Guard(Component* c, const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogException(c, what, e.what());
    } catch (...) {
        LogException(c, what, "unknown exception");
    }
}

}  // namespace engine
