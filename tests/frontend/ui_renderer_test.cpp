#include "frontend/ui_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "engine/resources/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "frontend/front_end.h"
#include "frontend/text_shaping.h"
#include "frontend/utf8.h"
#include "gl_fixture.h"

using namespace engine;
using frontend::Bitmap;
using frontend::Rgba8;
using frontend::testing::Distance;
using frontend::testing::DumpForInspection;
using frontend::testing::ToBytes;

namespace {

// A 360 × 780 screen showing a canvas laid out for 1080 × 1920: a third of a unit per pixel.
constexpr int kW = 360, kH = 780;
const Color kBackground = Color(0.19f, 0.3f, 0.47f);  // what a scene without a camera clears to

class UiRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fe = frontend::testing::OpenOffscreenFrontEnd(kW, kH);
        ASSERT_TRUE(fe);
        UiSystem::Get().SetScreenSize({kW, kH});
        canvas = Canvas::Create("Canvas");
        canvas->gameObject()->AddComponent<CanvasScaler>()->SetReferenceResolution({1080, 1920});
    }

    // An element anchored to the canvas's bottom-left corner, centred at `centre` (canvas units).
    RectTransform* Element(const char* name, Vector2 centre, Vector2 size,
                           GameObject* parent = nullptr) {
        RectTransform* rt = RectTransform::Create(name, parent ? parent : canvas->gameObject());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return rt;
    }
    engine::Image* Picture(const char* name, Vector2 centre, Vector2 size, Color c,
                           GameObject* parent = nullptr) {
        auto* img =
            Element(name, centre, size, parent)->gameObject()->AddComponent<engine::Image>();
        img->color = c;
        return img;
    }
    Bitmap Capture() {
        Bitmap b = fe->Capture(world, kW, kH);
        DumpForInspection(b);
        return b;
    }
    static Rgba8 Px(const Bitmap& b, float x, float y) {
        return b.At(static_cast<int>(x), static_cast<int>(y));
    }

    World world;
    std::unique_ptr<frontend::FrontEnd> fe;
    Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(UiRendererTest, ImageIsDrawnWhereItsRectTransformSays) {
    engine::Image* red = Picture("Red", {300, 1500}, {300, 210}, Color(1, 0, 0));
    Rect r = red->rectTransform()->ScreenRect({kW, kH});
    ASSERT_NEAR(r.width, 100, 0.5f);  // 300 units at a third of a pixel each
    Bitmap b = Capture();
    EXPECT_LT(Distance(Px(b, r.center().x, r.center().y), {255, 0, 0, 255}), 3);
    // Inside each edge it is red, just outside it is the background.
    const Rgba8 bg = ToBytes(kBackground);
    EXPECT_LT(Distance(Px(b, r.xMin() + 2, r.center().y), {255, 0, 0, 255}), 3);
    EXPECT_LT(Distance(Px(b, r.xMax() - 2, r.yMax() - 2), {255, 0, 0, 255}), 3);
    EXPECT_LT(Distance(Px(b, r.xMin() - 2, r.center().y), bg), 3);
    EXPECT_LT(Distance(Px(b, r.xMax() + 2, r.center().y), bg), 3);
    EXPECT_LT(Distance(Px(b, r.center().x, r.yMin() - 2), bg), 3);
    EXPECT_LT(Distance(Px(b, r.center().x, r.yMax() + 2), bg), 3);
}

TEST_F(UiRendererTest, TreeOrderGroupAlphaAndFills) {
    // A later sibling covers an earlier one where they overlap.
    Picture("Under", {300, 300}, {300, 300}, Color(1, 0, 0));
    Picture("Over", {450, 300}, {300, 300}, Color(0, 1, 0));
    // A canvas group at half alpha lets the background show through equally.
    RectTransform* faded = Element("Faded", {800, 300}, {300, 300});
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Picture("White", {150, 150}, {300, 300}, Color(1, 1, 1), faded->gameObject())
        ->rectTransform()
        ->SetAnchors({0, 0}, {0, 0});
    // Fills: a quarter from the left, and half a turn clockwise from the top.
    engine::Image* bar = Picture("Bar", {540, 1000}, {800, 100}, Color(0, 0, 1));
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.25f);
    engine::Image* dial = Picture("Dial", {540, 1500}, {300, 300}, Color(1, 1, 0));
    dial->type = engine::Image::Type::Filled;
    dial->fillMethod = engine::Image::FillMethod::Radial360;
    dial->fillOrigin = 2;
    dial->SetFillAmount(0.5f);

    Bitmap b = Capture();
    const Vector2 s{kW, kH};
    const Rgba8 bg = ToBytes(kBackground);
    Rect overlap = GameObject::Find("Canvas/Over")->GetComponent<RectTransform>()->ScreenRect(s);
    EXPECT_LT(Distance(Px(b, overlap.xMin() + 5, overlap.center().y), {0, 255, 0, 255}), 3);
    Rect white =
        GameObject::Find("Canvas/Faded/White")->GetComponent<RectTransform>()->ScreenRect(s);
    Rgba8 half = Px(b, white.center().x, white.center().y);
    EXPECT_NEAR(half.r, (255 + bg.r) / 2, 3);
    EXPECT_NEAR(half.b, (255 + bg.b) / 2, 3);
    Rect barRect = bar->rectTransform()->ScreenRect(s);
    EXPECT_LT(Distance(Px(b, barRect.xMin() + barRect.width * 0.2f, barRect.center().y),
                       {0, 0, 255, 255}),
              3);
    EXPECT_LT(Distance(Px(b, barRect.xMin() + barRect.width * 0.3f, barRect.center().y), bg), 3);
    Rect dialRect = dial->rectTransform()->ScreenRect(s);
    EXPECT_LT(Distance(Px(b, dialRect.center().x + 20, dialRect.center().y), {255, 255, 0, 255}),
              3);
    EXPECT_LT(Distance(Px(b, dialRect.center().x - 20, dialRect.center().y), bg), 3);
}

