/*
 * Swaps the icon to the locked-bottle sprite and sets its size and position once, leaving the
 * scene's own look when the remote switch is off or no image is wired.
 */
#include "controls/nitro/nitro_locked.h"

#include "core/remote_config_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "race/car_context.h"

void NitroLocked::Start() {
    if (!CarRemote().minimalNitroactivation || !NitroLock) return;
    NitroLock->sprite = "New_Nos/NitroLocked";
    engine::RectTransform* rt = NitroLock->rectTransform();
    rt->SetSizeDelta({256.0f, 224.0f});
    rt->SetAnchoredPosition({-128.0f, 92.0f});
}
