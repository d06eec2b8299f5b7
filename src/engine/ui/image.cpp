/*
 * Guards an image's fill amount: NaN is logged and dropped before the clamp, so the previous value
 * stays.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) {
        Log::Error("UI", "Image '{}': fillAmount is not a number; kept {}", gameObject()->path(),
                   fillAmount_);
        return;
    }
    fillAmount_ = Mathf::Clamp01(amount);
}

}  // namespace engine
