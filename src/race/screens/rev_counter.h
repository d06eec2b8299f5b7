#pragma once
// The rev counter's over-rev glow, as the player car drives it.
class RevCounter {
  public:
    virtual ~RevCounter() = default;
    virtual void FireActivator(bool on) = 0;
};
