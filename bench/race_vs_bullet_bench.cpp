// The whole game loop against bare Bullet, in one run: each repetition plays
// a race of level 6 headless (scene load, start button, countdown, a bot
// shifting at each shift point, the finish) and then steps, for the same game
// seconds at the game's fixed step, a bare Bullet world holding the same road
// (the same boxes for its level slabs, the same triangles for its ramps) and
// four of Bullet's own ray-cast vehicles shaped and weighted as the race's cars. game_x and
// bullet_x are game seconds per wall second; ratio = game_x / bullet_x, the share of bare Bullet's
// speed the game keeps. Goals: game_x >= 600, ratio >= 0.8.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "race/level_manager.h"
#include "race_driver.h"
#include "race_world.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFixedStep = 0.02f;  // s, as the game steps its physics

// One car of the race as Bullet's ray-cast vehicle needs it.
struct CarShape {
    float massKg = 1000.0f;
    btVector3 start;
    std::vector<engine::WheelCollider*> wheels;  // read for their size and spring
    std::vector<engine::Vector3> wheelAt;        // m, each wheel's centre in the car's frame
};

std::vector<CarShape> RaceCars(engine::World& world) {
    std::vector<CarShape> cars;
    for (engine::GameObject* root : world.roots())
        for (engine::Rigidbody* body : root->GetComponentsInChildren<engine::Rigidbody>()) {
            CarShape car;
            car.wheels = body->gameObject()->GetComponentsInChildren<engine::WheelCollider>();
            if (car.wheels.empty()) continue;
            car.massKg = body->mass();
            const engine::Transform* t = body->transform();
            const engine::Vector3 p = t->position();
            car.start = btVector3(p.x, p.y, p.z);
            for (engine::WheelCollider* w : car.wheels)
                car.wheelAt.push_back(
                    t->InverseTransformPoint(w->transform()->TransformPoint(w->center)));
            cars.push_back(car);
        }
    return cars;
}

// The road as the race builds it: its triangles (three corners each) and its boxes.
struct RoadShape {
    std::vector<engine::Vector3> triangles;
    std::vector<bench::RaceWorld::RoadBox> boxes;
    // Every corner of the road's surface, for where a lane's level road ends.
    std::vector<engine::Vector3> Corners() const {
        std::vector<engine::Vector3> out = triangles;
        for (const bench::RaceWorld::RoadBox& b : boxes)
            for (float x : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f})
                    out.push_back(b.centre + b.rotation * engine::Vector3{x * b.halfExtents.x,
                                                                          b.halfExtents.y,
                                                                          z * b.halfExtents.z});
        return out;
    }
};

