// A car model view drawn by the real front end offscreen: the car's paint
// shows inside the view's rectangle and nowhere else (the screen's camera,
// looking straight at the stage, does not draw it), what the UI draws after
// the view covers it, the car shrinks and fades with its panel, and a hidden
// view leaves no picture behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "../frontend/gl_fixture.h"
#include "content/level_asset_create.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "frontend/front_end.h"
#include "garage/car_model_view.h"
#include "race/car_look.h"
#include "race/race_content.h"

namespace {

using namespace engine;
using frontend::Bitmap;

constexpr int kW = 360, kH = 780;

// Whether a pixel is the paint, lit: the same hue, bright enough to tell.
bool LooksLikePaint(frontend::Rgba8 p, Color paint) {
    const float top = std::max({paint.r, paint.g, paint.b});
    const float seen = static_cast<float>(std::max({p.r, p.g, p.b}));
    if (seen < 40.0f) return false;
    const float d = std::fabs(p.r / seen - paint.r / top) + std::fabs(p.g / seen - paint.g / top) +
                    std::fabs(p.b / seen - paint.b / top);
    return d < 0.2f;
}

struct Count {
    int inside = 0, outside = 0;
};

Count PaintPixels(const Bitmap& img, Rect r, Color paint) {
    Count c;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            if (!LooksLikePaint(img.At(x, y), paint)) continue;
            const bool in =
                x >= r.x - 1 && x <= r.x + r.width + 1 && y >= r.y - 1 && y <= r.y + r.height + 1;
            ++(in ? c.inside : c.outside);
        }
    return c;
}

class CarModelViewRender : public ::testing::Test {
  protected:
    void SetUp() override {
        RenderSettings::Reset();
        RaceContent::Install();
        fe = frontend::testing::OpenOffscreenFrontEnd(kW, kH);
        ASSERT_TRUE(fe);
        UiSystem::Get().SetScreenSize({kW, kH});
    }
    void TearDown() override {
        fe.reset();
        RenderSettings::Reset();
        // The front end fills the car pictures it draws with pixels; they must not outlive the
        // test.
        Resources::Reset();
    }

    // The first car whose paint is a clear colour (no grey the backdrop could pass for).
    static int ColourfulCar(Color& paint) {
        auto level = Resources::Load<content::LevelAssetCreate>(RaceContent::kLevelDataPath);
        for (int car = 0; car < static_cast<int>(level->playerPrefabs.size()); ++car) {
            Material m;
            WriteCarBodyLook(m, level->playerPrefabs[static_cast<size_t>(car)],
                             CarLook::OfPlayerCar(car));
            paint = m.GetColor("_Color");
            const float top = std::max({paint.r, paint.g, paint.b}),
                        low = std::min({paint.r, paint.g, paint.b});
            if (top > 0.4f && top - low > 0.45f * top) return car;
        }
        return -1;
    }

    Bitmap Draw() {
        world.Frame(1.0f / 60.0f);
        return fe->Capture(world, kW, kH);
    }

    World world;
    std::unique_ptr<frontend::FrontEnd> fe;
};

TEST_F(CarModelViewRender, ThePaintShowsInsideTheRectangleOnlyAndUnderWhatIsDrawnAfter) {
    Color paint;
    const int car = ColourfulCar(paint);
    ASSERT_GE(car, 0) << "no car with a clear paint colour";

    // The screen's camera looks at the origin, where the stage stands.
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 1.5f, -8});
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.1f, 0.1f, 0.12f);

    Canvas* canvas = Canvas::Create("Canvas");
    canvas->gameObject()->AddComponent<CanvasScaler>()->SetReferenceResolution({1080, 1920});
    // The panel covers the top half only: the stage, were it drawn on the screen, would
    // show below it.
    RectTransform* panel = RectTransform::Create("Panel", canvas->gameObject());
    panel->SetAnchors({0, 0.5f}, {1, 1});
    panel->SetSizeDelta({0, 0});
    panel->gameObject()->AddComponent<Image>()->color = Color(0.45f, 0.45f, 0.45f);
    RectTransform* rt = RectTransform::Create("Car", panel->gameObject());
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetAnchoredPosition({0, -450});
    rt->SetSizeDelta({800, 400});
    Image* image = rt->gameObject()->AddComponent<Image>();
    auto* view = rt->gameObject()->AddComponent<CarModelView>();
    view->ShowCar(car);

    Bitmap img = Draw();
    const Rect r = rt->ScreenRect({kW, kH});
    Count c = PaintPixels(img, r, paint);
    EXPECT_GT(c.inside, static_cast<int>(r.width * r.height * 0.05f))
        << "the car's paint hardly shows in its rectangle";
    EXPECT_EQ(c.outside, 0) << "the car shows outside its rectangle";
    EXPECT_EQ(fe->pictures().count(), 1);
    // Around the car the panel shows through the picture.
    const frontend::Rgba8 corner = img.At(static_cast<int>(r.x + 2), static_cast<int>(r.y + 2));
    EXPECT_LT(
        frontend::testing::Distance(corner, frontend::testing::ToBytes(Color(0.45f, 0.45f, 0.45f))),
        12);

    // A cover drawn after the view, over its right half, hides the car there.
    RectTransform* cover = RectTransform::Create("Cover", panel->gameObject());
    cover->SetAnchors({0.5f, 1}, {0.5f, 1});
    cover->SetAnchoredPosition({200, -450});
    cover->SetSizeDelta({400, 420});
    cover->gameObject()->AddComponent<Image>()->color = Color(0.2f, 0.2f, 0.25f);
    img = Draw();
    const Rect left{r.x, r.y, r.width * 0.5f - 2, r.height};
    const Count covered = PaintPixels(img, left, paint);
    EXPECT_GT(covered.inside, 0) << "the left half still shows the car";
    EXPECT_EQ(covered.outside, 0) << "the cover is drawn under the car";

    // Shrunk and faded as the panel's tweens do: the car shrinks with the rectangle and
    // fades with the panel.
    cover->gameObject()->SetActive(false);
    rt->transform()->SetLocalScale({0.5f, 0.5f, 1});
    img = Draw();
    const Rect shrunk = rt->ScreenRect({kW, kH});
    ASSERT_LT(shrunk.width, r.width * 0.6f);
    c = PaintPixels(img, shrunk, paint);
    EXPECT_GT(c.inside, 0);
    EXPECT_EQ(c.outside, 0) << "the car overflows its shrunk rectangle";
    auto* fade = panel->gameObject()->AddComponent<CanvasGroup>();
    fade->alpha = 0.0f;
    img = Draw();
    c = PaintPixels(img, r, paint);
    EXPECT_EQ(c.inside + c.outside, 0) << "the car stays on a faded-out panel";
    fade->alpha = 1.0f;

    // Hidden with its panel: no car, and the picture's target is freed.
    panel->gameObject()->SetActive(false);
    img = Draw();
    c = PaintPixels(img, r, paint);
    EXPECT_EQ(c.inside + c.outside, 0);
    EXPECT_EQ(fe->pictures().count(), 0);
    EXPECT_TRUE(image->renderTexture.empty());
}

}  // namespace
