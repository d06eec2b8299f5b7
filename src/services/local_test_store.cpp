/*
 * Sells the configured products through a simulated store and records purchases as SQLite
 * receipts. Initialize picks the wanted products and posts its answer to the pump; after a
 * successful start, InitiatePurchase parks one product id until Confirm, Cancel or Decline takes
 * it. Confirm writes the receipt before it tells the listener, so a reported purchase is one
 * already stored. Refusals from InitiatePurchase are posted as well, while the three answers call
 * the listener directly. Posted work checks alive_ before it touches the store, and a start also
 * checks startSerial_, which later starts and detaches advance.
 */
#include "services/local_test_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "engine/core/log.h"
#include "publisher/device_clock.h"
#include "publisher/publisher_pump.h"
#include "publisher/settings.h"

namespace {

constexpr const char* kModule = "STORE";

// Two decimals, then the currency: 2.5 and "USD" give "2.50 USD". Text beyond 63 characters is
// cut.
std::string PriceText(double price, const std::string& currency) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f %s", price, currency.c_str());
    return buf;
}

// Prices are formatted once here, so the text shown and the number put in a receipt come from the
// same setting.
std::vector<StoreProduct> Catalogue(const std::vector<ProductSetting>& settings) {
    std::vector<StoreProduct> out;
    for (const ProductSetting& p : settings)
        out.push_back({p.ProductId, static_cast<ProductType>(p.ProductType), p.Price, p.Currency,
                       true, PriceText(p.Price, p.Currency)});
    return out;
}

// A transaction id no other purchase on this machine has: 16 random hex digits.
std::string NewTransactionId() {
    static std::random_device device;
    std::uniform_int_distribution<unsigned> nibble(0, 15);
    std::string id = "local-";
    for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[nibble(device)];
    return id;
}

std::string Column(sqlite3_stmt* st, int i) {
    const unsigned char* t = sqlite3_column_text(st, i);
    return t ? reinterpret_cast<const char*>(t) : "";
}

}  // namespace

