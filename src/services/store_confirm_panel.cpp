/*
 * Mirrors the local test store's pending purchase in a dialog each frame and hands the player's
 * answer back to the store. Each answer calls Update directly, so the dialog follows without
 * waiting a frame.
 */
#include "services/store_confirm_panel.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "services/local_test_store.h"

void StoreConfirmPanel::Update() {
    LocalTestStore& store = LocalTestStore::Current();
    const std::string& pending = store.pendingProduct();
    if (dialog && dialog->activeSelf() != !pending.empty()) dialog->SetActive(!pending.empty());
    if (productText && !pending.empty()) {
        // A product the store does not know leaves out the price line.
        const StoreProduct* product = store.Product(pending);
        productText->text =
            "Buy " + pending + (product ? "\nfor " + product->localizedPriceString : "") + "?";
    }
}

void StoreConfirmPanel::Buy() {
    LocalTestStore::Current().Confirm();
    Update();
}

void StoreConfirmPanel::Cancel() {
    LocalTestStore::Current().Cancel();
    Update();
}

void StoreConfirmPanel::Decline() {
    LocalTestStore::Current().Decline();
    Update();
}
