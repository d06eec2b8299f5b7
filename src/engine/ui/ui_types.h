#pragma once
// Small value types shared by the UI components.
#include <string>
#include <utility>

namespace engine {

// Where content sits inside a rectangle: text alignment and the child
// alignment of layout groups.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0 top, 0.5 middle, 1 bottom (measured downwards, as layouts fill from the top).
inline float VerticalFractionFromTop(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

// Padding inside a layout group, in canvas units.
struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// The answer of an automation action: ok, or why not.
struct [[nodiscard]] UiResult {
    bool ok = true;
    std::string error;
    static UiResult Ok() { return {}; }
    static UiResult Fail(std::string why) { return {false, std::move(why)}; }
};

class GameObject;

// An element found by path or by handler, or why none was.
struct [[nodiscard]] UiLookup {
    GameObject* object = nullptr;
    std::string error;
    explicit operator bool() const { return object != nullptr; }
};

}  // namespace engine
