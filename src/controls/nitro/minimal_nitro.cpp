/*
 * Rearranges the nitro switch in a single pass from Start() and does nothing when the remote
 * setting is off. The main image is changed first, then three of its children are looked up by
 * position and moved, so the order of children under it is part of the contract.
 */
#include "controls/nitro/minimal_nitro.h"

#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "race/car_context.h"

namespace {

// Null when there are too few children, which lets Start() test all its lookups in one place. Only
// the upper end is checked, so `index` must not be negative.
engine::RectTransform* ChildRect(engine::Transform* parent, int index) {
    if (index >= parent->childCount()) return nullptr;
    return parent->GetChild(index)->gameObject()->GetComponent<engine::RectTransform>();
}

}  // namespace

void MinimalNitro::Start() {
    if (!CarRemote().minimalNitroactivation) return;
    if (!NitroMain) {
        engine::Log::Error("NITRO", "minimal layout on '{}': no main image to lay out", name());
        return;
    }
    NitroMain->sprite = "New_Nos/NitroFull";
    // These two images are optional, unlike the main one, which the layout cannot do without.
    if (NitroFull) NitroFull->SetEnabled(false);
    if (NitroProgress) NitroProgress->SetEnabled(false);
    engine::RectTransform* main = NitroMain->rectTransform();
    main->SetSizeDelta({256.0f, 224.0f});
    main->SetAnchoredPosition({-128.0f, 92.0f});
    engine::Transform* parts = NitroMain->transform();
    engine::RectTransform* first = ChildRect(parts, 0);
    engine::RectTransform* fourth = ChildRect(parts, 3);
    engine::RectTransform* fifth = ChildRect(parts, 4);
    // The main picture and its size are already in place by now; a lacking part leaves just the
    // labels where they were. The highest index used is 4, hence the five parts.
    if (!first || !fourth || !fifth) {
        engine::Log::Error("NITRO", "minimal layout on '{}': the switch has {} parts, needs 5",
                           name(), parts->childCount());
        return;
    }
    fourth->SetAnchoredPosition({-187.0f, 148.0f});
    fourth->SetSizeDelta({50.0f, 50.0f});
    fifth->SetAnchoredPosition({-79.0f, 132.0f});
    first->SetAnchoredPosition({56.0f, 3.0f});
    first->SetOffsetMin({0.0f, -39.0f});
}
