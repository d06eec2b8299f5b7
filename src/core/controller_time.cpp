/*
 * Drives two repeating beats and a countdown from the frame time, and reports how long the
 * application was paused. The beats and the pause report work only while they have listeners; the
 * countdown runs regardless.
 */
#include "core/controller_time.h"

#include <cmath>

#include "engine/core/time.h"
#include "publisher/device_clock.h"

ControllerTime* ControllerTime::Instance = nullptr;

void ControllerTime::Awake() {
    Instance = this;
}

void ControllerTime::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string ControllerTime::FormatMinutesSeconds(float seconds) {
    // Rounds down, so 65.9 gives "1:05". Minutes do not roll over into hours: 3600 gives "60:00".
    int whole = static_cast<int>(std::floor(std::max(0.0f, seconds)));
    return std::to_string(whole / 60) + ":" + (whole % 60 < 10 ? "0" : "") +
           std::to_string(whole % 60);
}

void ControllerTime::SetTimeCounter(float seconds) {
    // Stopping at 0 also ends the countdown, since Update only continues it above 0. The last step
    // still sends out "0:00".
    timeCounter_ = seconds > 0.0f ? seconds : 0.0f;
    timeText_ = FormatMinutesSeconds(timeCounter_);
    if (TextTime) TextTime(timeText_);
}

void ControllerTime::Update() {
    useTickSystem = OnTick.Count() > 0;
    useTenTickSystem = OnTenTick.Count() > 0;
    useTickAwaySystem = OnTickAway.Count() > 0;
    const float dt = engine::Time::deltaTime();
    // The remainder below 0 is dropped, as the beat period restarts whole.
    if (useTickSystem) {
        if (tickSystemCurrentTime > 0.0f) tickSystemCurrentTime -= dt;
        if (tickSystemCurrentTime <= 0.0f) {
            // Reset before the listeners run, so a period they set themselves is kept. A frame
            // longer than several periods still gives one beat.
            tickSystemCurrentTime = tickSystemBaseTime;
            OnTick.Invoke();
        }
    }
    if (useTenTickSystem) {
        if (tenTickSystemCurrentTime > 0.0f) tenTickSystemCurrentTime -= dt;
        if (tenTickSystemCurrentTime <= 0.0f) {
            tenTickSystemCurrentTime = tenTickSystemBaseTime;
            OnTenTick.Invoke();
        }
    }
    if (timeCounter_ > 0.0f) SetTimeCounter(timeCounter_ - dt);
}

void ControllerTime::OnApplicationPause(bool paused) {
    if (OnTickAway.Count() == 0) return;
    const auto now = DeviceClock::Now();
    if (paused) {
        pauseDateTime = now;
        return;
    }
    // A resume without a pause seen (the handler came during the pause) has nothing to report.
    if (pauseDateTime == std::chrono::system_clock::time_point::min()) return;
    const double away = std::chrono::duration<double>(now - pauseDateTime).count();
    // Cleared so that a second resume without a new pause reports nothing.
    pauseDateTime = std::chrono::system_clock::time_point::min();
    // Counts whole seconds, so 90.9 gives 90. If the clock was set back during the pause, the
    // answer is 0.
    OnTickAway.Invoke(static_cast<int>(std::max(0.0, std::trunc(away))));
}
