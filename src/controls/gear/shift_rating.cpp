/*
 * Turns the verdict on a shift into a word, a sound, a camera kick and speed lines. Rate reads the
 * needle and the zone, Grade picks the grade, and Show sets the texts and restarts the timers.
 * Update then animates the word and the lines from those timers and hides each when its time is
 * up. Whether the word or lines object is active doubles as the flag that its animation is
 * running.
 */
#include "controls/gear/shift_rating.h"

#include <algorithm>

#include "core/game_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "race/camera_controller.h"
#include "race/race_modes.h"
#include "race/race_screens.h"

ShiftRating* ShiftRating::instance = nullptr;

namespace {

// The bool exists only so that Register runs during static initialisation.
const bool staticsRegistered =
    engine::AppStatics::Register([] { ShiftRating::instance = nullptr; });

// The needle angle as a signed turn from straight up: +90 at rest, −90 at full revs.
float Signed(float deg) {
    // For example 270 becomes -90 and 350 becomes -10, while 90 stays as it is, so angles on both
    // sides of straight up compare in order.
    return deg > 180.0f ? deg - 360.0f : deg;
}

// Both overloads ignore null, so a scene can leave out the word or the lines.
void SetActive(engine::Component* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

void ShiftRating::Awake() {
    instance = this;
    SetActive(word, false);
    SetActive(speedLines, false);
}

void ShiftRating::OnDestroy() {
    // If a later object has already taken over the pointer, destroying this one must not clear it.
    if (instance == this) instance = nullptr;
}

// The inZone flag wins without a look at the angle. Otherwise, with toDeg at 350 (signed -10), a
// needle at 30 is Early and one at 300 (signed -60) is Late; a needle exactly on that edge also
// counts as Late.
ShiftGrade ShiftRating::Grade(bool inZone, float needleAngleDeg,
                              const Indicatorcontroller::Zone& zone) {
    if (inZone) return ShiftGrade::Perfect;
    // The zone's low-revs edge is its larger angle (the needle turns clockwise as revs rise).
    return Signed(needleAngleDeg) > Signed(zone.toDeg) ? ShiftGrade::Early : ShiftGrade::Late;
}

const char* ShiftRating::TextOf(ShiftGrade grade) {
    switch (grade) {
        case ShiftGrade::Perfect:
            return kPerfectText;
        case ShiftGrade::Early:
            return kEarlyText;
        case ShiftGrade::Late:
            return kLateText;
    }
    return "";
}

engine::Color ShiftRating::ColorOf(ShiftGrade grade) {
    switch (grade) {
        case ShiftGrade::Perfect:
            return {0.18f, 0.9f, 0.35f, 1.0f};
        case ShiftGrade::Early:
            return {1.0f, 0.72f, 0.15f, 1.0f};
        case ShiftGrade::Late:
            return {1.0f, 0.3f, 0.25f, 1.0f};
    }
    return engine::Color::white();
}

void ShiftRating::Rate(bool inZone) {
    // A missed shift with no needle therefore reads as Early whenever the zone's low-revs edge is
    // below 90 degrees.
    float angle = 90.0f;  // no needle to read: the revs of a standing engine
    Indicatorcontroller::Zone zone;
    Indicatorcontroller::ZoneFor(RaceModes::DragActivation, GameManager::DragLevel(), zone);
    if (const Indicatorcontroller* ic = Indicatorcontroller::instance; ic && ic->ibre)
        angle = Indicatorcontroller::NeedleAngle(*ic->ibre);
    Show(Grade(inZone, angle, zone));
}

void ShiftRating::Show(ShiftGrade grade) {
    lastGrade = grade;
    ++ratedShifts;
    // A shift judged while the last word is still up restarts the word from its pop.
    age_ = 0.0f;
    if (label) {
        label->text = TextOf(grade);
        label->color = ColorOf(grade);
    }
    if (word) {
        // This is the size Update gives at age 0, so the first frame does not jump.
        word->transform()->SetLocalScale({1.6f, 1.6f, 1.0f});
        SetActive(word, true);
    }
    if (shadow) shadow->text = TextOf(grade);
    const bool perfect = grade == ShiftGrade::Perfect;
    RaceScreens::Sound().Play(perfect ? kPerfectSound : kMissedSound);
    if (CameraController* cam = CameraController::instance) {
        // A green shift throws the picture back as the car surges; a missed one jolts it down.
        if (perfect)
            cam->Kick({0.0f, 0.1f, -1.0f}, 0.6f, 0.35f);
        else
            cam->Kick({0.0f, -1.0f, 0.0f}, 0.18f, 0.25f);
    }
    // A missed shift leaves the lines of an earlier green one to run out.
    if (perfect && speedLines) {
        linesAge_ = 0.0f;
        SetActive(speedLines, true);
    }
}

void ShiftRating::Update() {
    const float dt = engine::Time::deltaTime();
    if (word && word->activeSelf()) {
        age_ += dt;
        // Pops in over 0.12 s, holds, fades over the last third.
        const float pop = std::clamp(age_ / 0.12f, 0.0f, 1.0f);
        // Shrinks from 1.6 to 1: at 0.06 s pop is 0.5 and the scale 1.3.
        const float s = 1.6f - 0.6f * pop;
        word->transform()->SetLocalScale({s, s, 1.0f});
        const float fadeFrom = kShowSeconds * 2.0f / 3.0f;
        // With a life of 0.9 s the fade starts at 0.6 s, and at 0.75 s alpha is 0.5. Before the
        // fade the expression is above 1 and the clamp holds it at 1.
        const float alpha =
            std::clamp(1.0f - (age_ - fadeFrom) / (kShowSeconds - fadeFrom), 0.0f, 1.0f);
        if (label) label->color.a = alpha;
        if (shadow) shadow->color.a = 0.55f * alpha;
        if (age_ >= kShowSeconds) SetActive(word, false);
    }
    if (speedLines && speedLines->gameObject()->activeSelf()) {
        linesAge_ += dt;
        const float t = linesAge_ / kLinesSeconds;
        // Rises over the first fifth of the life (0.09 s), then falls evenly to 0; at t = 0.6
        // alpha is 0.5.
        speedLines->color.a =
            std::clamp(t < 0.2f ? t / 0.2f : 1.0f - (t - 0.2f) / 0.8f, 0.0f, 1.0f);
        if (t >= 1.0f) SetActive(speedLines, false);
    }
}
