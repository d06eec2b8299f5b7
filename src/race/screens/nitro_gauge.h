#pragma once
// The nitro switch and its tank gauge.
class NitroGauge {
  public:
    virtual ~NitroGauge() = default;
    // Closes the nitro if it is firing (the finish).
    virtual void CloseNitro() = 0;
    // The race started: stop the refill countdown, show the switch.
    virtual void NitroRaceStart() = 0;
    // The car burnt `seconds` of nitro this step.
    virtual void NitroBurnt(float seconds) = 0;
    // The car's tank holds `nitroSeconds` (its upgrades changed).
    virtual void NitroStartProperties(float nitroSeconds) = 0;
};

// The slow motion over the line after a win.
class NitroFinish {
  public:
    virtual ~NitroFinish() = default;
    virtual void NitroSlowMotion() = 0;
};
