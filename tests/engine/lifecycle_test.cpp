/*
 * Checks the order in which the world calls component callbacks, and how objects are woken,
 * disabled, found and destroyed. Recorder components append "id.Callback" to the shared list
 * g_calls, and tests compare that list, or a part picked out by Only, with the expected order.
 * Since the list is global, a test has to clear it before the calls it wants to count. The last
 * tests look at the world's object count and at liveness by instance id instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Shared by the recording components in this file and kept between tests; entries are in call
// order.
std::vector<std::string> g_calls;

// Writes down each callback under its own id, so that the order between several components becomes
// visible.
class Recorder : public Behaviour {
  public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    void Awake() override { g_calls.push_back(id_ + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id_ + ".OnEnable"); }
    void Start() override { g_calls.push_back(id_ + ".Start"); }
    void Update() override { g_calls.push_back(id_ + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id_ + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id_ + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id_ + ".OnDestroy"); }

  private:
    std::string id_;
};

class EarlyRecorder : public Recorder {
  public:
    using Recorder::Recorder;
    // Lower numbers run first, so this class goes ahead of a plain Recorder even if it was added
    // later.
    int ExecutionOrder() const override { return -100; }
};

// Picks the calls that end in the suffix, in their original order. Pass the leading dot: ".Update"
// leaves out "a.LateUpdate", while "Update" would take it in. The size test comes first because
// the subtraction would wrap for a shorter entry.
std::vector<std::string> Only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& c : g_calls)
        if (c.size() >= suffix.size() &&
            c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(c);
    return out;
}

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { g_calls.clear(); }
    World world;
};

TEST_F(LifecycleTest, AwakeOfEveryObjectPrecedesStartPrecedesFirstUpdate) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>("a");
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Recorder>("b");
    // Outside a build scope AddComponent wakes the component at once, so Awake and OnEnable of a
    // come before b exists.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    world.Frame(1.0 / 60);
    // The list was not cleared, so the four wake-up calls are still at its head. The phases run
    // one after the other over the components, not component by component.
    std::vector<std::string> expected{"a.Awake",      "a.OnEnable",  "b.Awake",  "b.OnEnable",
                                      "a.Start",      "b.Start",     "a.Update", "b.Update",
                                      "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, BuildDefersAwakeUntilFieldsAreSetAndHonoursExecutionOrder) {
    {
        // While the scope is open components are added but not woken. Closing it wakes them by
        // execution order, so early comes before a although it was created second.
        World::BuildScope build(world);
        GameObject::Create("A")->AddComponent<Recorder>("a");
        GameObject::Create("B")->AddComponent<EarlyRecorder>("early");
        EXPECT_TRUE(g_calls.empty());
    }
    EXPECT_EQ(Only(".Awake"), (std::vector<std::string>{"early.Awake", "a.Awake"}));
    world.Frame(1.0 / 60);
    EXPECT_EQ(Only(".Start"), (std::vector<std::string>{"early.Start", "a.Start"}));
    EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"early.Update", "a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesAndStartsOnlyWhenActivated) {
    GameObject* parent = GameObject::Create("P");
    // The parent is switched off before the child exists, so the child's component is added under
    // an inactive object and gets no callback, not even Awake.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent);
    child->AddComponent<Recorder>("c");
    world.Frames(3);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    // Awake and OnEnable come straight from SetActive, without a frame; Start waits for the next
    // one.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    world.Frame(1.0 / 60);
    EXPECT_EQ(Only(".Start").size(), 1u);
    parent->SetActive(false);
    EXPECT_EQ(g_calls.back(), "c.OnDisable");
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndRefsGoNull) {
    // Calls the deferred Destroy from inside Update and looks the victim up in the same call,
    // which shows that it is hidden from Find before it is freed.
    class Killer : public Behaviour {
      public:
        GameObject* victim = nullptr;
        bool hiddenFromFind = false;
        void Update() override {
            if (!victim) return;
            World::instance().Destroy(victim);
            hiddenFromFind = GameObject::Find("Victim") == nullptr;  // hidden from searches at once
            // Cleared so that a later Update does not touch the freed object.
            victim = nullptr;
        }
    };
    GameObject* v = GameObject::Create("Victim");
    v->AddComponent<Recorder>("v");
    GameObject::Create("Child", v)->AddComponent<Recorder>("vc");
    // Unlike the raw pointer v, which dangles after the frame, a Ref turns null when its object is
    // gone.
    Ref<GameObject> ref(v);
    auto* k = GameObject::Create("Killer")->AddComponent<Killer>();
    k->victim = v;
    world.Frame(1.0 / 60);
    EXPECT_TRUE(k->hiddenFromFind);
    EXPECT_FALSE(ref);
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    // Children are torn down before their parent.
    auto destroyed = Only(".OnDestroy");
    EXPECT_EQ(destroyed, (std::vector<std::string>{"vc.OnDestroy", "v.OnDestroy"}));
}

TEST_F(LifecycleTest, ExceptionInCallbackIsLoggedAndOthersStillRun) {
    class Thrower : public Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    LogCapture log;
    GameObject::Create("T")->AddComponent<Thrower>();
    // Created after the thrower, so its Update comes later in the same walk and shows that the
    // exception did not end it.
    GameObject::Create("R")->AddComponent<Recorder>("r");
    world.Frame(1.0 / 60);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Thrower.Update on 'T': boom"));
    EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"r.Update"}));
}

TEST_F(LifecycleTest, FindMatchesNamesPathsAndTagsExactly) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("PlayArea", canvas);
    // The name starts with a dotless i, a different character from the ASCII one. The lookups must
    // neither fold the two together nor lose the non-ASCII bytes.
    GameObject* ice = GameObject::Create("ıcearea", panel);
    ice->tag = "ıcearea";
    GameObject* hidden = GameObject::Create("Hidden", panel);
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::Find("ıcearea"), ice);
    EXPECT_EQ(GameObject::Find("icearea"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas/PlayArea/ıcearea"), ice);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);  // inactive objects are not found
    EXPECT_EQ(GameObject::FindWithTag("ıcearea"), ice);
    EXPECT_EQ(ice->path(), "Canvas/PlayArea/ıcearea");
    // The search from a transform does reach inactive children, unlike GameObject::Find above.
    EXPECT_EQ(canvas->transform()->Find("PlayArea/Hidden")->gameObject(), hidden);
}

}  // namespace

namespace {
TEST(LifecycleRegression, DestroyImmediateThenANewComponentStartsSafely) {
    World world;
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>("a");
    world.Frame(1.0 / 60);
    world.DestroyImmediate(a);
    GameObject::Create("B")->AddComponent<Recorder>("b");
    // Drops the calls made by a and the waking of b, leaving those of the next frame. An entry
    // kept for the destroyed component would be reached in that frame.
    g_calls.clear();
    world.Frame(1.0 / 60);
    EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"b.Update"}));
}
}  // namespace

namespace {

// Each overrides one phase; the World keeps a list per phase of those that do.
class OnlyFixed : public Behaviour {
  public:
    explicit OnlyFixed(std::string id) : id_(std::move(id)) {}
    void FixedUpdate() override { g_calls.push_back(id_ + ".FixedUpdate"); }

  private:
    std::string id_;
};

class OnlyLate : public Behaviour {
  public:
    explicit OnlyLate(std::string id) : id_(std::move(id)) {}
    void LateUpdate() override { g_calls.push_back(id_ + ".LateUpdate"); }

  private:
    std::string id_;
};

// Destroys its victim from its own Update, the victim being later in the order.
class Killer : public Behaviour {
  public:
    Component* victim = nullptr;
    void Update() override {
        g_calls.push_back("killer.Update");
        // DestroyImmediate takes effect during the walk over the Update list, so the world must
        // cope with the list changing under it.
        if (victim) World::instance().DestroyImmediate(victim);
        victim = nullptr;
    }
};

TEST(LifecyclePhases, EachPhaseReachesItsOwnClassesInOrderAcrossStartsDisablesAndDestroys) {
    World world;
    g_calls.clear();
    GameObject* go = GameObject::Create("Cars");
    go->AddComponent<OnlyLate>("late");
    go->AddComponent<OnlyFixed>("fixed");
    auto* killer = go->AddComponent<Killer>();
    auto* doomed = go->AddComponent<Recorder>("doomed");
    auto* later = go->AddComponent<Recorder>("later");
    // Frames of 0.02 s give one fixed step each, hence two FixedUpdate calls for two frames.
    world.Frames(2, 0.02);
    EXPECT_EQ(Only(".FixedUpdate"),
              (std::vector<std::string>{"fixed.FixedUpdate", "fixed.FixedUpdate"}));
    EXPECT_EQ(Only(".Update"),
              (std::vector<std::string>{"killer.Update", "doomed.Update", "later.Update",
                                        "killer.Update", "doomed.Update", "later.Update"}));

    // Destroyed in the middle of the Update walk: not called, and the walk goes on.
    g_calls.clear();
    killer->victim = doomed;
    world.Frame(0.02);
    // The victim stood between killer and later. It must be skipped, and later must neither be
    // missed nor called twice.
    EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"killer.Update", "later.Update"}));
    EXPECT_EQ(Only(".LateUpdate"),
              (std::vector<std::string>{"late.LateUpdate", "later.LateUpdate"}));

    // Off and on again, and a new one that runs first: the lists follow.
    later->SetEnabled(false);
    g_calls.clear();
    world.Frame(0.02);
    EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"killer.Update"}));
    // The component is enabled again before the new one is added. It must return behind killer,
    // and the new one must go to the front because of its execution order of -100.
    later->SetEnabled(true);
    go->AddComponent<EarlyRecorder>("early");
    g_calls.clear();
    world.Frame(0.02);
    EXPECT_EQ(Only(".Update"),
              (std::vector<std::string>{"early.Update", "killer.Update", "later.Update"}));
    EXPECT_EQ(Only(".LateUpdate"), (std::vector<std::string>{"early.LateUpdate", "late.LateUpdate",
                                                             "later.LateUpdate"}));
    EXPECT_EQ(Only(".FixedUpdate"), (std::vector<std::string>{"fixed.FixedUpdate"}));
}

}  // namespace

namespace {

// The world frees an object from wherever it holds it, whichever was freed
// before it: the last object takes a freed one's place each time.
TEST(LifecycleRegression, ObjectsAreFreedInAnyOrder) {
    // Each row is an order of freeing. With just these four held, {1, 3, 0, 2} first moves object
    // 3 into slot 1, so freeing 3 next works only if its stored place was updated; {3, 2, 1, 0}
    // frees the last object every time.
    const std::vector<std::vector<int>> orders = {
        {1, 3, 0, 2}, {3, 2, 1, 0}, {0, 1, 2, 3}, {2, 0, 3, 1}};
    for (const std::vector<int>& order : orders) {
        World world;
        // The count is compared relative to this start, so the test does not depend on what a new
        // world holds by itself.
        const size_t before = world.objectCount();
        std::vector<GameObject*> made;
        std::vector<uint64_t> ids;
        for (int i = 0; i < 4; ++i) {
            made.push_back(GameObject::Create("O" + std::to_string(i)));
            // Ids are saved while the objects exist, because the pointers cannot be asked after
            // the objects are freed.
            ids.push_back(made.back()->GetInstanceID());
        }
        size_t left = 4;
        for (int i : order) {
            world.DestroyImmediate(made[static_cast<size_t>(i)]);
            --left;
            EXPECT_FALSE(Object::IsAlive(ids[static_cast<size_t>(i)])) << "object " << i;
            EXPECT_EQ(world.objectCount(), before + left) << "after object " << i;
        }
    }
}

// Liveness is kept per id: across many objects each answers for itself, and an
// id never handed out is never alive.
TEST(LifecycleRegression, EachIdAnswersForItsOwnObject) {
    World world;
    std::vector<GameObject*> made;
    for (int i = 0; i < 200; ++i) made.push_back(GameObject::Create("O" + std::to_string(i)));
    std::vector<uint64_t> ids;
    for (GameObject* go : made) ids.push_back(go->GetInstanceID());
    // Frees indexes 0, 3, 6 and so on up to 198, which is 67 of the 200 objects, so living and
    // dead ids lie side by side.
    for (size_t i = 0; i < made.size(); i += 3) world.DestroyImmediate(made[i]);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(Object::IsAlive(ids[i]), i % 3 != 0) << "object " << i;
    EXPECT_FALSE(Object::IsAlive(0));
    // Far beyond the last id handed out, so the lookup must answer for an id it has no record of.
    EXPECT_FALSE(Object::IsAlive(ids.back() + 1000000));
}

}  // namespace
