// The car model views of the offers in the real scene: which car each shows,
// a stage only while its panel is up (gone when it closes or the scene
// reloads), the camera framing the turning car whatever the rectangle's
// shape, and the sprite kept where there is no car to show.
#include "garage/car_model_view.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "car_offers_fixture.h"
#include "content/level_asset_create.h"
#include "core/game_manager.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "garage/car33_offer.h"
#include "garage/chest_room.h"
#include "garage/new_car_panel.h"
#include "garage/try_this_car.h"
#include "race/car_look.h"
#include "race/race_content.h"
#include "scenes/scene_ui.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The reference points into the level data and outlives the local handle, so it is good only while
// that data stays loaded. An index outside the list throws from at(), a negative one too, since it
// becomes a huge size_t.
const content::CarRecord& Record(int car) {
    auto level = engine::Resources::Load<content::LevelAssetCreate>(RaceContent::kLevelDataPath);
    return level->playerPrefabs.at(static_cast<size_t>(car));
}

// The paint the race gives car `car`.
engine::Color Paint(int car) {
    // A scratch material filled by the race's own look code gives the expected colour, so the
    // tests hold no colour table that could drift from it.
    engine::Material m;
    WriteCarBodyLook(m, Record(car), CarLook::OfPlayerCar(car));
    return m.GetColor("_Color");
}

// Counts the world's root objects by name prefix: rfind with position 0 matches only at the start.
// A root already marked for destruction is left out, so a stage counts as gone once its removal is
// requested.
int StagesInWorld() {
    int n = 0;
    for (GameObject* root : engine::World::instance().roots())
        if (root->name.rfind("CarModelStage", 0) == 0 && !root->destroyRequested()) ++n;
    return n;
}

