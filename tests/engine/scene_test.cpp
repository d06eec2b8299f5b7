/*
 * Checks how a World loads and reloads scenes. Probe asks for a reload from its own Update while
 * it also has a coroutine and a repeating call pending, and its static counters carry the results
 * past its own destruction. The tests register a builder function for a scene, load it, advance
 * frames and look at which objects and which pending work are left.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

struct Probe : public Behaviour {
    static inline int loads = 0;  // a static: survives reloads
    static inline int lateUpdates = 0;
    static inline int ticksAfterReload = 0;
    static inline bool reloadNow = false;
    bool reloaded = false;
    void Update() override {
        if (reloadNow) {
            // Cleared before the reload is requested. The flag is static, so the Probe built by
            // the reload would otherwise ask for another one in its first Update.
            reloadNow = false;
            reloaded = true;
            World::instance().ReloadScene();
        }
    }
    void LateUpdate() override { ++lateUpdates; }
    void Tick() { ++ticksAfterReload; }
    const MethodTable* Methods() const override {
        // Maps the string given to InvokeRepeating to the member function. The table is a function
        // static, built once and shared by all Probes.
        static const MethodTable t = MethodTable::Of<Probe>({{"Tick", &Probe::Tick}});
        return &t;
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            ++ticksAfterReload;
        }
    }
};

TEST(SceneTest, ReloadAtEndOfFrameStopsOldObjectsWorkAndKeepsStaticsAndPersistentObjects) {
    World world;
    int built = 0;
    world.AddScene("race", [&](World&) {
        ++built;
        ++Probe::loads;
        GameObject::Create("Probe")->AddComponent<Probe>();
    });
    world.LoadSceneNow(0);
    GameObject* keeper = GameObject::Create("GameManager");
    world.DontDestroyOnLoad(keeper);
    Ref<GameObject> keeperRef(keeper);
    world.Frame(1.0 / 60);

    Probe* old = GameObject::Find("Probe")->GetComponent<Probe>();
    // A Ref turns false once its object is destroyed, so it can be tested after the reload, when
    // the raw pointer old must no longer be used.
    Ref<Probe> oldRef(old);
    old->StartCoroutine(old->Forever());
    old->InvokeRepeating("Tick", 0.1f, 0.1f);
    Probe::lateUpdates = 0;
    Probe::reloadNow = true;
    world.Frame(1.0 / 60);
    // The reload waited for the end of the frame: the old probe still had its LateUpdate.
    EXPECT_EQ(Probe::lateUpdates, 1);
    // One build from LoadSceneNow and one from the reload.
    EXPECT_EQ(built, 2);
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(Probe::loads, 2);
    // Counting starts after the reload. In the next 60 frames a surviving coroutine would add
    // about 60 and a surviving repeating call about 10, so zero proves that both are gone.
    Probe::ticksAfterReload = 0;
    world.Frames(60);
    EXPECT_EQ(Probe::ticksAfterReload, 0);
    EXPECT_EQ(world.runningRoutineCount(), 0);
    EXPECT_NE(GameObject::Find("Probe"), nullptr);
    EXPECT_EQ(world.activeScene().name, "race");
}

TEST(SceneTest, LoadingAnUnknownSceneIsAnErrorAndChangesNothing) {
    World world;
    world.AddScene("race", [](World&) { GameObject::Create("Road"); });
    world.LoadSceneNow(0);
    world.LoadScene(5);
    world.LoadScene("nowhere");
    // Loads take effect at the end of a frame, so one frame has to pass before the old scene can
    // be said to have stayed.
    world.Frame(1.0 / 60);
    EXPECT_NE(GameObject::Find("Road"), nullptr);
    EXPECT_EQ(world.activeScene().buildIndex, 0);
}

}  // namespace
