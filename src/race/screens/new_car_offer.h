#pragma once
// The car offers that follow a win, as the race asks for them.
#include <optional>

class NewCarOffer {
  public:
    virtual ~NewCarOffer() = default;
    // A winner has rolled to a stop (never in the chase): the sequence that
    // offers a car first where one is due, and opens the victory screen once.
    virtual void Delay(bool isVictory) = 0;
    // The car the level strip's boss pictures count from; none where no offer is built.
    virtual std::optional<int> BossPictureBase() const = 0;
};
