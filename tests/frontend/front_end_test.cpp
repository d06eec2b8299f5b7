/*
 * Drives the whole front end without a visible window: it renders engine scenes to bitmaps and PNG
 * files, and feeds SDL events in to see them reach the UI, the world and the key bindings. The
 * fixture creates a front end on SDL's offscreen driver and helpers that fill the world. Input
 * tests push events onto SDL's queue, and PollEvents then delivers them; a Frame must come first
 * so that the UI has been laid out.
 */
#include "frontend/front_end.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "gl_fixture.h"

using namespace engine;
using namespace frontend;
using frontend::Bitmap;
using frontend::testing::Distance;
using frontend::testing::DumpForInspection;

namespace {

// The window size in pixels. Captures compared with projected points use the same size, and Finger
// divides by it.
constexpr int kW = 360, kH = 780;

class FrontEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads this when its video system starts, so it must be set before Create.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Render settings are static; they are reset before and after so that no test inherits
        // another's.
        RenderSettings::Reset();
        FrontEndSettings s;
        s.window.hidden = true;
        s.window.width = kW;
        s.window.height = kH;
        s.audio = false;
        std::string error;
        fe = FrontEnd::Create(s, &error);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use fe without
        // checking it.
        ASSERT_TRUE(fe) << "no offscreen front end (OpenGL 3.3 on the offscreen driver): " << error;
    }
    void TearDown() override { RenderSettings::Reset(); }

    Camera* MainCamera(Vector3 at) {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition(at);
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        // In 8 bits this is 25.5, 25.5 and 38.25, which round to the 26, 26, 38 the scene test
        // looks for.
        cam->backgroundColor = Color(0.1f, 0.1f, 0.15f);
        return cam;
    }
    // A unit cube centred on the given point, so the projection of that point falls on the cube's
    // own pixels.
    GameObject* Cube(Vector3 at, Color c) {
        GameObject* go = GameObject::Create("Cube");
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}));
        auto m = std::make_shared<Material>();
        m->SetColor("_Color", c);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
        return go;
    }

    World world;
    // Declared after the world, so the front end is destroyed first.
    std::unique_ptr<FrontEnd> fe;
};

}  // namespace

TEST_F(FrontEndTest, DrawsTheEngineSceneWhereTheCameraSaysItIs) {
    Camera* cam = MainCamera({0, 1, -10});
    GameObject::Create("Sun")->AddComponent<Light>();
    // The cubes stand at different depths, 10, 14 and 12 units in front of the camera, and apart
    // on screen so that none hides another's centre.
    const Vector3 spots[] = {{0, 1, 0}, {-2, 3, 4}, {1.5f, -1, 2}};
    const Color colours[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
    for (int i = 0; i < 3; ++i) Cube(spots[i], colours[i]);

    Bitmap img = fe->Capture(world, kW, kH);
    DumpForInspection(img);
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);
    for (int i = 0; i < 3; ++i) {
        Vector3 s = cam->WorldToScreenPoint(spots[i], kW, kH);  // y up from the bottom
        // Bitmap rows count from the top while the projected y counts from the bottom, so y 0 is
        // row 779.
        Rgba8 px = img.At(static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y));
        // The dominant channel is the cube's colour.
        uint8_t want[3] = {px.r, px.g, px.b};
        // Cube i was given full strength in channel i alone, so the index of the largest channel
        // must equal i.
        int best = std::max_element(want, want + 3) - want;
        EXPECT_EQ(best, i) << "cube " << i << " at " << s.x << "," << s.y;
        EXPECT_GT(want[i], 100) << "cube " << i;
    }
    // Away from the cubes is the background colour.
    EXPECT_LT(Distance(img.At(5, 5), {26, 26, 38, 255}), 4);
}

