#include "garage/unic_control.h"

#include <gtest/gtest.h>

#include "car_offers_fixture.h"
#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/car_offers_ui.h"
#include "services/ad_manager.h"

namespace {

class UnicControlTest : public garage_test::CarOffersFixture {
  protected:
    UnicControl& LoadTile() {
        Load(3);
        BuildUnicControlTile(engine::GameObject::Find("Canvas"));
        Step(1);
        Orvex::DrainRecorded();
        return *UnicControl::Instance;
    }
};

TEST_F(UnicControlTest, ALockedTileAsksForTheUniqueAdAndCountsNothingItself) {
    GameManager::SetUniq1(2);
    UnicControl& tile = LoadTile();
    EXPECT_TRUE(tile.isLocked);
    EXPECT_EQ(tile.Uniqcount->text, "2");
    EXPECT_EQ(tile.border->color, tile.passiveColor);
    EXPECT_EQ(tile.itemIcon->color, engine::Color::black());
    ASSERT_TRUE(Tap("UnicControl.watchUnic").ok);
    EXPECT_NE(Find(Events(), "rw_GET_UNIQCAR_tapped"), nullptr);
    EXPECT_EQ(GameManager::Uniq1(), 2) << "the shop counts the reward";
    EXPECT_EQ(GameManager::SelectedCarIndex(), 0);
}

TEST_F(UnicControlTest, AnOwnedTileTakesTheCarWithItsModel) {
    GameManager::SetCarOwned(29);
    GameManager::SetUniq1(3);
    UnicControl& tile = LoadTile();
    EXPECT_FALSE(tile.isLocked);
    EXPECT_EQ(tile.border->color, tile.passiveColor) << "owned, not selected";
    EXPECT_EQ(tile.itemIcon->color, engine::Color::white());
    EXPECT_FALSE(tile.carMesh->activeSelf());
    ASSERT_TRUE(Tap("UnicControl.watchUnic").ok);
    EXPECT_EQ(GameManager::SelectedCarIndex(), 29);
    EXPECT_EQ(GameManager::MyCarIndex(), 29);
    EXPECT_EQ(tile.border->color, engine::Color::white());
    EXPECT_TRUE(tile.carMesh->activeSelf());
    const auto material = tile.carMeshRenderer->sharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_NE(material, tile.carMat) << "a new material";
    EXPECT_FLOAT_EQ(material->GetFloat("_Outline"), 0.001f);
    EXPECT_EQ(material->GetColor("_Color"), tile.firstcolor);
    EXPECT_EQ(Find(Events(), "rw_GET_UNIQCAR_tapped"), nullptr) << "no ad for an owned car";
}

}  // namespace
