#pragma once
// The parts of one of the car shop's stat rows that the upgrade panel drives
// (top speed, gear-change speed, nitro): the row's bars and highlight and its
// upgrade button. The shop screen builds the row and hands the parts over;
// a part left null is skipped.
#include <array>

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

struct ShopUpgradeRow {
    // ---- the stat row ----
    engine::Slider* currentBar = nullptr;  // the stat at the car's level
    engine::Slider* nextBar = nullptr;     // the stat one level on
    engine::Slider* topBar = nullptr;      // the car's ceiling
    engine::Image* highlight = nullptr;
    // ---- its upgrade button ----
    engine::Button* button = nullptr;
    engine::Image* face = nullptr;
    engine::Text* priceLabel = nullptr;
    std::array<engine::GameObject*, 2> actionMarks{};  // shown whenever the button can be pressed
    engine::GameObject* overlay = nullptr;             // dims the button
    engine::GameObject* maxPanel = nullptr;
    engine::GameObject* maxReachedBadge = nullptr;      // on the maximum panel
    engine::GameObject* availableLaterBadge = nullptr;  // on the maximum panel
};
