#include "scenes/explosion_ui.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "outcome/engine_explosion.h"
#include "scenes/scene_ui.h"

using namespace engine;

void BuildExplosionUi(GameObject* canvas) {
    RectTransform* root = scene_ui::Fill("EngineExplosion", canvas);
    RectTransform* flash = scene_ui::Fill("Flash", root->gameObject());
    // Larger than the screen, so its bright heart fills the picture and the edges glow.
    flash->SetSizeDelta({600.0f, 600.0f});
    Image* image = scene_ui::Picture(flash, "Effects/Flash");
    flash->gameObject()->SetActive(false);
    root->gameObject()->AddComponent<EngineExplosion>()->flash = image;
}