TEST_F(UiRendererTest, TextAndSpritesStayInsideTheirRectangles) {
    RectTransform* label = Element("Label", {540, 1400}, {900, 200});
    Text* text = label->gameObject()->AddComponent<Text>();
    text->text = "HOOH HOOH";  // symmetric ink, so centring can be measured
    text->fontSize = 90;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color(1, 1, 1);
    engine::Image* circle = Picture("Circle", {540, 600}, {300, 300}, Color(1, 1, 1));
    circle->sprite = "UI/Circle";

    Bitmap b = Capture();
    const Vector2 s{kW, kH};
    Rect r = label->ScreenRect(s);
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (b.At(x, y).r < 200 || y > kH / 2 + 40)
                continue;  // white, in the upper half where the label is
            (r.Contains({x + 0.5f, y + 0.5f}) ? inside : outside)++;
        }
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
    // Centred: as much ink left of the middle as right of it, within a few percent.
    int left = 0, right = 0;
    for (int y = static_cast<int>(r.yMin()); y < r.yMax(); ++y)
        for (int x = static_cast<int>(r.xMin()); x < r.xMax(); ++x)
            if (b.At(x, y).r >= 200) (x < r.center().x ? left : right)++;
    EXPECT_NEAR(left, right, (left + right) * 0.08);

    // The generated circle is opaque in the middle and clear in the corners.
    Rect c = circle->rectTransform()->ScreenRect(s);
    EXPECT_LT(Distance(Px(b, c.center().x, c.center().y), {255, 255, 255, 255}), 3);
    EXPECT_LT(Distance(Px(b, c.xMin() + 3, c.yMin() + 3), ToBytes(kBackground)), 3);
}

// A pill button nine-sliced keeps round ends however wide it is; stretched,
// the same picture would be an ellipse, flat near its ends' tops.
TEST_F(UiRendererTest, ASlicedPillKeepsItsRoundEnds) {
    auto pill = std::make_shared<engine::Sprite>();
    pill->path = "Test/Pill";
    pill->width = pill->height = 128;
    pill->generator = "flat:pill:#FF0000";
    engine::Resources::Register<engine::Sprite>(pill->path, pill);
    const Rgba8 red{255, 0, 0, 255}, bg = ToBytes(kBackground);
    struct Case {
        engine::Image::Type type;
        bool nearTheTopOfTheEnd;  // filled 20 px in, 12 px down
    } cases[] = {{engine::Image::Type::Sliced, true}, {engine::Image::Type::Simple, false}};
    for (const Case& c : cases) {
        engine::Image* image = Picture("Pill", {540, 960}, {900, 300}, Color(1, 1, 1));
        image->sprite = "Test/Pill";
        image->type = c.type;
        image->sliceScale = 300.0f / 128;  // corners of half the height: round ends
        Bitmap b = Capture();
        Rect r = image->rectTransform()->ScreenRect({kW, kH});
        ASSERT_NEAR(r.height, 100, 0.5f);
        EXPECT_LT(Distance(Px(b, r.center().x, r.yMin() + 2), red), 3);  // the flat middle
        EXPECT_LT(Distance(Px(b, r.xMin() + 2, r.yMin() + 2), bg), 3);   // the corner is clear
        EXPECT_LT(Distance(Px(b, r.xMin() + 20, r.yMin() + 12), c.nearTheTopOfTheEnd ? red : bg),
                  3);
        image->gameObject()->SetActive(false);
    }
}