class CarModelViewTest : public garage_test::CarOffersFixture {
  protected:
    static CarModelView& ViewOn(engine::Image* image) {
        auto* view = image ? image->GetComponent<CarModelView>() : nullptr;
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // The view shows `car`: its stage holds that car's model in its paint and the image
    // names the picture its camera draws.
    static void ExpectShowing(const CarModelView& view, const engine::Image& image, int car) {
        EXPECT_EQ(view.car(), car);
        // An ASSERT in a helper leaves only the helper, so the calling test goes on after a
        // failure here.
        ASSERT_NE(view.stage(), nullptr) << "car " << car;
        ASSERT_NE(view.camera(), nullptr);
        ASSERT_NE(view.body(), nullptr);
        EXPECT_EQ(view.body()->GetColor("_Color"), Paint(car)) << "car " << car;
        // Without this, an empty name on the view, the camera and the image would pass the two
        // comparisons below.
        EXPECT_FALSE(view.pictureName().empty());
        EXPECT_EQ(view.camera()->targetTexture, view.pictureName());
        EXPECT_EQ(image.renderTexture, view.pictureName());
    }
    // The view's car is not checked here, because a hidden view may still remember its car while
    // holding no stage; tests that expect no car check kNoCar themselves.
    static void ExpectNothingHeld(const CarModelView& view, const engine::Image& image) {
        EXPECT_EQ(view.stage(), nullptr);
        EXPECT_EQ(view.camera(), nullptr);
        EXPECT_TRUE(image.renderTexture.empty());
    }
    // Loads the scene afresh, opens the panel and runs one frame for the view to build its stage.
    // The returned panel belongs to this load and must not be used after another one.
    NewCarPanel& OpenNewCarPanel(int car) {
        Load(6);
        NewCarPanel& panel = *NewCarPanel::instance;
        panel.NewCarPanelOpener(car);
        Step(1);
        return panel;
    }
};

TEST_F(CarModelViewTest, TheNewCarPanelShowsTheOfferedCarOnlyWhileItIsOpen) {
    NewCarPanel& panel = OpenNewCarPanel(7);
    engine::Image& image = *panel.carSpriteHolder;
    CarModelView& view = ViewOn(&image);
    ExpectShowing(view, image, 7);
    EXPECT_EQ(image.sprite, "BossSprites/Boss7") << "the sprite stays for a run with no front end";
    EXPECT_EQ(StagesInWorld(), 1);

    panel.NewCarPanelNoThanks();
    Step(1);
    ExpectNothingHeld(view, image);
    EXPECT_EQ(StagesInWorld(), 0) << "a closed panel keeps no stage";

    // Opened again for another car: a new stage with that car.
    panel.NewCarPanelOpener(9);
    Step(1);
    ExpectShowing(view, image, 9);
    EXPECT_EQ(StagesInWorld(), 1);
}

TEST_F(CarModelViewTest, TheEventsCoinRewardShowsItsPictureAndNoCar) {
    NewCarPanel& panel = OpenNewCarPanel(7);
    engine::Image& image = *panel.carSpriteHolder;
    // The panel is still open on car 7, so the switch itself must take the stage away, not a
    // closing.
    panel.RewardMoneyPanelOpener(500);
    Step(1);
    ExpectNothingHeld(ViewOn(&image), image);
    EXPECT_EQ(ViewOn(&image).car(), CarModelView::kNoCar);
    EXPECT_EQ(image.sprite, "CashSprite");
    EXPECT_EQ(StagesInWorld(), 0);
}

TEST_F(CarModelViewTest, AReloadLeavesNoStageBehind) {
    OpenNewCarPanel(7);
    // A stage must exist first, or the zero after the reload would prove nothing.
    ASSERT_EQ(StagesInWorld(), 1);
    Load(6);
    Step(1);
    EXPECT_EQ(StagesInWorld(), 0);
}

TEST_F(CarModelViewTest, ACarTheLevelDataDoesNotHoldKeepsTheSprite) {
    NewCarPanel& panel = OpenNewCarPanel(7);
    CarModelView& view = ViewOn(panel.carSpriteHolder);
    // The view starts on car 7, so the first bad index must also drop a stage that is already up.
    for (int bad : {35, 99, -7}) {
        view.ShowCar(bad);
        Step(1);
        EXPECT_EQ(view.car(), CarModelView::kNoCar) << bad;
        ExpectNothingHeld(view, *panel.carSpriteHolder);
    }
}

// Built in a rectangle of each shape, the camera keeps every corner of the
// turning car inside the picture, and the car fills a fair part of it.
TEST_F(CarModelViewTest, TheCameraFramesTheTurningCarForAnyRectangle) {
    Load(6);
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    const int car = 27;
    const content::CarRecord& r = Record(car);
    // Two rectangles twice as wide as high, at different sizes, a square, and one twice as high as
    // wide, so that either side can be the one that limits the framing.
    const std::array<engine::Vector2, 4> sizes = {{{900, 450}, {460, 460}, {230, 115}, {300, 600}}};
    for (const engine::Vector2 size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        engine::RectTransform* rt =
            scene_ui::Place("ModelRect", canvas, {0.5f, 0.5f}, {0, 0}, size);
        scene_ui::Picture(rt, "BossSprites/Boss27");  // the view draws into the rect's Image
        auto* view = rt->gameObject()->AddComponent<CarModelView>();
        view->ShowCar(car);
        Step(1);
        ASSERT_NE(view->camera(), nullptr);
        const engine::Rect screen = rt->ScreenRect();
        EXPECT_NEAR(view->camera()->targetSize.x, screen.width, 0.5f);
        EXPECT_NEAR(view->camera()->targetSize.y, screen.height, 0.5f);
        engine::Transform* body = view->stage()->transform()->Find("Turntable/Car27/Body");
        ASSERT_NE(body, nullptr);
        engine::Transform* platform = view->stage()->transform()->Find("Turntable/Platform");
        ASSERT_NE(platform, nullptr);
        // The platform reaches as far as the car does from the turntable's axis.
        const float rim = std::hypot(r.body.width * 0.5f, r.body.length * 0.5f);
        // Half sizes, as the corners are taken either side of the body's centre. For a body 2 wide
        // and 4 long the corners lie hypot(1, 2), about 2.24, from the axis, which is also the
        // rim.
        const Vector3 half{r.body.width * 0.5f, r.body.height * 0.5f, r.body.length * 0.5f};
        float fill = 0.0f;
        // A whole turn, a frame at a time being too slow: the turntable set by hand.
        for (int step = 0; step < 12; ++step) {
            // Twelve steps of 30 degrees make the full turn. No frame is stepped in this loop, so
            // the view's own turning does not move the table between setting the angle and
            // measuring.
            view->stage()
                ->transform()
                ->Find("Turntable")
                ->SetLocalEulerAngles({0, step * 30.0f, 0});
            float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
            std::vector<Vector3> points;
            // The three bits of the counter choose the sign on each axis: corner 5 is binary 101,
            // which gives +x, -y, +z. The sixteen rim points that follow are 0.3927 radians apart,
            // a sixteenth of a circle.
            for (int corner = 0; corner < 8; ++corner)
                points.push_back(body->TransformPoint({corner & 1 ? half.x : -half.x,
                                                       corner & 2 ? half.y : -half.y,
                                                       corner & 4 ? half.z : -half.z}));
            // The rim of the platform's underside (a disc 0.1 m thick), shown whole too.
            for (int a = 0; a < 16; ++a)
                points.push_back(platform->TransformPoint(
                    {rim * std::cos(a * 0.3927f), -0.05f, rim * std::sin(a * 0.3927f)}));
            for (const Vector3& world : points) {
                const Vector3 p = view->camera()->WorldToScreenPoint(
                    world, view->camera()->targetSize.x, view->camera()->targetSize.y);
                // A point behind the camera has no real place in the picture, so its depth must be
                // positive for the bounds below to mean anything.
                EXPECT_GT(p.z, 0.0f);
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
            EXPECT_GE(minX, 0.0f) << step * 30 << " degrees";
            EXPECT_LE(maxX, view->camera()->targetSize.x) << step * 30 << " degrees";
            EXPECT_GE(minY, 0.0f) << step * 30 << " degrees";
            EXPECT_LE(maxY, view->camera()->targetSize.y) << step * 30 << " degrees";
            // Keeps the largest share of either side seen during the turn. With a 400 by 200
            // picture and points spanning 200 by 150, the shares are 0.5 and 0.75, and 0.75
            // counts. The platform's rim is part of the span.
            fill = std::max(fill, std::max((maxX - minX) / view->camera()->targetSize.x,
                                           (maxY - minY) / view->camera()->targetSize.y));
        }
        EXPECT_GT(fill, 0.6f) << "the car is lost in its picture";
        // Destroying the rectangle must take the view's stage with it, which also leaves no stage
        // behind for the next size.
        engine::World::instance().Destroy(rt->gameObject());
        Step(1);
        EXPECT_EQ(StagesInWorld(), 0);
    }
}

TEST_F(CarModelViewTest, TheCarTurnsOnUnscaledTime) {
    NewCarPanel& panel = OpenNewCarPanel(7);
    CarModelView& view = ViewOn(panel.carSpriteHolder);
    // On scaled time the car would cover only a tenth of the expected angle in the second below.
    engine::World::instance().time().timeScale = 0.1f;  // the finish's slow motion
    const float before = view.turn();
    StepSeconds(1.0f);
    // The angle may wrap at 360 in between: from 350 to 20 gives -330 + 360 = 30. This holds as
    // long as the car makes less than one turn in the second.
    const float turned = std::fmod(view.turn() - before + 360.0f, 360.0f);
    EXPECT_NEAR(turned, view.turnDegreesPerSecond, 2.0f);
    engine::World::instance().time().timeScale = 1.0f;
}

TEST_F(CarModelViewTest, TheOtherOffersShowTheirCars) {
    // The try-this-car popup: the trial car.
    Remote(R"({"rate_us_on":false})");
    GameManager::SetTryThisCar(0);
    Load(4);
    Step(1);
    ASSERT_TRUE(TryThisCar::instance->Wrapper->activeSelf());
    ExpectShowing(ViewOn(TryThisCar::instance->Icon), *TryThisCar::instance->Icon,
                  TryThisCar::carint);
    TryThisCar::instance->CloseWrapper();
    Step(1);
    ExpectNothingHeld(ViewOn(TryThisCar::instance->Icon), *TryThisCar::instance->Icon);

    // Car 33's popup.
    Remote(
        R"({"rate_us_on":false,"trythiscar_popup_on":false,"enviroment_active":false,"special_event_on":true})");
    Load(6);
    Step(1);
    ASSERT_TRUE(Tap("SpecialNewCar.SpecialCarActivator").ok);
    Step(1);
    GameObject* car33 = GameObject::Find("Canvas/SpecialCarPopup/Wrapper/Popup/Car");
    ASSERT_NE(car33, nullptr);
    ExpectShowing(ViewOn(car33->GetComponent<engine::Image>()),
                  *car33->GetComponent<engine::Image>(), SpecialNewCar::kSpecialCar);
}

TEST_F(CarModelViewTest, TheChestRoomShowsItsCarAndRevealsItInTheChestThatHoldsIt) {
    GameManager::SetChestKey(3);
    Load(4);
    Step(2);
    KeyPanelController& room = *KeyPanelController::instance;
    ASSERT_TRUE(room.room->activeInHierarchy());
    const int car = KeyPanelController::carindex;
    ExpectShowing(ViewOn(room.BestPrizeIcon), *room.BestPrizeIcon, car);
    // The inner loop has no break, so the last chest still closed is picked each time.
    for (int i = 0; i < 3; ++i) {
        ChestButton* closed = nullptr;
        for (ChestButton* c : room.chestButtons)
            if (!c->isOpen) closed = c;
        ASSERT_NE(closed, nullptr);
        closed->OpenChest();
        Step(1);
    }
    ChestButton* best = nullptr;
    for (ChestButton* c : room.chestButtons)
        if (c->isBestPrize) best = c;
    ASSERT_NE(best, nullptr);
    // The peek shows the prize for half a second: the model with it, and gone after.
    CarModelView& badge = ViewOn(best->BestPrizeImage);
    EXPECT_EQ(badge.car(), car);
    bool shown = false;
    // The look comes before the step, so a prize already up is not missed, and the loop ends at
    // first sight or after 30 frames.
    for (int f = 0; f < 30 && !shown; ++f) {
        shown = best->BestPrize->activeInHierarchy();
        if (shown) ExpectShowing(badge, *best->BestPrizeImage, car);
        Step(1);
    }
    EXPECT_TRUE(shown) << "the peek never showed the prize";
    StepSeconds(1.0f);
    EXPECT_FALSE(best->BestPrize->activeInHierarchy());
    ExpectNothingHeld(badge, *best->BestPrizeImage);
}

}  // namespace
