#pragma once
// What the start screen asks of a car shop screen above the race.
class ShopScreen {
  public:
    virtual ~ShopScreen() = default;
    // The start screen has just shown the shop: open it on category page `page`
    // (0 rare, 1 epic, 2 unique), count its coins up, refresh its upgrade buttons.
    virtual void OpenedOnPage(int page) = 0;
    // The scene was reloaded by a unique car's ad: the shop opens again on the unique page.
    virtual bool ReopenRequested() const = 0;
};