// The layout check names a caption too long for its button, a caption
// covered by the icon beside it, a picture under the banner strip and one
// hiding the car; the same caption shrunk to fit passes.
TEST_F(UiRendererTest, TheLayoutCheckFindsWhatAPlayerWouldSee) {
    RectTransform* banner = Element("BannerArea", {540, 65}, {1080, 130});
    RectTransform* button = Element("Button", {540, 400}, {420, 110});
    button->gameObject()->AddComponent<engine::Image>()->color = Color(0.2f, 0.5f, 0.2f);
    RectTransform* caption = Element("Caption", {210, 55}, {280, 110}, button->gameObject());
    Text* text = caption->gameObject()->AddComponent<Text>();
    text->text = "NO THANKS";
    text->fontSize = 56;
    text->bold = true;
    text->alignment = TextAnchor::MiddleCenter;
    engine::Image* icon = Picture("Icon", {40, 55}, {72, 72}, Color(1, 1, 1), button->gameObject());
    engine::Image* low = Picture("Low", {540, 120}, {300, 100}, Color(1, 1, 0));
    (void)banner;
    auto problems = [&] {
        world.Frame(0.0);
        return fe->CheckLayout("Canvas/BannerArea").problems;
    };
    auto has = [](const std::vector<std::string>& all, const std::string& part) {
        for (const std::string& p : all)
            if (p.find(part) != std::string::npos) return true;
        return false;
    };
    std::vector<std::string> found = problems();
    EXPECT_TRUE(has(found, "'Canvas/Button/Caption' \"NO THANKS\": needs")) << found.size();
    EXPECT_TRUE(has(found, "'Canvas/Low' lies under the banner strip"));

    text->text = "NO";
    icon->rectTransform()->SetAnchoredPosition({200, 55});
    found = problems();
    // The icon is drawn after the caption here: it covers it.
    EXPECT_TRUE(has(found, "'Canvas/Button/Caption' \"NO\" is covered by 'Canvas/Button/Icon'"));

    // The player's car, half under the yellow picture at the bottom (y down, pixels).
    const Rect lowBox = low->rectTransform()->ScreenRect({kW, kH});
    const frontend::KeepClear car{"the car", lowBox.xMin(), lowBox.yMin() - lowBox.height,
                                  lowBox.xMax(), lowBox.yMax()};
    found = fe->CheckLayout("Canvas/BannerArea", {car}).problems;
    EXPECT_TRUE(has(found, "'Canvas/Low' hides 50% of the car"));

    icon->gameObject()->SetActive(false);
    low->gameObject()->SetActive(false);
    text->text = "NO THANKS";
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 20;
    text->resizeTextMaxSize = 56;
    found = problems();
    EXPECT_TRUE(found.empty()) << found.front();
}

TEST(RichTextTest, MarkupBecomesRuns) {
    const Color base(1, 1, 1, 0.5f);
    auto runs =
        frontend::ParseRichText("Get <color=#FF0000>500</color> <b>coins</b>!", base, 40, false);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "Get ");
    EXPECT_EQ(runs[1].text, "500");
    EXPECT_EQ(runs[1].color, Color(1, 0, 0, 0.5f));  // the label's alpha carries over
    EXPECT_EQ(runs[2].text, " ");
    EXPECT_EQ(runs[3].text, "coins");
    EXPECT_TRUE(runs[3].bold);
    EXPECT_EQ(runs[4].text, "!");
    EXPECT_FALSE(runs[4].bold);
    auto sized = frontend::ParseRichText("<size=80>BIG</size>", base, 40, false);
    ASSERT_EQ(sized.size(), 1u);
    EXPECT_FLOAT_EQ(sized[0].sizeScale, 2.0f);
    // Unknown or unclosed markup is shown as written.
    for (const char* raw : {"a < b", "<wave>hi", "<color=nope>x", "x</b>"}) {
        auto kept = frontend::ParseRichText(raw, base, 40, false);
        std::string all;
        for (auto& r : kept) all += r.text;
        EXPECT_EQ(all, raw);
    }
}

TEST(TextShapingTest, ArabicIsJoinedAndReversedForDisplay) {
    // "سلام" (salaam): four letters in logical order.
    std::string shaped = frontend::ShapeLineForDisplay("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85");
    std::vector<uint32_t> cps = frontend::DecodeUtf8(shaped);
    ASSERT_EQ(cps.size(), 3u);  // lam and alef join into one ligature
    for (uint32_t cp : cps) EXPECT_GE(cp, 0xFE70u) << std::hex << cp;  // presentation forms
    EXPECT_EQ(cps.back(), 0xFEB3u);  // seen, initial form, drawn rightmost: last in visual order
    EXPECT_EQ(frontend::ShapeLineForDisplay("LEVEL 3"), "LEVEL 3");
    EXPECT_FALSE(frontend::HasRightToLeft("TRY THİS CAR"));
}

// The pictures named ahead of the draw, to be made with the scene's, are the sprites it shows:
// not the sprite of an image drawn clear, nothing for a plain one.
TEST_F(UiRendererTest, CollectedPicturesAreTheSpritesShown) {
    Picture("Coin", {300, 300}, {120, 120}, Color(1, 1, 1))->sprite = "UI/Coin";
    Picture("Clear", {600, 300}, {120, 120}, Color(1, 1, 1, 0))->sprite = "UI/Lock";
    Picture("Plain", {900, 300}, {120, 120}, Color(1, 0, 0));
    frontend::UiRenderer renderer;
    std::vector<frontend::WantedPicture> wanted;
    renderer.CollectPictures(wanted);
    ASSERT_EQ(wanted.size(), 1u);
    EXPECT_EQ(wanted[0].path, "UI/Coin");
    EXPECT_FALSE(wanted[0].repeat);
}
