#pragma once
// Where the level reward goes: the coin counter credits it (within its
// bounds), reports it and counts it up on screen.
class CoinCounter {
  public:
    virtual ~CoinCounter() = default;
    virtual void CreditLevelReward(int coins) = 0;
};
