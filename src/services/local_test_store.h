#pragma once
// The store the game sells through on this machine: the products of the
// settings, a confirmation the player answers before anything is bought, and
// the receipts in SQLite (purchases.db under the profile folder, mode 0600),
// so owned non-consumables survive restarts and can be restored.
//
// Answers arrive as a phone store's do: never inside the caller's own call.
// The store start answers in the next frame; a purchase waits for Confirm,
// Cancel or Decline (the confirmation panel's buttons).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/iap_product.h"

struct sqlite3;
struct ProductSetting;

enum class StoreInitFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class StorePurchaseFailure {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
std::string_view StorePurchaseFailureName(StorePurchaseFailure failure);

struct StoreProduct {
    std::string id;
    ProductType type = ProductType::Consumable;
    double price = 0.0;
    std::string currency;
    bool availableToPurchase = true;
    std::string localizedPriceString;  // "2.99 USD"
};

struct StoreReceipt {
    std::string transactionId;
    std::string productId;
    ProductType type = ProductType::Consumable;
    double price = 0.0;
    std::string currency;
    std::string time;  // UTC ISO 8601
};

class StoreListener {
  public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(const std::vector<StoreProduct>& products) = 0;
    virtual void OnInitializeFailed(StoreInitFailure reason) = 0;
    // A bought (or replayed) product with its receipt.
    virtual void ProcessPurchase(const StoreProduct& product, const StoreReceipt& receipt) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) = 0;
};

class LocalTestStore {
  public:
    // Opens (creating, mode 0600) the receipts file. A file that cannot be
    // opened or holds no receipts table of ours is left as it is; the store
    // then answers every start with PurchasingUnavailable and says why in the log.
    static std::unique_ptr<LocalTestStore> Open(const std::filesystem::path& file,
                                                std::vector<ProductSetting> catalogue);
    static std::unique_ptr<LocalTestStore> OpenInMemory(std::vector<ProductSetting> catalogue);
    ~LocalTestStore();
    LocalTestStore(const LocalTestStore&) = delete;
    LocalTestStore& operator=(const LocalTestStore&) = delete;

    // The store of this run; until Install, one in memory with the shipped products.
    static LocalTestStore& Current();
    static void Install(std::unique_ptr<LocalTestStore> store);

    // Starts the store for `productIds` (unknown ids are left out); `listener`
    // hears the answer in the next frame and every purchase after it.
    void Initialize(const std::vector<std::string>& productIds, StoreListener* listener);
    // Forgets `listener` if it is the current one (a scene going away).
    void Detach(StoreListener* listener);
    bool usable() const { return db_ != nullptr; }
    const std::string& openError() const { return openError_; }

    // The started products (empty before a successful start).
    const std::vector<StoreProduct>& products() const { return products_; }
    const StoreProduct* Product(std::string_view id) const;
    // The receipt of a non-consumable owned, or of the last purchase of anything else.
    std::optional<StoreReceipt> ReceiptOf(std::string_view productId);
    bool HasReceipt(std::string_view productId) { return ReceiptOf(productId).has_value(); }
    std::vector<StoreReceipt> Receipts();

    // Asks the player to confirm buying `productId`; the answer comes through
    // the listener (a failure at once when the product cannot be bought).
    void InitiatePurchase(const std::string& productId);
    // The product waiting for the player's answer, or "".
    const std::string& pendingProduct() const { return pending_; }
    // The player's answers: buy (a receipt, then ProcessPurchase), cancel
    // (UserCancelled), or a card that is refused (PaymentDeclined). False when
    // nothing waits for an answer.
    bool Confirm();
    bool Cancel();
    bool Decline();

  private:
    LocalTestStore() = default;
    bool Prepare();
    void Fail(const std::string& productId, StorePurchaseFailure reason);
    // The same in the next frame, as a store answers.
    void FailLater(const std::string& productId, StorePurchaseFailure reason);

    sqlite3* db_ = nullptr;
    std::string openError_;
    std::vector<StoreProduct> catalogue_;
    std::vector<StoreProduct> products_;
    StoreListener* listener_ = nullptr;
    bool started_ = false;
    std::string pending_;
    unsigned startSerial_ = 0;
    // Answers already posted check it, so none reaches a closed store.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
