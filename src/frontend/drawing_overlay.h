#pragma once
// A window over the game that shows a VectorDrawing laid out for its size
// each frame (the live telemetry chart, F2). The owner of the data supplies
// the drawing; the overlay only draws it with ImGui.
#include <functional>
#include <string>

#include "frontend/vector_drawing.h"

namespace frontend {

class DrawingOverlay {
  public:
    // The drawing for a content area of width × height pixels.
    using Source = std::function<VectorDrawing(int width, int height)>;

    // Replaces what the window shows and its title; a null source shows nothing.
    void SetSource(std::string title, Source source) {
        title_ = std::move(title);
        source_ = std::move(source);
    }
    void Toggle() { visible_ = !visible_; }
    void SetVisible(bool v) { visible_ = v; }
    bool visible() const { return visible_; }

    // Draws the window into the current ImGui frame when visible and given a source.
    void Draw();

  private:
    std::string title_;
    Source source_;
    bool visible_ = false;
};

}  // namespace frontend
