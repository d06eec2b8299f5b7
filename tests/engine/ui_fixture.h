#pragma once
// A world with one root canvas of 1080 x 1920 units on a screen of the same
// size, so canvas units are pixels (with y flipped for the screen).
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::test {

class UiFixture : public ::testing::Test {
  protected:
    World world;
    Canvas* canvas = Canvas::Create("Canvas");

    // An element whose centre sits at `centre` in its parent's rectangle,
    // measured from the parent's bottom-left corner.
    static RectTransform* Place(RectTransform* rt, Vector2 centre, Vector2 size) {
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return rt;
    }
    RectTransform* Panel(const char* name, GameObject* parent, Vector2 centre, Vector2 size) {
        return Place(RectTransform::Create(name, parent), centre, size);
    }
    // A panel with a raycast-target image.
    Image* Picture(const char* name, GameObject* parent, Vector2 centre, Vector2 size) {
        return Panel(name, parent, centre, size)->gameObject()->AddComponent<Image>();
    }
    // A button with an image that counts its clicks.
    Button* MakeButton(const char* name, GameObject* parent, Vector2 centre, Vector2 size,
                       int* clicks = nullptr) {
        Image* image = Picture(name, parent, centre, size);
        Button* b = image->gameObject()->AddComponent<Button>();
        if (clicks) b->onClick.AddListener(std::string(name) + ".Click", [clicks] { ++*clicks; });
        return b;
    }
    GameObject* root() const { return canvas->gameObject(); }
    // Canvas point to screen pixel on the default 1080 x 1920 screen.
    static Vector2 Screen(float x, float y) { return {x, 1920.0f - y}; }
    EventSystem& events() { return EventSystem::Get(); }
};

}  // namespace engine::test
