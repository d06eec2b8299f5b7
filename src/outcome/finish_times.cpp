/*
 * Times the cars at the line by watching the level manager's finishing order grow. Update first
 * gives a time to the cars newly added to that order, then advances the clock and notes where the
 * rivals and the player are. Those notes let a later frame project a car that is still short of
 * the line.
 */
#include "outcome/finish_times.h"

#include <algorithm>

#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "race/level_manager.h"
#include "race/vehicle.h"

FinishTimes* FinishTimes::instance = nullptr;

namespace {
const bool staticsRegistered =
    engine::AppStatics::Register([] { FinishTimes::instance = nullptr; });

}  // namespace

float FinishTimes::SecondsToLine(float distanceMetres, float kmh) {
    // Dividing by 3.6 turns km/h into m/s: 100 m at 180 km/h is 50 m/s, so 2 s.
    const float metresPerSecond = std::max(kmh / 3.6f, 1.0f);
    return std::max(distanceMetres, 0.0f) / metresPerSecond;
}

void FinishTimes::Awake() {
    instance = this;
}

void FinishTimes::OnDestroy() {
    if (instance == this) instance = nullptr;
}

FinishTimes::Seen* FinishTimes::Track(engine::GameObject* car) {
    for (Seen& s : seen_)
        if (s.car.get() == car) return &s;
    return nullptr;
}

void FinishTimes::Update() {
    const LevelManager* lm = LevelManager::instance;
    if (!lm) return;
    const bool running = LevelManager::gameState == GameState::Normal;
    // A car that joined the order since the last frame crossed during this one,
    // whose time the clock has not counted yet; one appended at the player's
    // finish while still short of the line is projected from the last running frame.
    const float now = clock_ + engine::Time::deltaTime();
    // The number of results doubles as the cursor into the order, so an entry is timed once; this
    // relies on the order only being appended to.
    for (size_t i = results_.size(); i < lm->leaderboardList.size(); ++i) {
        engine::GameObject* car = lm->leaderboardList[i];
        Result r;
        r.name = car ? car->name : std::string();
        r.seconds = now;
        const Seen* s = Track(car);
        // A car last seen within half a metre of the line counts as having crossed.
        if (!running && s && car != lm->player && s->z < lm->finishZPos - 0.5f) {
            r.seconds = clock_ + SecondsToLine(lm->finishZPos - s->z, s->kmh);
            r.projected = true;
        }
        results_.push_back(std::move(r));
    }
    if (!running) return;
    clock_ += engine::Time::deltaTime();
    for (engine::GameObject* car : lm->enemyList) Note(car);
    Note(lm->player);
}

void FinishTimes::Note(engine::GameObject* car) {
    if (!car) return;
    Seen* s = Track(car);
    if (!s) {
        seen_.push_back({engine::Ref<engine::GameObject>(car), 0.0f, 0.0f, {}});
        // The push may move the vector's elements, so the pointer is taken after it.
        s = &seen_.back();
    }
    s->z = car->transform()->position().z;
    Vehicle* v = s->vehicle.get();
    if (!v || v->destroyRequested()) {
        v = car->GetComponent<Vehicle>();
        s->vehicle = engine::Ref<Vehicle>(v);
    }
    s->kmh = v ? v->KMh : 0.0f;
}
