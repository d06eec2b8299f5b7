#pragma once
// A World with helpers to place boxes and run whole physics steps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace physics_test {

using namespace engine;

constexpr double kStep = 0.02;  // s, the default fixed step

class PhysicsTest : public ::testing::Test {
  protected:
    World world;

    // One frame of exactly one physics step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kStep);
    }
    void Seconds(double s) { Steps(static_cast<int>(std::lround(s / kStep))); }

    GameObject* StaticBox(std::string name, Vector3 centre, Vector3 size, int layer = 0) {
        GameObject* go = GameObject::Create(std::move(name));
        go->layer = layer;
        go->transform()->SetPosition(centre);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    // A flat plane whose top is at y = 0.
    GameObject* Ground(int layer = 0) {
        return StaticBox("Ground", {0, -0.5f, 0}, {200, 1, 200}, layer);
    }

    Rigidbody* DynamicBox(std::string name, Vector3 centre, Vector3 size = {1, 1, 1},
                          float mass = 1.0f, int layer = 0) {
        GameObject* go = GameObject::Create(std::move(name));
        go->layer = layer;
        go->transform()->SetPosition(centre);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return rb;
    }
    // A body in empty space: no gravity, no drag.
    Rigidbody* FloatingBox(std::string name, float mass = 1.0f) {
        Rigidbody* rb = DynamicBox(std::move(name), {0, 10, 0}, {1, 1, 1}, mass);
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0.0f);
        return rb;
    }
};

}  // namespace physics_test
