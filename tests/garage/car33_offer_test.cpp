/*
 * Plays the offer of car 33 through in a loaded level, with the remote settings and the ad supply
 * under the test's control. Settings go in first, the level is loaded with them, and named buttons
 * are then tapped while frames are stepped. Results are read from the scene objects, the logged
 * events and GameManager. Ownership outlives a load, which the first test uses to see the owned
 * state on a second start.
 */
#include "garage/car33_offer.h"

#include <gtest/gtest.h>

#include "car_offers_fixture.h"
#include "core/game_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "garage/car33_button.h"
#include "garage/shop_hud.h"

namespace {

class SpecialCarTest : public garage_test::CarOffersFixture {
  protected:
    // Remote comes before Load so that the level starts with these settings; the step then runs
    // one frame before anything is checked.
    void LoadSpecial(const char* remote) {
        Remote(remote);
        Load(3);
        Step(1);
    }
    // Looked up through instance at each call, as a reference kept from before a reload would
    // belong to the old scene.
    static engine::GameObject* Group() { return SpecialCar::instance->group; }
    static SpecialNewCar& Offer() { return *SpecialNewCar::instance; }
};

constexpr const char* kEventOn =
    R"({"rate_us_on":false,"trythiscar_popup_on":false,"enviroment_active":false,"special_event_on":true})";

TEST_F(SpecialCarTest, TheSpecialEventOffersCarThirtyThreeForAnAd) {
    client.SetFill(false, true, true);
    LoadSpecial(kEventOn);
    ASSERT_TRUE(Group()->activeSelf());
    EXPECT_FALSE(SpecialCar::instance->SpecialButton->interactable) << "no ad ready yet";
    EXPECT_FALSE(SpecialCar::instance->SpecialText->gameObject()->activeSelf());
    // Only the first flag differs from the call at the top, so the change in the button and its
    // text comes from it.
    client.SetFill(true, true, true);
    Step(2);
    EXPECT_TRUE(SpecialCar::instance->SpecialButton->interactable);
    EXPECT_TRUE(SpecialCar::instance->SpecialText->gameObject()->activeSelf());

    ASSERT_TRUE(Tap("SpecialNewCar.SpecialCarActivator").ok);
    EXPECT_TRUE(Offer().Wrapper->activeSelf());
    EXPECT_NE(Find(Events(), "halloween_button_tapped"), nullptr);
    EXPECT_FALSE(Tappable("SpecialNewCar.Nothanks")) << "no-thanks waits a second";
    StepSeconds(1.1f);
    ASSERT_TRUE(Tap("SpecialNewCar.NewCarClaimHandleEvent").ok);
    ASSERT_EQ(FinishAd(), "");
    EXPECT_TRUE(GameManager::IsCarOwned(33));
    EXPECT_EQ(GameManager::SelectedCarIndex(), 33);
    EXPECT_FALSE(Offer().Wrapper->activeSelf());
    EXPECT_FALSE(Offer().SpecialButton->gameObject()->activeSelf());
    EXPECT_TRUE(Offer().AfterSpecial->gameObject()->activeSelf());
    EXPECT_NE(Find(Events(), "special_car"), nullptr);
    // The won car's tiles come out of hiding, and the badge opens the shop on the car.
    ASSERT_NE(Offer().ItemOnOldShop, nullptr);
    ASSERT_NE(Offer().ItemOnShop, nullptr);
    EXPECT_TRUE(Offer().ItemOnOldShop->activeSelf());
    EXPECT_TRUE(Offer().ItemOnShop->activeSelf());
    // Moves the selection off car 33, which the claim had set, so that finding 33 again below
    // proves the badge selected it.
    GameManager::SetSelectedCarIndex(0);
    ASSERT_TRUE(Tap("SpecialCar.OpenShop").ok);
    Step(1);
    ASSERT_NE(ShopHUD::instance, nullptr);
    EXPECT_TRUE(ShopHUD::instance->IsOpen());
    EXPECT_EQ(GameManager::SelectedCarIndex(), 33) << "the car's tile was selected";

    // Owned on a later start: the badge, not the offer.
    LoadSpecial(kEventOn);
    EXPECT_FALSE(Offer().SpecialButton->gameObject()->activeSelf());
    EXPECT_TRUE(Offer().AfterSpecial->gameObject()->activeSelf());
}

TEST_F(SpecialCarTest, NoThanksClosesThePopupAndGrantsNothing) {
    LoadSpecial(kEventOn);
    ASSERT_TRUE(Tap("SpecialNewCar.SpecialCarActivator").ok);
    // No-thanks cannot be tapped until a second after the popup opens.
    StepSeconds(1.1f);
    ASSERT_TRUE(Tap("SpecialNewCar.Nothanks").ok);
    EXPECT_FALSE(Offer().Wrapper->activeSelf());
    EXPECT_FALSE(GameManager::IsCarOwned(33));
}

TEST_F(SpecialCarTest, TheButtonStaysAwayWhileTheEventIsOffOrTheEnvironmentsAreOn) {
    LoadSpecial(
        R"({"rate_us_on":false,"trythiscar_popup_on":false,"enviroment_active":false,"special_event_on":false})");
    EXPECT_FALSE(Group()->activeSelf());
    LoadSpecial(R"({"rate_us_on":false,"trythiscar_popup_on":false})");  // environments on
    EXPECT_FALSE(Group()->activeSelf());
}

}  // namespace
