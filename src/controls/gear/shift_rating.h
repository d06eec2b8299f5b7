#pragma once
// What a judged shift tells the player at once: a large coloured word over
// the road ("PERFECT!" in the green zone, "EARLY" below it, "LATE" above it),
// a short sound, a kick of the camera and, on a green shift, speed lines
// streaking round the edges of the picture. The gear knob judges the shift;
// this only shows the verdict. One per scene (`instance`); without it a
// shift is still judged, just not shown.
#include <optional>

#include "controls/gear/indicatorcontroller.h"
#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

enum class ShiftGrade { Perfect, Early, Late };

class ShiftRating : public engine::Behaviour {
  public:
    static ShiftRating* instance;

    static constexpr const char* kPerfectText = "PERFECT!";
    static constexpr const char* kEarlyText = "EARLY";
    static constexpr const char* kLateText = "LATE";
    static constexpr const char* kPerfectSound = "PerfectShift";
    static constexpr const char* kMissedSound = "MissedShift";
    static constexpr float kShowSeconds = 0.9f;    // the word's life, pop to fade-out
    static constexpr float kLinesSeconds = 0.45f;  // the speed lines' life

    engine::GameObject* word = nullptr;   // holds the word's texts; hidden between shifts
    engine::Text* label = nullptr;        // the word
    engine::Text* shadow = nullptr;       // a dark copy under the word, so it reads over the sky
    engine::Image* speedLines = nullptr;  // full-screen streaks; hidden between green shifts

    // The verdict on a judged shift: in the zone it is perfect; outside it, a
    // needle short of the zone (lower revs) is early and one past it is late.
    static ShiftGrade Grade(bool inZone, float needleAngleDeg,
                            const Indicatorcontroller::Zone& zone);
    static const char* TextOf(ShiftGrade grade);
    static engine::Color ColorOf(ShiftGrade grade);

    // A judged shift (from the gear knob): the word, the sound, the kick, the lines.
    void Rate(bool inZone);
    // Shows `grade` as Rate does, needle aside.
    void Show(ShiftGrade grade);

    std::optional<ShiftGrade> lastGrade;  // the verdict on screen or last shown
    int ratedShifts = 0;                  // judged shifts shown in this scene

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    float age_ = 0.0f;       // s since the word popped
    float linesAge_ = 0.0f;  // s since the lines showed
};
