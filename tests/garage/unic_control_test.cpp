// The car-29 tile where the classic shop places it: on the unique page, in
// place of car 29's ShopItem, its ads counted by the shop's unique-car reward
// and its model one of the showroom's.
#include "garage/unic_control.h"

#include <gtest/gtest.h>

#include <string>

#include "car_offers_fixture.h"
#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "garage/shop_hud.h"
#include "garage/shop_item.h"
#include "race/car_look.h"
#include "race/level_manager.h"
#include "race/play_area.h"

namespace {

using engine::Color;

class UnicControlTest : public garage_test::CarOffersFixture {
  protected:
    // The classic shop opened from the start screen, on its unique page.
    UnicControl& OpenUniquePage(int level = 3) {
        Load(level);
        Step(1);
        PlayArea::instance->ShopButtonHandleEvent();
        Step(2);
        ShopHUD::instance->SelectCategory(2);
        Step(1);
        Orvex::DrainRecorded();
        EXPECT_NE(UnicControl::Instance, nullptr);
        return *UnicControl::Instance;
    }
    static ShopItem& Tile(int car) { return *ShopHUD::instance->TileOf(car); }
    static int ShownModels() {
        int shown = UnicControl::Instance->carMesh->activeSelf() ? 1 : 0;
        for (ShopItem* tile : ShopHUD::instance->shopItems) shown += tile->carMesh->activeSelf();
        return shown;
    }
};

TEST_F(UnicControlTest, TheClassicShopPlacesItOnTheUniquePageInPlaceOfCar29sTile) {
    UnicControl& tile = OpenUniquePage();
    EXPECT_EQ(tile.hud, ShopHUD::instance);
    EXPECT_EQ(ShopHUD::instance->unicControl, &tile);
    EXPECT_EQ(ShopHUD::instance->TileOf(29), nullptr) << "one tile for car 29";
    EXPECT_TRUE(tile.gameObject()->activeInHierarchy());
    EXPECT_EQ(tile.gameObject()->transform()->parent(),
              ShopHUD::instance->tileList[2]->gameObject()->transform());
    // Its model is car 29's, as the race describes it.
    ASSERT_NE(tile.carMat, nullptr);
    EXPECT_EQ(tile.carMat->shader(), kCarBodyShader);
    EXPECT_EQ(tile.firstcolor, tile.carMat->GetColor("_Color"));
    EXPECT_FALSE(tile.carMesh->activeSelf());
    EXPECT_TRUE(Tappable("UnicControl.watchUnic"));
}

TEST_F(UnicControlTest, ItsThreeAdsGoThroughTheShopsRewardAndWinCar29) {
    GameManager::SetUniq1(1);
    UnicControl& tile = OpenUniquePage();
    EXPECT_TRUE(tile.isLocked);
    EXPECT_EQ(tile.Uniqcount->text, "1");
    EXPECT_EQ(tile.border->color, tile.passiveColor);
    EXPECT_EQ(tile.itemIcon->color, Color::black());
    // An ad started for another unique car and skipped leaves that car recorded:
    // the tile's own ad must count for car 29, not for it.
    Tile(27).Pressed();
    EXPECT_EQ(client.Answer(BKRewardedAdResult::Skipped), "");
    Step(2);
    EXPECT_EQ(GameManager::Uniq2(), 0);
    for (int ad = 2; ad <= 3; ++ad) {
        SCOPED_TRACE(ad);
        ASSERT_TRUE(Tap("UnicControl.watchUnic").ok);
        EXPECT_NE(Find(Events(), "rw_GET_UNIQCAR_tapped"), nullptr);
        EXPECT_EQ(FinishAd(), "");
        EXPECT_EQ(GameManager::Uniq1(), ad);
        EXPECT_EQ(GameManager::IsCarOwned(29), ad == 3);
        // The reward reloads the scene; the shop opens again on the unique page.
        Step(3);
        ASSERT_NE(UnicControl::Instance, nullptr);
        EXPECT_TRUE(ShopHUD::instance->uniqPanel->activeSelf());
        EXPECT_EQ(UnicControl::Instance->Uniqcount->text, std::to_string(ad));
    }
    EXPECT_FALSE(GameManager::IsCarOwned(27));
    EXPECT_EQ(GameManager::Uniq2(), 0);
    EXPECT_EQ(GameManager::SelectedCarIndex(), 29);
    EXPECT_EQ(LevelManager::instance->playerCarIndex, 29);
    // Owned and selected: the fresh tile shows the car in its paint and no more ads.
    UnicControl& won = *UnicControl::Instance;
    EXPECT_FALSE(won.isLocked);
    EXPECT_EQ(won.border->color, Color::white());
    EXPECT_EQ(won.itemIcon->color, Color::white());
    EXPECT_TRUE(won.carMesh->activeSelf());
    EXPECT_EQ(ShownModels(), 1);
    ASSERT_TRUE(Tap("UnicControl.watchUnic").ok);
    EXPECT_EQ(Find(Events(), "rw_GET_UNIQCAR_tapped"), nullptr) << "no ad for an owned car";
}

TEST_F(UnicControlTest, AnOwnedTileAndTheShopTilesShowOneModelBetweenThem) {
    GameManager::SetCarOwned(29);
    GameManager::SetUniq1(3);
    GameManager::SetCarOwned(2);
    UnicControl& tile = OpenUniquePage();
    EXPECT_FALSE(tile.isLocked);
    EXPECT_EQ(tile.border->color, tile.passiveColor) << "owned, not selected";
    EXPECT_EQ(tile.itemIcon->color, Color::white());

    ASSERT_TRUE(Tap("UnicControl.watchUnic").ok);
    EXPECT_EQ(GameManager::SelectedCarIndex(), 29);
    EXPECT_EQ(GameManager::MyCarIndex(), 29);
    EXPECT_EQ(tile.border->color, Color::white());
    EXPECT_TRUE(tile.carMesh->activeSelf());
    EXPECT_EQ(ShownModels(), 1);
    const auto material = tile.carMeshRenderer->sharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_NE(material, tile.carMat) << "a new material";
    EXPECT_EQ(material->shader(), kCarBodyShader) << "the copy keeps the car's look";
    EXPECT_EQ(material->GetFloat("_Length"), tile.carMat->GetFloat("_Length"));
    EXPECT_FLOAT_EQ(material->GetFloat("_Outline"), 0.001f);
    EXPECT_EQ(material->GetColor("_Color"), tile.firstcolor);

    // Another car taken in the shop hides car 29's model and dims its frame.
    ShopHUD::instance->SelectCategory(0);
    Tile(2).Pressed();
    EXPECT_EQ(GameManager::SelectedCarIndex(), 2);
    EXPECT_TRUE(Tile(2).carMesh->activeSelf());
    EXPECT_FALSE(tile.carMesh->activeSelf());
    EXPECT_EQ(ShownModels(), 1);
    EXPECT_EQ(tile.border->color, tile.passiveColor);
}

TEST_F(UnicControlTest, TheShopOpensOnCar29sModelWhenItIsTheSelectedCar) {
    GameManager::SetCarOwned(29);
    GameManager::SetSelectedCarIndex(29);
    UnicControl& tile = OpenUniquePage();
    EXPECT_TRUE(tile.carMesh->activeSelf());
    EXPECT_EQ(ShownModels(), 1);
    EXPECT_EQ(tile.border->color, Color::white());
}

}  // namespace
