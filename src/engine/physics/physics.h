#pragma once
// The physics settings and queries game code uses, acting on the current
// World's PhysicsWorld.
#include "engine/math/mathf.h"
#include "engine/math/vector3.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Physics {
  public:
    static constexpr int kAllLayers = ~0;
    static constexpr int kLayerCount = 32;

    static Vector3 gravity();  // m/s², (0, -9.81, 0) until set
    static void SetGravity(Vector3 metresPerSecondSquared);

    // The nearest collider the ray meets within maxDistance (m) whose object's
    // layer is in layerMask; triggers only when hitTriggers. An infinite
    // distance is taken as 10 km.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
                        bool hitTriggers = false);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = kAllLayers, bool hitTriggers = false);

    // Layers 0..31: colliders on two layers that ignore each other neither
    // collide nor report contacts or triggers.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace engine