// Bare Bullet: the road's ramps as one static triangle mesh and its level
// slabs as static boxes, the cars as boxes on btRaycastVehicle, full throttle
// on the rear wheels.
class BareBullet {
  public:
    BareBullet(const RoadShape& roadShape, const std::vector<CarShape>& cars)
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        const std::vector<engine::Vector3>& tris = roadShape.triangles;
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            mesh_.addTriangle(btVector3(tris[i].x, tris[i].y, tris[i].z),
                              btVector3(tris[i + 1].x, tris[i + 1].y, tris[i + 1].z),
                              btVector3(tris[i + 2].x, tris[i + 2].y, tris[i + 2].z));
        if (!tris.empty()) {
            roadShape_ = std::make_unique<btBvhTriangleMeshShape>(&mesh_, true);
            roadBody_ = std::make_unique<btRigidBody>(0.0f, nullptr, roadShape_.get());
            world_.addRigidBody(roadBody_.get());
        }
        for (const bench::RaceWorld::RoadBox& b : roadShape.boxes) {
            boxShapes_.push_back(std::make_unique<btBoxShape>(
                btVector3(b.halfExtents.x, b.halfExtents.y, b.halfExtents.z)));
            btTransform at(btQuaternion(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w),
                           btVector3(b.centre.x, b.centre.y, b.centre.z));
            boxBodies_.push_back(std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, boxShapes_.back().get())));
            boxBodies_.back()->setWorldTransform(at);
            world_.addRigidBody(boxBodies_.back().get());
        }
        const std::vector<engine::Vector3> road = roadShape.Corners();
        raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(&world_);
        // The body sits above the wheels, as a car's does: the wheels carry it.
        boxShape_ = std::make_unique<btBoxShape>(btVector3(0.9f, 0.35f, 2.1f));
        chassisShape_ = std::make_unique<btCompoundShape>();
        btTransform above;
        above.setIdentity();
        above.setOrigin(btVector3(0.0f, 0.8f, 0.0f));
        chassisShape_->addChildShape(above, boxShape_.get());
        for (const CarShape& car : cars) AddCar(car, road);
    }
    ~BareBullet() {
        for (auto& v : vehicles_) world_.removeVehicle(v.get());
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
        for (auto& b : boxBodies_) world_.removeRigidBody(b.get());
        if (roadBody_) world_.removeRigidBody(roadBody_.get());
    }
    void Step() {
        for (size_t i = 0; i < vehicles_.size(); ++i) {
            btRaycastVehicle& v = *vehicles_[i];
            for (int w = 0; w < v.getNumWheels(); ++w)
                v.applyEngineForce(v.getWheelInfo(w).m_bIsFrontWheel ? 0.0f : 4000.0f, w);
            btRigidBody& body = *bodies_[i];
            const btVector3 at = body.getCenterOfMassPosition();
            if (at.z() > flatEndZ_[i] || std::abs(at.x() - starts_[i].x()) > 1.5f) {
                btTransform start;
                start.setIdentity();
                start.setOrigin(starts_[i]);
                body.setWorldTransform(start);
                body.getMotionState()->setWorldTransform(start);
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
                v.resetSuspension();
            }
        }
        world_.stepSimulation(kFixedStep, 0, kFixedStep);
    }
    size_t vehicles() const { return vehicles_.size(); }
    // How far the lowest car sank below its start: a car through the road shows here.
    float LargestDrop() const {
        float drop = 0.0f;
        for (size_t i = 0; i < bodies_.size(); ++i)
            drop = std::max(drop, starts_[i].y() - bodies_[i]->getCenterOfMassPosition().y());
        return drop;
    }

  private:
    void AddCar(const CarShape& car, const std::vector<engine::Vector3>& road) {
        btVector3 inertia;
        chassisShape_->calculateLocalInertia(car.massKg, inertia);
        btTransform start;
        start.setIdentity();
        start.setOrigin(car.start);
        motions_.push_back(std::make_unique<btDefaultMotionState>(start));
        bodies_.push_back(std::make_unique<btRigidBody>(car.massKg, motions_.back().get(),
                                                        chassisShape_.get(), inertia));
        btRigidBody* body = bodies_.back().get();
        starts_.push_back(car.start);
        // Back to the start before its lane's flat road ends (the game's road
        // rises into its finish ramp after the line) or it drifts off its lane.
        float flatEnd = car.start.z();
        for (const engine::Vector3& v : road)
            if (v.y < 0.5f && std::abs(v.x - car.start.x()) < 2.5f)
                flatEnd = std::max(flatEnd, v.z - 20.0f);
        flatEndZ_.push_back(flatEnd);
        body->setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(body);
        btRaycastVehicle::btVehicleTuning tuning;
        vehicles_.push_back(std::make_unique<btRaycastVehicle>(tuning, body, raycaster_.get()));
        btRaycastVehicle* vehicle = vehicles_.back().get();
        vehicle->setCoordinateSystem(0, 1, 2);
        world_.addVehicle(vehicle);
        for (size_t i = 0; i < car.wheels.size(); ++i) {
            const engine::WheelCollider* w = car.wheels[i];
            const engine::Vector3 at = car.wheelAt[i];
            tuning.m_suspensionStiffness = w->suspensionSpring.spring / car.massKg;
            tuning.m_maxSuspensionTravelCm = w->suspensionDistance * 100.0f;
            const bool front = at.z > 0.0f;
            btWheelInfo& info = vehicle->addWheel(btVector3(at.x, at.y, at.z), btVector3(0, -1, 0),
                                                  btVector3(-1, 0, 0), w->suspensionDistance,
                                                  w->radius, tuning, front);
            info.m_frictionSlip = 1.0f;
        }
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btTriangleMesh mesh_;
    std::unique_ptr<btBvhTriangleMeshShape> roadShape_;
    std::unique_ptr<btRigidBody> roadBody_;
    std::vector<std::unique_ptr<btBoxShape>> boxShapes_;
    std::vector<std::unique_ptr<btRigidBody>> boxBodies_;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster_;
    std::unique_ptr<btBoxShape> boxShape_;
    std::unique_ptr<btCompoundShape> chassisShape_;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles_;
    std::vector<btVector3> starts_;  // m, each chassis' start
    std::vector<float> flatEndZ_;    // m, where each car goes back to its start
};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_Level6RaceVsBareBullet(benchmark::State& state) {
    bench::RaceWorld race(6);
    double gameSeconds = 0.0, gameWall = 0.0, bulletWall = 0.0;
    int won = 0;
    size_t cars = 0;
    float drop = 0.0f;
    for (auto _ : state) {
        // The game: everything from the scene load to the finish.
        const double start = race.world.time().time;
        const Clock::time_point t0 = Clock::now();
        race.Load();
        state.PauseTiming();
        const Clock::time_point paused = Clock::now();
        const RoadShape road{race.RoadTriangles(), race.RoadBoxes()};
        const std::vector<CarShape> shapes = RaceCars(race.world);
        const Clock::time_point resumed = Clock::now();
        state.ResumeTiming();
        const race_test::RaceOutcome r =
            race_test::DriveLoadedRace(race.world, race_test::ShiftPolicy::AtShiftPoints);
        const Clock::time_point t1 = Clock::now();
        const double raced = race.world.time().time - start;
        gameSeconds += raced;
        gameWall += Seconds((t1 - t0) - (resumed - paused));
        won += r.end == GameState::Victory;
        Orvex::DrainRecorded();

        // Bare Bullet: the same road and car count, stepped for the same game time.
        state.PauseTiming();
        BareBullet bare(road, shapes);
        cars = bare.vehicles();
        state.ResumeTiming();
        const int steps = static_cast<int>(raced / kFixedStep + 0.5);
        const Clock::time_point b0 = Clock::now();
        for (int i = 0; i < steps; ++i) bare.Step();
        bulletWall += Seconds(Clock::now() - b0);
        drop = std::max(drop, bare.LargestDrop());
    }
    if (won != static_cast<int>(state.iterations()))
        state.SkipWithError("a race of level 6 was not won");
    if (cars != 4) state.SkipWithError("level 6 did not build four cars on wheels");
    if (drop > 2.0f) state.SkipWithError("a bare Bullet car fell through the road");
    const double gameX = gameWall > 0.0 ? gameSeconds / gameWall : 0.0;
    const double bulletX = bulletWall > 0.0 ? gameSeconds / bulletWall : 0.0;
    state.counters["game_x"] = gameX;
    state.counters["bullet_x"] = bulletX;
    state.counters["ratio"] = bulletX > 0.0 ? gameX / bulletX : 0.0;
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.SetLabel("goal: game_x >= 600, ratio >= 0.8");
}
BENCHMARK(BM_Level6RaceVsBareBullet)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