// The switch has no default, so a compiler can warn when an enumerator is added without a name.
// The return after it covers values outside the enum.
std::string_view StorePurchaseFailureName(StorePurchaseFailure failure) {
    switch (failure) {
        case StorePurchaseFailure::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case StorePurchaseFailure::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case StorePurchaseFailure::ProductUnavailable:
            return "ProductUnavailable";
        case StorePurchaseFailure::SignatureInvalid:
            return "SignatureInvalid";
        case StorePurchaseFailure::UserCancelled:
            return "UserCancelled";
        case StorePurchaseFailure::PaymentDeclined:
            return "PaymentDeclined";
        case StorePurchaseFailure::DuplicateTransaction:
            return "DuplicateTransaction";
        case StorePurchaseFailure::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

// Returns a store even on failure: db_ is then null, usable() is false and openError_ holds the
// reason, so callers need no null check.
std::unique_ptr<LocalTestStore> LocalTestStore::Open(const std::filesystem::path& file,
                                                     std::vector<ProductSetting> catalogue) {
    std::unique_ptr<LocalTestStore> store(new LocalTestStore());
    store->catalogue_ = Catalogue(catalogue);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Created 0600 before SQLite sees it: receipts are the player's own.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        store->openError_ = "cannot open " + file.string() + ": " + std::strerror(errno);
    } else {
        ::close(fd);
        // The file exists by now, so SQLite needs no create flag. A file that is not a database
        // passes the open, which reads nothing, and fails in Prepare.
        if (sqlite3_open_v2(file.c_str(), &store->db_, SQLITE_OPEN_READWRITE, nullptr) !=
                SQLITE_OK ||
            !store->Prepare()) {
            store->openError_ = file.string() + ": " +
                                (store->db_ ? sqlite3_errmsg(store->db_) : "cannot be opened");
            // Closed only after its message was copied. The null marks the store unusable and
            // keeps the destructor from closing the handle twice.
            sqlite3_close(store->db_);
            store->db_ = nullptr;
        }
    }
    if (!store->openError_.empty())
        engine::Log::Error(kModule, "{}; purchases are unavailable this run", store->openError_);
    return store;
}

std::unique_ptr<LocalTestStore> LocalTestStore::OpenInMemory(
    std::vector<ProductSetting> catalogue) {
    std::unique_ptr<LocalTestStore> store(new LocalTestStore());
    store->catalogue_ = Catalogue(catalogue);
    if (sqlite3_open(":memory:", &store->db_) != SQLITE_OK || !store->Prepare()) {
        sqlite3_close(store->db_);
        store->db_ = nullptr;
        store->openError_ = "no receipts in memory";
    }
    return store;
}

// alive_ goes away with the members, so answers still in the pump find it expired and return.
LocalTestStore::~LocalTestStore() {
    sqlite3_close(db_);
}

bool LocalTestStore::Prepare() {
    sqlite3_busy_timeout(db_, 1000);
    return sqlite3_exec(db_,
                        "CREATE TABLE IF NOT EXISTS receipts ("
                        " transaction_id TEXT PRIMARY KEY, product_id TEXT NOT NULL,"
                        " product_type INTEGER NOT NULL, price REAL NOT NULL,"
                        " currency TEXT NOT NULL, time TEXT NOT NULL)",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
}

namespace {
std::unique_ptr<LocalTestStore>& Slot() {
    static std::unique_ptr<LocalTestStore> store;
    return store;
}
}  // namespace

LocalTestStore& LocalTestStore::Current() {
    if (!Slot()) Slot() = OpenInMemory(Settings::Current().products);
    return *Slot();
}

// Destroys the previous store, if there was one: references from Current and product pointers into
// it end here. Installing null makes the next Current build a store in memory.
void LocalTestStore::Install(std::unique_ptr<LocalTestStore> store) {
    Slot() = std::move(store);
}

void LocalTestStore::Initialize(const std::vector<std::string>& productIds,
                                StoreListener* listener) {
    // The old state is dropped at once, not when the answer comes, so a purchase tried in between
    // fails with PurchasingUnavailable. A purchase that was waiting for the player is forgotten
    // without a callback.
    listener_ = listener;
    started_ = false;
    pending_.clear();
    products_.clear();
    // Two starts before the pump runs get serials 1 and 2; the first answer then sees 1 against 2
    // and stays silent, so the listener hears one answer.
    const unsigned serial = ++startSerial_;
    std::vector<StoreProduct> wanted;
    // The result follows the order of productIds, and an id given twice is listed twice.
    for (const std::string& id : productIds)
        for (const StoreProduct& p : catalogue_)
            if (p.id == id) wanted.push_back(p);
    PublisherPump::Post([this, alive = std::weak_ptr<bool>(alive_), serial, wanted] {
        // The store was closed, or a later start (or a detach) replaced the listener meanwhile.
        if (alive.expired() || serial != startSerial_ || !listener_) return;
        // An unusable store is reported before an empty selection, so with both true the reason is
        // PurchasingUnavailable.
        if (!usable()) {
            listener_->OnInitializeFailed(StoreInitFailure::PurchasingUnavailable);
        } else if (wanted.empty()) {
            listener_->OnInitializeFailed(StoreInitFailure::NoProductsAvailable);
        } else {
            // Set before the callback, so the listener can already look up products or start a
            // purchase from OnInitialized.
            products_ = wanted;
            started_ = true;
            listener_->OnInitialized(products_);
        }
    });
}

void LocalTestStore::Detach(StoreListener* listener) {
    // A scene that goes away after its successor has called Initialize must not cut off the new
    // listener.
    if (listener_ != listener) return;
    listener_ = nullptr;
    started_ = false;
    pending_.clear();
    // Makes a start answer still in the pump stale.
    ++startSerial_;
}

// Searches the started products, not the catalogue. The pointer leads into products_ and holds
// until the next Initialize clears it.
const StoreProduct* LocalTestStore::Product(std::string_view id) const {
    for (const StoreProduct& p : products_)
        if (p.id == id) return &p;
    return nullptr;
}

// Rows come in rowid order, which is the order of purchase here; ReceiptOf relies on it to tell
// first from last. Without a database the list is empty.
std::vector<StoreReceipt> LocalTestStore::Receipts() {
    std::vector<StoreReceipt> out;
    if (!db_) return out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_,
                       "SELECT transaction_id, product_id, product_type, price, currency, time "
                       "FROM receipts ORDER BY rowid",
                       -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        out.push_back({Column(st, 0), Column(st, 1),
                       static_cast<ProductType>(sqlite3_column_int(st, 2)),
                       sqlite3_column_double(st, 3), Column(st, 4), Column(st, 5)});
    sqlite3_finalize(st);
    return out;
}

std::optional<StoreReceipt> LocalTestStore::ReceiptOf(std::string_view productId) {
    std::optional<StoreReceipt> found;
    for (StoreReceipt& r : Receipts()) {
        if (r.productId != productId) continue;
        // A non-consumable is bought once: its first receipt is the one that counts.
        if (r.type == ProductType::NonConsumable) return r;
        // Later rows overwrite earlier ones, so three receipts of a consumable end with the third.
        found = std::move(r);
    }
    return found;
}

// Calls the listener straight away. An id that was not started still gets a product carrying that
// id, with default values for the rest.
void LocalTestStore::Fail(const std::string& productId, StorePurchaseFailure reason) {
    StoreProduct product;
    if (const StoreProduct* p = Product(productId)) product = *p;
    product.id = productId;
    if (listener_) listener_->OnPurchaseFailed(product, reason);
}

// Reports to whichever listener is attached when the pump runs; with none, the failure is dropped.
void LocalTestStore::FailLater(const std::string& productId, StorePurchaseFailure reason) {
    PublisherPump::Post([this, alive = std::weak_ptr<bool>(alive_), productId, reason] {
        if (!alive.expired()) Fail(productId, reason);
    });
}

void LocalTestStore::InitiatePurchase(const std::string& productId) {
    // Checked first, so a second request cannot replace the one the player is looking at: with "a"
    // waiting, a request for "b" fails and "a" stays.
    if (!pending_.empty())
        return FailLater(productId, StorePurchaseFailure::ExistingPurchasePending);
    if (!started_ || !usable())
        return FailLater(productId, StorePurchaseFailure::PurchasingUnavailable);
    const StoreProduct* product = Product(productId);
    if (!product || !product->availableToPurchase)
        return FailLater(productId, StorePurchaseFailure::ProductUnavailable);
    // No callback on success; the listener hears nothing until the player answers.
    pending_ = productId;
}

// True means a waiting purchase was answered, not that it succeeded: a failed insert also returns
// true, and the listener gets the reason.
bool LocalTestStore::Confirm() {
    if (pending_.empty()) return false;
    // Emptied before any callback, so the listener may start the next purchase from inside it and
    // a second Confirm finds nothing to buy.
    const std::string productId = std::exchange(pending_, {});
    const StoreProduct* product = Product(productId);
    if (!product) {
        Fail(productId, StorePurchaseFailure::ProductUnavailable);
        return true;
    }
    StoreReceipt receipt{NewTransactionId(), product->id,
                         product->type,      product->price,
                         product->currency,  DeviceClock::FormatUtc(DeviceClock::Now())};
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_,
                       "INSERT INTO receipts(transaction_id, product_id, product_type, price, "
                       "currency, time) VALUES (?,?,?,?,?,?)",
                       -1, &st, nullptr);
    // Stays an error when the statement could not be prepared, which sends that case down the
    // failure path below.
    int rc = SQLITE_ERROR;
    if (st) {
        sqlite3_bind_text(st, 1, receipt.transactionId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, receipt.productId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, static_cast<int>(receipt.type));
        sqlite3_bind_double(st, 4, receipt.price);
        sqlite3_bind_text(st, 5, receipt.currency.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, receipt.time.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        // Without a stored receipt nothing was bought: the player is not charged.
        engine::Log::Error(kModule, "the receipt of {} was not stored: {}", productId,
                           sqlite3_errmsg(db_));
        // The low byte is the primary result code. An extended code such as 1555, a primary key
        // conflict, reduces to 19, SQLITE_CONSTRAINT.
        Fail(productId, (rc & 0xff) == SQLITE_CONSTRAINT
                            ? StorePurchaseFailure::DuplicateTransaction
                            : StorePurchaseFailure::Unknown);
        return true;
    }
    // The receipt is already stored, so it remains even when no listener is attached.
    if (listener_) listener_->ProcessPurchase(*product, receipt);
    return true;
}

bool LocalTestStore::Cancel() {
    if (pending_.empty()) return false;
    // The exchange empties pending_ before Fail runs, so the listener can begin another purchase
    // from the callback.
    Fail(std::exchange(pending_, {}), StorePurchaseFailure::UserCancelled);
    return true;
}

bool LocalTestStore::Decline() {
    if (pending_.empty()) return false;
    Fail(std::exchange(pending_, {}), StorePurchaseFailure::PaymentDeclined);
    return true;
}