TEST_F(FrontEndTest, ScreenshotWritesAPng) {
    MainCamera({0, 0, -5});
    Cube({0, 0, 0}, Color(1, 1, 0));
    // The process id keeps test runs at the same time from sharing a file.
    std::string file = (std::filesystem::temp_directory_path() /
                        ("revline_front_end_test-" + std::to_string(::getpid()) + ".png"))
                           .string();
    std::filesystem::remove(file);
    // Fatal on failure, because file_size throws if the file does not exist.
    ASSERT_TRUE(fe->Screenshot(world, file, 200, 300));
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    std::filesystem::remove(file);
    // The folder does not exist, so the write fails and must be reported through the return value.
    EXPECT_FALSE(fe->Screenshot(world, "/no/such/folder/shot.png", 200, 300));
}

namespace {

SDL_Event MouseButton(bool down, float x, float y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(y);
    return e;
}

// SDL gives touch positions as fractions of the window, so pixels are divided by its size: x 180
// becomes 0.5. The fixed finger id ties a release to its press.
SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x / kW;
    e.tfinger.y = y / kH;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Fills in the key symbol and leaves the scancode at zero, so a binding is found here by symbol.
SDL_Event Key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}

}  // namespace

TEST_F(FrontEndTest, PointersTouchesFocusAndKeysReachTheGame) {
    Canvas* canvas = Canvas::Create("Canvas");
    canvas->gameObject()->AddComponent<CanvasScaler>()->SetReferenceResolution({1080, 1920});
    RectTransform* rt = RectTransform::Create("Button", canvas->gameObject());
    rt->SetSizeDelta({400, 200});
    rt->gameObject()->AddComponent<engine::Image>();
    int clicks = 0;
    rt->gameObject()->AddComponent<Button>()->onClick.AddListener("Test.Click",
                                                                  [&clicks] { ++clicks; });
    fe->Frame(world);  // lays the UI out for the window
    // The button's rectangle in window pixels, the same units the mouse events carry, so its
    // centre can be used as it is.
    Rect r = rt->ScreenRect({kW, kH});
    Vector2 c = r.center();

    // SDL_PushEvent copies the event into its queue, so the address of a loop variable may be
    // passed.
    for (SDL_Event e : {MouseButton(true, c.x, c.y), MouseButton(false, c.x, c.y)})
        SDL_PushEvent(&e);
    // True means keep running; the quit event at the end turns it false.
    EXPECT_TRUE(fe->PollEvents(world));
    EXPECT_EQ(clicks, 1);
    for (SDL_Event e : {Finger(SDL_FINGERDOWN, c.x, c.y), Finger(SDL_FINGERUP, c.x, c.y)})
        SDL_PushEvent(&e);
    fe->PollEvents(world);
    EXPECT_EQ(clicks, 2);
    // A press that leaves the button before it is released is no click.
    for (SDL_Event e : {MouseButton(true, c.x, c.y), MouseButton(false, 2, 2)}) SDL_PushEvent(&e);
    fe->PollEvents(world);
    EXPECT_EQ(clicks, 2);

    // Losing focus pauses the application; coming back resumes it.
    SDL_Event lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_PushEvent(&lost);
    fe->PollEvents(world);
    EXPECT_TRUE(world.applicationPaused());
    EXPECT_FALSE(world.applicationFocused());
    SDL_Event gained = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_PushEvent(&gained);
    fe->PollEvents(world);
    EXPECT_FALSE(world.applicationPaused());

    // F1 shows the debug panel; actions the game binds get their keys.
    bool nitro = false;
    // The callback gets true on press and false on release. X is pressed below and not released,
    // so the flag is still true when it is checked.
    fe->input().Bind("Nitro", [&nitro](bool pressed) { nitro = pressed; });
    for (SDL_Event e : {Key(SDLK_F1, true), Key(SDLK_F1, false), Key(SDLK_x, true)})
        SDL_PushEvent(&e);
    fe->PollEvents(world);
    EXPECT_TRUE(fe->debug().visible());
    EXPECT_TRUE(nitro);
    fe->Frame(world);  // draws with the panel open
    DumpForInspection(fe->Capture(world, kW, kH));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Quitting is reported through the return value, which leaves it to the caller to end its
    // loop.
    EXPECT_FALSE(fe->PollEvents(world));
}
