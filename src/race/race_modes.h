#pragma once
// The side-mode flags the race reads. The screens that own the modes (the
// drag race, the bonus level, the chase) set them before the reload that
// starts such a race; like every static they survive scene reloads, and an
// application restart clears them.
class RaceModes {
  public:
    static bool DragActivation;     // a drag race
    static bool BonusActivation;    // a bonus level
    static bool OnTheRunActive;     // a chase
    static bool DragMapActivation;  // show the drag progress map over the next start screen
};

// The level-frequency test of the offers: the remainder of `value` by
// `frequency` (truncated; a frequency of 0 leaves `value` itself, −1 always
// leaves 0) is 0.
inline bool LevelFrequencyPasses(int value, int frequency) {
    return (frequency == 0 ? value : value % frequency) == 0;
}

// A between-levels offer is due on its start level and then every
// `frequency` levels after it.
inline bool OfferDueOnLevel(int level, int start, int frequency) {
    return level == start || LevelFrequencyPasses(level - start, frequency);
}
