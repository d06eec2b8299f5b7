#pragma once
// A control panel the start button shows and the finish hides.
class RacePanel {
  public:
    virtual ~RacePanel() = default;
    virtual void Activater(bool status) = 0;
};

// The panels the race shows and hides by kind.
enum class RacePanelKind { Gearbox, RevCounter, Pedals, WheelSelector, Nitro, UpgradeTiles, Count };
