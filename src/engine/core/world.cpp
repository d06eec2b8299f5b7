/*
 * Runs the life cycle of objects and the frame loop. An added component is awoken at once or when
 * a build closes, then waits in pendingStart_ until a frame starts it and puts it in updateList_,
 * from which the per-phase call lists are made. Frame advances the clock, runs starts, fixed
 * steps, updates, invokes, routines and late updates, and ends with queued destroys and a pending
 * scene load. Callbacks may add or remove things in the middle of a loop, so many loops work on
 * copies or fixed counts, and removal often leaves a null or a flag to be swept later.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/routine_state.h"

namespace engine {

namespace {
// Innermost live World. Each one remembers its predecessor in previous_ and puts it back when
// destroyed, so nested worlds must go in reverse order of creation.
World* g_world = nullptr;
// Frame times are sums of 1/60 s steps; a wait of exactly one second must not
// miss its frame by a rounding error.
constexpr double kTimeEpsilon = 1e-7;

// Moments at which routines resume. RunPhase counts differently: its phase 2 is LateUpdate, which
// comes before kPhaseEndOfFrame.
enum Phase { kPhaseFixed = 0, kPhaseUpdate = 1, kPhaseEndOfFrame = 2 };

// Decides whether a wait is over in this phase. Seconds follows scaled game time and Realtime the
// unscaled sum; with until at 1.0, a frameTime of 0.99999999 passes thanks to kTimeEpsilon.
bool Ready(const Routine::Wait& w, const TimeState& t, int phase) {
    switch (w.kind) {
        case WaitKind::None:
            return phase == kPhaseUpdate;
        case WaitKind::Seconds:
            return phase == kPhaseUpdate && t.frameTime + kTimeEpsilon >= w.until;
        case WaitKind::Realtime:
            return phase == kPhaseUpdate && t.realtimeSinceStartup + kTimeEpsilon >= w.until;
        case WaitKind::Until:
            return phase == kPhaseUpdate && (!w.predicate || w.predicate());
        case WaitKind::NextFrame:
            return phase == kPhaseUpdate && t.frameCount > w.frame;
        case WaitKind::FixedUpdate:
            return phase == kPhaseFixed && t.fixedStepCount > w.fixedStep;
        case WaitKind::EndOfFrame:
            return phase == kPhaseEndOfFrame;
        case WaitKind::Child:
            return false;  // resumed by its child's completion
    }
    return false;
}
}  // namespace

// One scheduled call. next is in frameTime seconds, and ownerId is tested before the method is
// called because the raw owner pointer may outlive its object. Cancelling only sets a flag, so
// RunInvokes can go on by index.
struct World::Invocation {
    Behaviour* owner;
    uint64_t ownerId;
    std::string method;
    const MethodTable::Fn* fn;
    double next;
    double rate;
    bool repeat;
    bool cancelled = false;
};

World::World() : previous_(g_world) {
    g_world = this;
}

World::~World() {
    // Tear down in an order that lets OnDisable/OnDestroy still see the world.
    for (auto& s : routines_) KillRoutine(*s);
    routines_.clear();
    std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots) DestroyGameObjectTree(r);
    objects_.clear();
    systems_.clear();
    ownedSystems_.clear();
    // Restored last, so callbacks above still find this world through instance().
    g_world = previous_;
}

World& World::instance() {
    assert(g_world && "no World is current: create one (tests) or start the application first");
    return *g_world;
}
World* World::current() {
    return g_world;
}

void World::LogException(Component* c, const char* what, const char* message) {
    Log::Error("ENGINE", "exception in {}.{} on '{}': {}", c ? c->TypeName() : "?", what,
               c && c->gameObject() ? c->gameObject()->name : "?", message);
}

// ---- objects -----------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->name = std::move(name);
    go->worldSlot_ = objects_.size();
    objects_.push_back(std::move(owned));
    roots_.push_back(go);
    auto t = std::unique_ptr<Transform>(new Transform());
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    go->transform_->gameObject_ = go;
    // Marked as already awoken and started, so the Transform gets no Awake or Start and never
    // enters pendingStart_.
    go->transform_->awoken_ = go->transform_->started_ = true;
    go->transform_->hasUpdate_ = false;
    if (parent) go->transform_->SetParent(parent->transform(), false);
    return go;
}

void World::RootsChanged(GameObject* go) {
    bool isRoot = go->transform()->parent() == nullptr;
    auto it = std::find(roots_.begin(), roots_.end(), go);
    if (isRoot && it == roots_.end()) roots_.push_back(go);
    if (!isRoot && it != roots_.end()) roots_.erase(it);
}

void World::DontDestroyOnLoad(GameObject* go) {
    // DoLoadScene looks at the flag on roots only, so it has to be set there.
    GameObject* root = go->transform()->root()->gameObject();
    if (root != go)
        Log::Warning("ENGINE", "DontDestroyOnLoad on '{}' keeps its root '{}'", go->name,
                     root->name);
    root->dontDestroyOnLoad_ = true;
}

// Sequence numbers settle the call order among components of equal ExecutionOrder. One added to an
// inactive object outside a build isn't awoken here; ActiveChanged does it later.
void World::ComponentAdded(Component* c) {
    c->sequence_ = nextSequence_++;
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(c);
        return;
    }
    if (c->gameObject()->activeInHierarchy()) AwakeAndEnable(c);
}

void World::EndBuild() {
    assert(buildDepth_ > 0 && "EndBuild without BeginBuild");
    // Builds nest, and only the outermost close wakes the queued components.
    if (--buildDepth_ > 0) return;
    std::vector<Component*> list;
    list.swap(pendingAwake_);
    std::stable_sort(list.begin(), list.end(), [](Component* a, Component* b) {
        return a->ExecutionOrder() < b->ExecutionOrder();
    });
    for (Component* c : list) {
        // An earlier Awake in this loop may have destroyed this one or woken it by activating its
        // object.
        if (c->destroyRequested() || c->awoken_) continue;
        if (c->gameObject()->activeInHierarchy()) AwakeAndEnable(c);
    }
}

// Sets each flag before its callback, so a callback that leads back here can't trigger itself
// again. Start isn't called here but queued for RunPendingStarts.
void World::AwakeAndEnable(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        Guard(c, "Awake", [&] { c->Awake(); });
        if (c->destroyRequested()) return;
        if (!c->started_) pendingStart_.push_back(c);
    }
    // Tested after Awake, which may have disabled the component or deactivated its object.
    if (c->enabled() && !c->enabledCalled_ && c->gameObject()->activeInHierarchy()) {
        c->enabledCalled_ = true;
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
    }
}

// enabledCalled_ pairs the callbacks: OnDisable runs only after an OnEnable, and once for each.
void World::Disable(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    Guard(c, "OnDisable", [&] { c->OnDisable(); });
}

// Under an inactive object or during a build nothing is called; ActiveChanged or EndBuild reads
// enabled() when the time comes.
void World::ComponentEnabledChanged(Component* c, bool enabled) {
    if (!c->gameObject()->activeInHierarchy() || buildDepth_ > 0) return;
    if (enabled)
        AwakeAndEnable(c);
    else
        Disable(c);
}

void World::ActiveChanged(GameObject* go, bool nowActive) {
    if (buildDepth_ > 0) {
        return;  // the closing build awakes whatever is active then
    }
    // Copy the subtree first: callbacks may reshape it.
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{go->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* g = t->gameObject();
        if (g != go && !g->activeSelf()) continue;  // its own flag keeps it inactive either way
        subtree.push_back(g);
        // Pushed in reverse so the stack pops them in sibling order: for children A and B, A and
        // its subtree come first.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
            stack.push_back(*it);
    }
    for (GameObject* g : subtree) {
        std::vector<Component*> comps;
        for (auto& c : g->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->destroyRequested()) continue;
            if (nowActive) {
                AwakeAndEnable(c);
            } else {
                Disable(c);
                // Deactivating an object ends its routines, whereas disabling a single component
                // through ComponentEnabledChanged leaves them running.
                StopRoutines(c);
            }
        }
    }
}

// Marks the object now and leaves the deletion to ProcessDestroys at the end of the frame, so it
// is still there for callbacks running meanwhile. Null and repeated requests do nothing.
void World::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds > 0.0f) {
        // A delayed object isn't marked yet and behaves as normal until due. The delay follows
        // scaled time: 2 s at frameTime 5 falls due at 7.
        delayedDestroys_.push_back({Ref<Object>(object), time_.frameTime + delaySeconds});
        return;
    }
    if (object->destroyRequested_) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("ENGINE", "a Transform cannot be destroyed; destroy its GameObject instead");
        return;
    }
    object->destroyRequested_ = true;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // Mark the whole tree so Find and GetComponent stop seeing it at once.
        std::vector<Transform*> stack{go->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->destroyRequested_ = true;
            for (Transform* c : t->children()) stack.push_back(c);
        }
    }
    destroyQueue_.push_back(Ref<Object>(object));
}

void World::DestroyImmediate(Object* object) {
    if (!object) return;
    DestroyNow(object);
}

void World::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectTree(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c, true);
    }
}

// Ends a component: OnDisable, then OnDestroy if it was ever awoken, then its routines and
// invokes. detach is false when the caller is walking components_ and will clear it itself.
void World::DestroyComponentNow(Component* c, bool detach) {
    Disable(c);
    if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    StopRoutines(c);
    CancelInvokes(c, {});
    // Each list holds only components at one stage of their life; a scene
    // unload destroys hundreds, so the lists it cannot be in are not searched.
    if (c->started_) {
        if (c->hasUpdate_) {  // a Transform never is in a list
            // Nulled, not erased, because RunPhase may be stepping through these lists by index.
            std::replace(updateList_.begin(), updateList_.end(), c,
                         static_cast<Component*>(nullptr));
            for (auto& list : phaseLists_)
                std::replace(list.begin(), list.end(), c, static_cast<Component*>(nullptr));
        }
    } else if (c->awoken_) {
        std::erase(pendingStart_, c);
    } else {
        std::erase(pendingAwake_, c);
    }
    if (detach) {
        auto& comps = c->gameObject()->components_;
        auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
        if (it != comps.end()) comps.erase(it);  // deletes c
    }
}

void World::DestroyGameObjectTree(GameObject* go) {
    // Children first, as they depend on their parents, never the other way.
    std::vector<Transform*> children = go->transform()->children();
    // Works on a copy, as each child removes itself from the real list.
    for (Transform* c : children) DestroyGameObjectTree(c->gameObject());
    // Runs newest first, so the Transform, which CreateGameObject added first, comes last. None is
    // deleted before components_.clear(), so the callbacks can still reach the other components.
    for (auto it = go->components_.rbegin(); it != go->components_.rend(); ++it)
        DestroyComponentNow(it->get(), false);
    if (Transform* p = go->transform()->parent()) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), go->transform()), sib.end());
    }
    std::erase(roots_, go);
    go->components_.clear();
    const size_t slot = go->worldSlot_;
    if (slot < objects_.size() && objects_[slot].get() == go) {
        // Fills the gap with the last object to avoid shifting: removing slot 1 of 5 moves the
        // object from slot 4 to 1 and updates its worldSlot_.
        std::swap(objects_[slot], objects_.back());
        objects_[slot]->worldSlot_ = slot;
        objects_.pop_back();  // deletes go
    }
}

void World::ProcessDestroys() {
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (time_.frameTime + kTimeEpsilon >= delayedDestroys_[i].at) {
            // The reference is null if the object has gone in the meantime, and Destroy accepts
            // that. A due object joins destroyQueue_ and is deleted by the loop below.
            Destroy(delayedDestroys_[i].object.get());
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Destroying can queue more (OnDestroy may destroy others): drain until empty.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> queue;
        queue.swap(destroyQueue_);
        for (auto& ref : queue)
            if (Object* o = ref.get()) DestroyNow(o);
    }
    if (updateListDirty_ ||
        std::find(updateList_.begin(), updateList_.end(), nullptr) != updateList_.end()) {
        std::erase(updateList_, nullptr);
    }
}

// ---- the frame loop ------------------------------------------------------------

void World::SortUpdateList() {
    std::erase(updateList_, nullptr);  // DestroyImmediate leaves holes
    // Lower ExecutionOrder first, then older first: order 0 with sequence 3 comes before order 0
    // with sequence 7, and order -10 before both.
    std::stable_sort(updateList_.begin(), updateList_.end(), [](Component* a, Component* b) {
        int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
        return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
    });
    phaseListsStale_ = true;
}

// Calls one phase on its own list, where phases 0, 1 and 2 are FixedUpdate, Update and LateUpdate.
// A bit set in lacks_ keeps a component out of that phase: for phase 2 the mask is 1 << 2 = 4.
template <class Call>
void World::RunPhase(int phase, const char* what, Call&& call) {
    const uint8_t lacks = static_cast<uint8_t>(1u << phase);
    std::vector<Component*>& list = phaseLists_[phase];
    if (phaseListsStale_) {
        for (int p = 0; p < 3; ++p) {
            phaseLists_[p].clear();
            for (Component* c : updateList_)
                if (c && c->hasUpdate_ && !(c->lacks_ & (1u << p))) phaseLists_[p].push_back(c);
        }
        phaseListsStale_ = false;
    }
    // Only the components started before the phase began; a destroyed one leaves a null.
    const size_t n = list.size();
    bool holes = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) {
            holes = true;
            continue;
        }
        if (!c->isActiveAndEnabled()) continue;
        Guard(c, what, [&] { call(c); });
        // Read through the slot: a component destroyed in its own call is null there.
        if (list[i] && (list[i]->lacks_ & lacks)) holes = true;
    }
    // Swept only after the loop, so the indices above stay valid.
    if (holes)
        std::erase_if(list, [lacks](const Component* c) { return !c || (c->lacks_ & lacks); });
}

void World::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> ready, waiting;
    for (Component* c : pendingStart_) {
        if (c->isActiveAndEnabled())
            ready.push_back(c);
        else
            waiting.push_back(c);
    }
    // Set before any Start runs, so components awoken inside a Start join the new list and wait
    // for the next frame.
    pendingStart_ = std::move(waiting);
    // Components on inactive objects wait here for ever; re-sorting the update list each frame for
    // them costs a lot.
    if (ready.empty()) return;
    std::stable_sort(ready.begin(), ready.end(), [](Component* a, Component* b) {
        int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
        return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
    });
    for (Component* c : ready) {
        if (c->destroyRequested() || c->started_) continue;
        c->started_ = true;
        Guard(c, "Start", [&] { c->Start(); });
        updateList_.push_back(c);
    }
    SortUpdateList();
}

void World::Frame(double dt) {
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    t.realtimeSinceStartup += dt;
    // Long frames are capped before scaling: with a maximum of 0.1 and a scale of 0.5, a dt of 0.3
    // gives 0.05.
    t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.frameTime += t.deltaTime;
    t.time = t.frameTime;

    RunPendingStarts();

    // Physics steps follow scaled time: at time scale 0 none run.
    t.fixedAccumulator += t.deltaTime;
    int guard = 0;
    // Runs as many whole steps as have built up: 0.05 s with a step of 0.02 gives two and carries
    // 0.01 over. At most 64 run in one frame; the rest stays in the accumulator.
    while (t.fixedAccumulator + kTimeEpsilon >= t.fixedDeltaTime && guard++ < 64) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        t.time = t.fixedTime;
        RunPhase(0, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
        float fdt = static_cast<float>(t.fixedDeltaTime);
        for (auto& [order, s] : systems_) s->OnFixedUpdate(fdt);
        for (auto& [order, s] : systems_) s->OnPhysicsStep(fdt);
        // Counted before routines resume, so a FixedUpdate wait recorded ahead of this step is now
        // over.
        ++t.fixedStepCount;
        ResumeRoutines(kPhaseFixed);
        t.inFixedStep = false;
        t.time = t.frameTime;
    }
    // kTimeEpsilon can let a step run slightly early and leave a tiny negative rest.
    if (t.fixedAccumulator < 0.0) t.fixedAccumulator = 0.0;

    RunPhase(1, "Update", [](Component* c) { c->Update(); });
    RunInvokes();
    ResumeRoutines(kPhaseUpdate);
    for (auto& [order, s] : systems_) s->OnUpdate();

    RunPhase(2, "LateUpdate", [](Component* c) { c->LateUpdate(); });
    for (auto& [order, s] : systems_) s->OnLateUpdate();
    ResumeRoutines(kPhaseEndOfFrame);

    ProcessDestroys();
    if (pendingScene_ >= 0) {
        int idx = pendingScene_;
        // Cleared first, so a LoadScene call made while the scene loads is kept for the next
        // frame.
        pendingScene_ = -1;
        DoLoadScene(idx);
    }
}

void World::Frames(int count, double dt) {
    for (int i = 0; i < count; ++i) Frame(dt);
}

// ---- routines ----------------------------------------------------------------------

RoutineHandle World::StartRoutine(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!owner->gameObject()->activeInHierarchy() || owner->destroyRequested()) {
        Log::Error("ENGINE", "routine of {} not started: '{}' is inactive or destroyed",
                   owner->TypeName(), owner->gameObject()->name);
        h.destroy();
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->owner = owner;
    s->ownerId = owner->GetInstanceID();
    routines_.push_back(s);
    Resume(s);
    return RoutineHandle(s);
}

// A coroutine can't be destroyed while it is executing, so a running one is only flagged and
// Resume kills it at its next suspension. A waiting child goes with its parent.
void World::KillRoutine(RoutineState& s) {
    if (s.done) return;
    if (s.running) {
        s.stopRequested = true;
        return;
    }
    s.done = true;
    if (s.child) KillRoutine(*s.child);
    if (s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
}

// Runs a routine until it ends or has to wait; a child that finishes at once doesn't stop the
// loop. done is tested each time round because a child run below may have stopped its parent.
void World::Resume(const std::shared_ptr<RoutineState>& s) {
    while (!s->done) {
        s->handle.promise().wait = {};
        s->running = true;
        s->handle.resume();
        s->running = false;
        auto& promise = s->handle.promise();
        if (s->handle.done()) {
            if (promise.error) {
                // Rethrown just to read its message; an exception ends this routine and goes no
                // further.
                try {
                    std::rethrow_exception(promise.error);
                } catch (const std::exception& e) {
                    LogException(s->owner, "routine", e.what());
                } catch (...) {
                    LogException(s->owner, "routine", "unknown exception");
                }
            }
            s->handle.destroy();
            s->handle = {};
            s->done = true;
            return;
        }
        if (s->stopRequested) {
            s->stopRequested = false;
            KillRoutine(*s);
            return;
        }
        if (promise.wait.kind != WaitKind::Child) return;
        // Run the child at once, like a fresh routine; the parent waits for it.
        auto child = std::make_shared<RoutineState>();
        child->handle = promise.wait.child;
        promise.wait.child = {};
        child->owner = s->owner;
        child->ownerId = s->ownerId;
        s->child = child;
        Resume(child);
        // A child that must wait goes into routines_ and is resumed from there; the parent
        // continues once ResumeRoutines sees it done.
        if (!child->done) {
            routines_.push_back(child);
            return;
        }
        s->child.reset();  // finished within the same frame: continue the parent now
    }
}

void World::ResumeRoutines(int phase) {
    // Routines added during the pass aren't looked at until the next one.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // Most routines are still waiting: they are looked at through the list,
        // and held (the list may grow under a resumed one) only to be run or killed.
        const RoutineState& waiting = *routines_[i];
        if (waiting.done || waiting.running) continue;
        // Checked by id, as the owner pointer may no longer be valid.
        if (!Object::IsAlive(waiting.ownerId)) {
            std::shared_ptr<RoutineState> s = routines_[i];
            KillRoutine(*s);
            continue;
        }
        const Routine::Wait& w = waiting.handle.promise().wait;
        // Child waits are settled here and not in Ready, which has no access to the child's state.
        bool ready = w.kind == WaitKind::Child
                         ? (waiting.child && waiting.child->done && phase == kPhaseUpdate)
                         : Ready(w, time_, phase);
        if (!ready) continue;
        std::shared_ptr<RoutineState> s = routines_[i];
        s->child.reset();
        Resume(s);
    }
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

void World::StopRoutine(const RoutineHandle& handle) {
    if (auto s = handle.lock()) KillRoutine(*s);
}

void World::StopRoutines(const Component* owner) {
    for (auto& s : routines_)
        if (s->owner == owner) KillRoutine(*s);
}

// A parent waiting on an unfinished child counts as two.
int World::runningRoutineCount() const {
    int n = 0;
    for (auto& s : routines_) n += !s->done;
    return n;
}

// ---- invocations by name ------------------------------------------------------------

void World::AddInvoke(Behaviour* owner, std::string_view method, float delay, float rate,
                      bool repeat) {
    const MethodTable* table = owner->Methods();
    const MethodTable::Fn* fn = table ? table->Find(method) : nullptr;
    if (!fn) {
        Log::Error("ENGINE", "{} has no method '{}' to invoke (add it to its Methods() table)",
                   owner->TypeName(), method);
        return;
    }
    // Without a positive rate next would never move forward, and one frame would use up all the
    // calls RunInvokes allows.
    if (repeat && rate <= 0.0f) {
        Log::Error("ENGINE", "InvokeRepeating of {}.{} needs a rate above 0, got {}",
                   owner->TypeName(), method, rate);
        return;
    }
    auto inv =
        std::make_unique<Invocation>(Invocation{owner, owner->GetInstanceID(), std::string(method),
                                                fn, time_.frameTime + delay, rate, repeat});
    invokes_.push_back(std::move(inv));
}

// An empty method matches all of the owner's calls, which is how DestroyComponentNow uses it.
void World::CancelInvokes(const Component* owner, std::string_view method) {
    for (auto& inv : invokes_)
        if (inv->owner == owner && (method.empty() || inv->method == method)) inv->cancelled = true;
}

bool World::IsInvoking(const Component* owner, std::string_view method) const {
    for (auto& inv : invokes_)
        if (!inv->cancelled && inv->owner == owner && (method.empty() || inv->method == method))
            return true;
    return false;
}

void World::RunInvokes() {
    // Calls scheduled by a callback wait until the next frame. inv stays valid while the vector
    // grows, because the entries are held by pointer.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        Invocation* inv = invokes_[i].get();
        int calls = 0;
        // Catches up on missed repeats: next 1.0, rate 0.1 and frameTime 1.25 give calls for 1.0,
        // 1.1 and 1.2. The cap of 1000 carries any rest over to the next frame.
        while (!inv->cancelled && Object::IsAlive(inv->ownerId) &&
               time_.frameTime + kTimeEpsilon >= inv->next && calls++ < 1000) {
            // Settled before the call, so a one-shot no longer counts as pending inside its own
            // callback and may schedule itself again.
            if (inv->repeat)
                inv->next += inv->rate;
            else
                inv->cancelled = true;
            Guard(inv->owner, inv->method.c_str(), [&] { (*inv->fn)(*inv->owner); });
        }
        if (!Object::IsAlive(inv->ownerId)) inv->cancelled = true;
    }
    std::erase_if(invokes_, [](const std::unique_ptr<Invocation>& i) { return i->cancelled; });
}

// ---- scenes --------------------------------------------------------------------------

int World::AddScene(std::string name, SceneBuilder builder) {
    scenes_.emplace_back(std::move(name), std::move(builder));
    return static_cast<int>(scenes_.size()) - 1;
}

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::Error("ENGINE", "no scene at build index {} ({} scenes)", buildIndex, sceneCount());
        return;
    }
    // Only noted here; Frame loads it at the end. A later request in the same frame replaces it.
    pendingScene_ = buildIndex;
}

int World::SceneIndex(std::string_view name) const {
    for (int i = 0; i < sceneCount(); ++i)
        if (scenes_[i].first == name) return i;
    return -1;
}

void World::LoadScene(std::string_view name) {
    int i = SceneIndex(name);
    if (i < 0) {
        Log::Error("ENGINE", "no scene named '{}'", name);
        return;
    }
    LoadScene(i);
}

void World::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::Error("ENGINE", "no scene at build index {} ({} scenes)", buildIndex, sceneCount());
        return;
    }
    pendingScene_ = -1;
    DoLoadScene(buildIndex);
}

// Replaces the scene: drops the roots not marked by DontDestroyOnLoad, tells the systems, then
// builds. The active scene is set before the builder runs, so builder code already sees the new
// one.
void World::DoLoadScene(int buildIndex) {
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots_)
        if (!r->dontDestroyOnLoad_) doomed.push_back(r);
    for (GameObject* r : doomed) {
        if (Object::IsAlive(r->GetInstanceID())) DestroyGameObjectTree(r);
    }
    std::erase(updateList_, nullptr);
    for (auto& [order, s] : systems_) s->OnSceneUnloaded();
    activeScene_ = {buildIndex, scenes_[buildIndex].first};
    {
        BuildScope build(*this);
        try {
            scenes_[buildIndex].second(*this);
        } catch (const std::exception& e) {
            // What was built before the failure stays, and the loaded callbacks still run.
            Log::Error("ENGINE", "building scene '{}' failed: {}", activeScene_.name, e.what());
        }
    }
    for (auto& fn : sceneLoaded_) fn(activeScene_);
}

int World::OnSceneLoaded(std::function<void(const SceneInfo&)> fn) {
    sceneLoaded_.push_back(std::move(fn));
    return static_cast<int>(sceneLoaded_.size()) - 1;
}

// ---- systems and application events -------------------------------------------------

void World::AddSystem(System* system, int order) {
    systems_.emplace_back(order, system);
    // Lower order runs first, and equal orders keep the sequence in which they were added.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
}

void World::RemoveSystem(System* system) {
    std::erase_if(systems_, [system](auto& p) { return p.second == system; });
}

void World::SetApplicationPause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // A copy, as callbacks may change updateList_. Components that haven't started aren't in it
    // and aren't told.
    std::vector<Component*> list(updateList_.begin(), updateList_.end());
    for (Component* c : list)
        if (c && c->isActiveAndEnabled())
            Guard(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void World::SetApplicationFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    std::vector<Component*> list(updateList_.begin(), updateList_.end());
    for (Component* c : list)
        if (c && c->isActiveAndEnabled())
            Guard(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
}

}  // namespace engine
