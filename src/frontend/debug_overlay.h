#pragma once
// The debug panel (F1): frame timings, the game's debug options once the game
// started the debug panel service, the scene tree with each object's
// components, and sections registered by whoever owns the data shown.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace frontend {

class DebugOverlay {
  public:
    // A section drawn with ImGui widgets (front-end code only).
    using Section = std::function<void()>;
    // A section of plain text, for code that must not see ImGui (the application's game state).
    using TextSection = std::function<std::string()>;

    // Adds a section to every panel; returns true so a static can register next to the code it
    // shows.
    static bool Register(std::string name, Section section);
    static bool RegisterText(std::string name, TextSection section);

    // A section of this panel only (its owner outlives the panel).
    void Add(std::string name, Section section) {
        own_.emplace_back(std::move(name), std::move(section));
    }

    void Toggle() { visible_ = !visible_; }
    void SetVisible(bool v) { visible_ = v; }
    bool visible() const { return visible_; }

    // Times of the last frame, in milliseconds.
    void RecordFrame(float frameMs, float simulationMs, float renderMs);
    // Draws the panel into the current ImGui frame when visible.
    void Draw(engine::World& world);

    static constexpr int kHistory = 120;

  private:
    void DrawTree(engine::GameObject* object);
    std::vector<std::pair<std::string, Section>> own_;
    bool visible_ = false;
    std::array<float, kHistory> frameMs_{};
    float simulationMs_ = 0, renderMs_ = 0;
    int next_ = 0;
    int recorded_ = 0;  // frames in frameMs_, up to kHistory
};

}  // namespace frontend
