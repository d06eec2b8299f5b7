/*
 * Runs purchases from the buy call to the granted product, against a local test store and a
 * profile kept in files. A test loads a scene with the manager, starts it on a catalogue, buys,
 * and then plays the player by confirming, cancelling or declining. The results are read from
 * three places: the recorded events, the purchase flags in GameManager and the store's receipts.
 * Store answers and the ban check need a frame, so frames are run between the steps. Reopening the
 * same files stands for a restart of the game.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "publisher/brisko_logger.h"
#include "publisher/orvex.h"
#include "publisher/publisher_pump.h"
#include "publisher/settings.h"
#include "services/brisko_iap_manager.h"
#include "services/iap_demo_scene.h"
#include "services/local_test_store.h"
#include "services/purchase_grants.h"
#include "services/store_iap_contoller.h"

namespace {

using engine::World;
namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;

// The first text is the id used for buying, the second names the attribution record and the third
// is the item name in events. The tests treat 1 as a product owned for good and 0 as a consumable.
// The ticket price is open so that the revenue test can vary it.
std::vector<ProductSetting> Catalogue(double ticketPrice = 0.99) {
    return {{"noads", "n4a8ds", 1, "no_ads", 2.99, "USD"},
            {"bundle", "b6u2nd", 1, "bundle", 4.99, "USD"},
            {"ticket", "e8t3kt", 0, "event_ticket", ticketPrice, "EUR"}};
}

// Only events are listed by name. An attribution record is named after its product, such as e8t3kt
// for the ticket, so its kind is listed instead.
std::vector<std::string> Names(const std::vector<OutboxRecord>& records) {
    std::vector<std::string> out;
    for (const OutboxRecord& r : records) out.push_back(r.kind == "event" ? r.name : r.kind);
    return out;
}

// Returns the first match of any kind, or null. The pointer leads into the given vector, so the
// caller must keep that vector in a variable while using the result.
const OutboxRecord* Find(const std::vector<OutboxRecord>& records, const std::string& name) {
    for (const OutboxRecord& r : records)
        if (r.name == name) return &r;
    return nullptr;
}

// The members are public because the lambdas in the failure table reach them through a
// PurchaseTest reference, which protected access from a derived test would not allow.
class PurchaseTest : public ::testing::Test {
  public:
    void SetUp() override {
        engine::AppStatics::ResetAll();
        // Process id and test name keep tests that run in parallel out of each other's files. The
        // directory is then removed in case an earlier process with the same id left one behind.
        dir = fs::temp_directory_path() /
              ("revline-purchase-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        engine::Store::Install(engine::ProfileStore::Open(dir / "profile.db"));
        GameManager::ResetStatics();
        PublisherPump::Clear();
        Orvex::Start(OrvexOptions{});
        OpenStore(Catalogue());
        world->AddScene("store", [](World& w) {
            World::BuildScope build(w);
            engine::GameObject::Create("BriskoIAPManager")->AddComponent<BriskoIAPManager>();
        });
    }
    void TearDown() override {
        // The world goes first, while the store, the recorder and the profile its objects may use
        // are still installed.
        world.reset();
        Orvex::Stop();
        LocalTestStore::Install(nullptr);
        // An in-memory profile takes the place of the one on file before the directory is deleted.
        engine::Store::Install(engine::ProfileStore::OpenInMemory());
        engine::AppStatics::ResetAll();
        // Some tests switch these logs on, and the setting is static, so it would carry over into
        // the next test.
        BriskoLogger::ActivateDevelopmentLogs(false);
        fs::remove_all(dir);
    }

    // Opens the same purchases file each time, so receipts from earlier calls are still there. The
    // list is kept because Start builds the manager's products from it, and the two must match.
    void OpenStore(std::vector<ProductSetting> catalogue) {
        LocalTestStore::Install(LocalTestStore::Open(dir / "purchases.db", catalogue));
        list = catalogue;
    }
    // A new scene with the manager started on every product; its store answered.
    BriskoIAPManager& Start() {
        world->LoadSceneNow(0);
        BriskoIAPManager* m = BriskoIAPManager::instance;
        m->_iapProductList = IAPProductList::FromSettings(list);
        // A restored product is granted under the transaction id of its receipt. Repeated restores
        // therefore present the same id, which is what lets the grant be refused the second time.
        m->OnRestoreCompleted.Add(BriskoHandler<IAPProduct>("grant", [](IAPProduct p) {
            if (auto r = LocalTestStore::Current().ReceiptOf(p.ProductId))
                PurchaseGrants::Grant(r->transactionId, p);
        }));
        m->Initialize({"noads", "bundle", "ticket"});
        // The store answers within this frame. Records from the start are then dropped, so a test
        // sees only what its own steps send.
        Frames(1);
        Orvex::DrainRecorded();
        return *m;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame(kFrame);
    }
    // Buys as the start screen does: the success grants the transaction.
    void Buy(BriskoIAPManager& m, const std::string& id) {
        // Returns with the purchase still waiting for Confirm, Cancel or Decline, unless it was
        // refused or restored. The callbacks hold the manager by reference, so the scene must not
        // be reloaded before the answer comes.
        m.BuyProduct(
            id,
            [this, &m, id] {
                ++successes;
                PurchaseGrants::Grant(m.lastTransactionId(), m._iapProductList.GetProductData(id));
            },
            [this] { ++failures; });
        Frames(1);  // the ban check answers
    }

    // Held by pointer so that TearDown can destroy it at a chosen moment, before the fixture's
    // other members.
    std::unique_ptr<World> world = std::make_unique<World>();
    fs::path dir;
    std::vector<ProductSetting> list;
    int successes = 0, failures = 0;
};

TEST_F(PurchaseTest, ConfirmedNonConsumableIsGrantedAndBuyingItAgainRestoresIt) {
    BriskoIAPManager& m = Start();
    Buy(m, "noads");
    EXPECT_EQ(LocalTestStore::Current().pendingProduct(), "noads");
    EXPECT_EQ(GameManager::NoAdsPurchased(), 0) << "nothing before the player confirms";
    ASSERT_TRUE(LocalTestStore::Current().Confirm());
    auto bought = Orvex::DrainRecorded();
    EXPECT_EQ(Names(bought),
              (std::vector<std::string>{"iap_item_tapped", "iap_item_purchased", "attribution"}));
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(GameManager::NoAdsPurchased(), 1);

    // Bought again, here and after a restart: the receipt makes it a restore.
    for (int run = 0; run < 2; ++run) {
        // The first pass buys again in the running game, the second after reopening the store from
        // its file and loading a new scene.
        if (run == 1) {
            OpenStore(Catalogue());
            Start();
        }
        BriskoIAPManager& again = *BriskoIAPManager::instance;
        Buy(again, "noads");
        EXPECT_EQ(LocalTestStore::Current().pendingProduct(), "") << "no second confirmation";
        auto events = Orvex::DrainRecorded();
        EXPECT_EQ(Names(events),
                  (std::vector<std::string>{"iap_item_tapped", "iap_purchase_restored"}))
            << "run " << run;
        const OutboxRecord* restored = Find(events, "iap_purchase_restored");
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(std::get<std::string>(*restored->params.Find("item_name")), "no_ads");
    }
    EXPECT_EQ(LocalTestStore::Current().Receipts().size(), 1u);
    // Three buys but one success: a restore does not run the success callback.
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(GameManager::NoAdsPurchased(), 1);
}

TEST_F(PurchaseTest, RevenueIsTheWholeNumberPartOfThePriceAndAttributionGetsThePrice) {
    struct Case {
        double price;
        int64_t revenue;
    };
    // The fraction is cut off, not rounded: 0.99 gives 0 and 2.99 gives 2.
    for (const Case c : {Case{0.99, 0}, Case{2.99, 2}, Case{5.0, 5}}) {
        // Every pass uses the same purchases file. The ticket is a consumable, so each buy is a
        // new purchase and not a restore.
        OpenStore(Catalogue(c.price));
        BriskoIAPManager& m = Start();
        Buy(m, "ticket");
        ASSERT_TRUE(LocalTestStore::Current().Confirm());
        auto events = Orvex::DrainRecorded();
        const OutboxRecord* purchased = Find(events, "iap_item_purchased");
        ASSERT_NE(purchased, nullptr) << c.price;
        EXPECT_EQ(std::get<int64_t>(*purchased->params.Find("revenue")), c.revenue) << c.price;
        EXPECT_EQ(purchased->params.customString(), "EUR");
        // Attribution carries the uncut price as a double, together with the id of the
        // transaction.
        const OutboxRecord* attribution = Find(events, "e8t3kt");
        ASSERT_NE(attribution, nullptr);
        EXPECT_DOUBLE_EQ(std::get<double>(*attribution->params.Find("revenue")), c.price);
        EXPECT_EQ(std::get<std::string>(*attribution->params.Find("transaction_id")),
                  m.lastTransactionId());
    }
}

TEST_F(PurchaseTest, StrayStoreResultOnlyLogsPurchaseFailed) {
    BriskoLogger::ActivateDevelopmentLogs(true);
    Start();
    LocalTestStore& store = LocalTestStore::Current();
    StoreIAPContoller controller;
    BriskoIAPManager& m = *BriskoIAPManager::instance;
    // A second controller reports to the same manager, so the test can hand it store results
    // directly.
    controller.Initialize(&m, {"noads", "bundle", "ticket"}, m._iapProductList);
    Frames(1);
    ASSERT_TRUE(controller.initialized());
    // The controller now waits for the ticket, which makes the bundle result below a stray one.
    // The drain removes what this buy recorded.
    controller.BuyProductID("ticket");
    Orvex::DrainRecorded();

    engine::LogCapture log;
    controller.ProcessPurchase(
        *store.Product("bundle"),
        StoreReceipt{"stray-1", "bundle", ProductType::NonConsumable, 4.99, "USD", ""});
    bool logged = false;
    for (const engine::LogEntry& e : log.entries())
        logged |= e.message.find("Purchase Failed bundle") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_TRUE(Orvex::DrainRecorded().empty());
    EXPECT_EQ(GameManager::BundlePurchased(), 0);
    EXPECT_TRUE(m.lastTransactionId().empty());
}

TEST_F(PurchaseTest, FailedOrCancelledPurchasesGrantNothing) {
    struct Case {
        const char* what;
        const char* reason;
        std::function<void(PurchaseTest&, BriskoIAPManager&)> act;
    };
    const std::vector<Case> cases = {
        {"cancelled", "UserCancelled",
         [](PurchaseTest& t, BriskoIAPManager& m) {
             t.Buy(m, "noads");
             LocalTestStore::Current().Cancel();
         }},
        {"declined", "PaymentDeclined",
         [](PurchaseTest& t, BriskoIAPManager& m) {
             t.Buy(m, "noads");
             LocalTestStore::Current().Decline();
         }},
        {"second while one waits", "ExistingPurchasePending",
         [](PurchaseTest& t, BriskoIAPManager& m) {
             t.Buy(m, "noads");
             // Asks the store directly while noads still waits for the player. The new request is
             // refused and the first one stays pending.
             LocalTestStore::Current().InitiatePurchase("bundle");
             t.Frames(1);
         }},
        {"unknown id", "ProductIdNotFound",
         [](PurchaseTest& t, BriskoIAPManager& m) { t.Buy(m, "gold"); }},
        {"banned player", "IAP Banned",
         [](PurchaseTest& t, BriskoIAPManager& m) {
             // The ban is set after the manager has started, so the case shows that it is checked
             // when buying.
             OrvexOptions banned;
             banned.iapBanned = true;
             Orvex::Start(banned);
             t.Buy(m, "noads");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the recorder afresh with default options, so a ban set by one case cannot reach
        // another.
        Orvex::Start(OrvexOptions{});
        BriskoIAPManager& m = Start();
        successes = failures = 0;
        c.act(*this, m);
        auto events = Orvex::DrainRecorded();
        const OutboxRecord* failed = Find(events, "iap_payment_failed");
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(std::get<std::string>(*failed->params.Find("failure_reason")), c.reason);
        EXPECT_EQ(Find(events, "iap_item_purchased"), nullptr);
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(GameManager::NoAdsPurchased(), 0);
        EXPECT_EQ(GameManager::BundlePurchased(), 0);
        EXPECT_TRUE(LocalTestStore::Current().Receipts().empty());
        LocalTestStore::Current().Cancel();  // the pending one of the third case
    }
}

TEST_F(PurchaseTest, ATransactionIsGrantedOnceAcrossRestartsAndRestores) {
    BriskoIAPManager& m = Start();
    Buy(m, "ticket");
    ASSERT_TRUE(LocalTestStore::Current().Confirm());
    // Saved now because the bundle purchase replaces the manager's last transaction id.
    const std::string ticketTx = m.lastTransactionId();
    EXPECT_EQ(GameManager::EventTicketPurchased(), 1);
    GameManager::SetEventTicketPurchased(0);  // the ticket was spent on an event
    Buy(*BriskoIAPManager::instance, "bundle");
    ASSERT_TRUE(LocalTestStore::Current().Confirm());
    EXPECT_EQ(GameManager::BundlePurchased(), 1);

    // A restart: the profile and the receipts opened again from their files.
    engine::Store::Install(engine::ProfileStore::OpenInMemory());
    // The in-memory profile on the line above first takes the place of the open one, so this
    // really reads the file again.
    engine::Store::Install(engine::ProfileStore::Open(dir / "profile.db"));
    // Without a profile on file, the granted transactions would be forgotten and the checks below
    // would prove nothing.
    ASSERT_TRUE(engine::Store::Current().persistent());
    OpenStore(Catalogue());
    BriskoIAPManager& after = Start();
    const IAPProduct ticket = after._iapProductList.GetProductData("ticket");
    EXPECT_FALSE(PurchaseGrants::Grant(ticketTx, ticket)) << "delivered again after the restart";
    after.RestorePurchases();
    after.RestorePurchases();
    EXPECT_EQ(GameManager::EventTicketPurchased(), 0) << "a spent consumable never comes back";
    EXPECT_EQ(GameManager::BundlePurchased(), 1);

    // A profile started over (set aside, say) gets its owned products back from one restore.
    engine::Store::Install(engine::ProfileStore::OpenInMemory());
    // The new profile knows no transactions, so the receipt grants the bundle again. The ticket
    // stays at 0 although it was bought once.
    after.RestorePurchases();
    EXPECT_EQ(GameManager::BundlePurchased(), 1);
    EXPECT_EQ(GameManager::EventTicketPurchased(), 0);
    auto receipt = LocalTestStore::Current().ReceiptOf("bundle");
    ASSERT_TRUE(receipt);
    // The restore noted the transaction in the new profile too, so granting it by hand is refused.
    EXPECT_FALSE(PurchaseGrants::Grant(receipt->transactionId,
                                       after._iapProductList.GetProductData("bundle")));

    struct stat st {};
    ASSERT_EQ(::stat((dir / "purchases.db").c_str(), &st), 0);
    // The mask keeps the permission bits only: the receipts file is readable and writable by its
    // owner and closed to everyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PurchaseTest, StoreStartAndPriceTexts) {
    // Loads the scene without Start, which would already initialize all products and run the frame
    // whose effect is checked here.
    BriskoIAPManager& m = *[&] {
        world->LoadSceneNow(0);
        return BriskoIAPManager::instance;
    }();
    m._iapProductList = IAPProductList::FromSettings(list);
    // The catalogue has no gold, yet one known id is enough for the store to start.
    m.Initialize({"noads", "gold"});
    EXPECT_EQ(m.GetProductLocalizedPrice("noads"), "") << "not started until the store answers";
    Frames(1);
    EXPECT_EQ(m.GetProductLocalizedPrice("noads"), "2.99 USD");
    EXPECT_EQ(m.GetProductLocalizedPrice("bundle"), "") << "not asked for at the start";
    Orvex::DrainRecorded();

    // With no known id left, the start fails and is reported as an event.
    m.Initialize({"gold"});
    Frames(1);
    auto events = Orvex::DrainRecorded();
    const OutboxRecord* failed = Find(events, "iap_initialize_failed");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(std::get<std::string>(*failed->params.Find("failure_reason")),
              "No products available for purchase");
}

}  // namespace

namespace {

// Looks for part of a message, so a line may carry other text around it.
bool Logged(const engine::LogCapture& log, const std::string& text) {
    for (const engine::LogEntry& e : log.entries())
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

// The test panel's three buttons on a store that sells its demo ids.
TEST_F(PurchaseTest, DemoPanelStartsBuysAndRestores) {
    BriskoLogger::ActivateDevelopmentLogs(true);
    // Only two of the panel's four ids are sold here, so the test also covers ids that the store
    // does not know.
    OpenStore({{"no_ads_0", "n4a8ds", 1, "no_ads", 2.99, "USD"},
               {"test_item_0", "t0t0t0", 0, "undefined", 0.99, "USD"}});
    world->LoadSceneNow(0);
    BriskoIAPManager* m = BriskoIAPManager::instance;
    m->_iapProductList = IAPProductList::FromSettings(list);
    IAPDemoScene* panel = engine::GameObject::Create("IAPDemoScene")->AddComponent<IAPDemoScene>();
    panel->iapManager = m;
    EXPECT_EQ(panel->productIdsText, "no_ads_0,test_item_0,test_item_3,test_bundle_0");
    // The capture runs to the end of the test and collects every message, so each step checks for
    // a different text.
    engine::LogCapture log;
    panel->InitializeButtonHandleEvent();
    Frames(1);
    EXPECT_EQ(m->GetProductLocalizedPrice("no_ads_0"), "2.99 USD");
    EXPECT_EQ(m->GetProductLocalizedPrice("test_item_3"), "") << "not in the list";

    panel->BuyNoAdsButtonHandleEvent();
    Frames(1);
    LocalTestStore::Current().Cancel();
    EXPECT_TRUE(Logged(log, "On No Ads Purchase Failed"));
    // The cancelled purchase must leave nothing pending, or this second try would be refused.
    panel->BuyNoAdsButtonHandleEvent();
    Frames(1);
    LocalTestStore::Current().Confirm();
    EXPECT_TRUE(Logged(log, "On No Ads Purchase Success"));
    // No frame is run before the checks: the restore starts and completes within this call.
    panel->RestoreButtonHandleEvent();
    EXPECT_TRUE(Logged(log, "Restore Purchase Started"));
    EXPECT_TRUE(Logged(log, "Restore Completed, no_ads_0"));
}

}  // namespace
