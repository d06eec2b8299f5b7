#pragma once
#include <deque>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {

// A ribbon left behind a moving object. After the frame's movement it ages its
// points by the frame time, drops those older than `time`, and while emitting
// adds the transform's position once it has moved `minVertexDistance`.
class TrailRenderer : public Behaviour {
  public:
    struct Point {
        Vector3 position;  // world space
        float age = 0.0f;  // seconds since it was added
    };

    bool emitting = true;
    float time = 5.0f;               // seconds a point lives
    float minVertexDistance = 0.1f;  // metres between points
    float startWidth = 1.0f;         // metres at the newest point
    float endWidth = 0.0f;           // metres at a point `time` old
    Color startColor = Color::white();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};

    // Removes every point.
    void Clear() { points_.clear(); }
    // Oldest first.
    const std::deque<Point>& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Width and colour of a point of that age, interpolated from start to end over `time`.
    float WidthAt(float ageSeconds) const;
    Color ColorAt(float ageSeconds) const;
    // Advances by `seconds` and samples the transform; called from LateUpdate with the frame time.
    void Simulate(float seconds);

  protected:
    void LateUpdate() override;

  private:
    std::deque<Point> points_;
};

}  // namespace engine
