#pragma once
// A timeline of tweens and callbacks played as one tween. Made by
// Tweens::NewSequence; filled before its first update. A tween added to a
// sequence belongs to it from then on: the sequence plays it (with the
// tween's own ease, delay and loops) and ends it; control the sequence, not
// the tween. Give the tweens their settings before adding them, as the
// timeline is laid out when they are added. A tween's own callbacks fire as
// the timeline passes them (again on every loop); its OnKill never does, as
// it ends with the sequence.
//
// Sequences ease linearly unless SetEase says otherwise, support Restart and
// Yoyo loops (a backwards leg plays the timeline in reverse and fires the
// callbacks it passes), and end silently when the target of any tween in
// them is destroyed. Kill, Complete, Pause and the rest act on the whole.
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

class Sequence final : public Tween {
  public:
    // Adds `tween` after the current end of the timeline.
    Sequence* Append(Tween* tween);
    // Adds `tween` at the start time of the last tween or callback added (0 when none was).
    Sequence* Join(Tween* tween);
    // Adds `tween` at `atSeconds` from the start of the timeline.
    Sequence* Insert(float atSeconds, Tween* tween);
    // Extends the timeline by `seconds` of nothing.
    Sequence* AppendInterval(float seconds);
    // Moves everything already added `seconds` later.
    Sequence* PrependInterval(float seconds);
    // Calls `callback` when the timeline reaches its current end.
    Sequence* AppendCallback(Callback callback);
    // Calls `callback` when the timeline reaches `atSeconds` (extending it if needed).
    Sequence* InsertCallback(float atSeconds, Callback callback);

  private:
    friend class Tweens;
    Sequence();

    struct Item {
        double at = 0.0;               // seconds from the start of the timeline
        std::unique_ptr<Tween> tween;  // either a tween...
        Callback callback;             // ...or a callback
    };

    // False (with a log line) once the sequence has started.
    bool Open(const char* what) const;
    bool Accepts(const char* what, Tween* tween) const;
    bool ValidTime(const char* what, float seconds) const;
    void AddTween(const char* what, double at, Tween* tween);
    void AddItem(Item item);

    void Startup() override;
    void Render(int leg, double e) override;
    void Rewind() override;
    bool TargetLost() const override;
    bool MatchesTarget(uint64_t objectId) const override;
    bool MatchesId(const Id& id) const override;

    // Moves the playhead from `from` to `to`, playing the tweens and firing the
    // callbacks passed; `includeFrom` also fires callbacks at exactly `from`.
    void PlayTo(double from, double to, bool includeFrom);
    // Every tween back to before its start, latest first, without callbacks.
    void RewindItems();

    std::vector<Item> items_;    // by start time; equal times in the order added
    double lastStart_ = 0.0;     // start time of the last tween or callback added
    int lastLeg_ = -1;           // the leg last shown; -1: none yet
    double lastPosition_ = 0.0;  // the playhead last shown, in seconds
};

}  // namespace engine
