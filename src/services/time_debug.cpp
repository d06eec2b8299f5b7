#include "services/time_debug.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <string_view>

#include "core/controller_time.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/device/local_time.h"
#include "engine/store/profile_store.h"
#include "engine/ui/text.h"
#include "publisher/settings.h"
#include "race/level_manager.h"
#include "race/start_countdown.h"
#include "services/purchase_grants.h"

namespace {

constexpr const char* kModule = "ADFREE";
constexpr const char* kTickMethod = "TimeDebug.Tick";
constexpr const char* kTickAwayMethod = "TimeDebug.TickAway";

std::string TwoDigits(long long n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

int CooldownMinutes() {
    return RemoteConfigManager::instance ? RemoteConfigManager::instance->cooldownTime : 1;
}

// The longest zone the remote values can ask for; a stored end further ahead
// than that was set on a clock that lied.
std::chrono::minutes LongestZone() {
    for (const auto& r : RemoteConfigManager::NumberRanges())
        if (std::string_view(r.key) == "Adfree_time")
            return std::chrono::minutes(static_cast<int>(r.high));
    return std::chrono::minutes(10080);
}

bool StartCountdownPlaying() {
    StartCountdown* countdown = StartCountdown::instance;
    return countdown && countdown->animator && countdown->animator->enabled();
}

}  // namespace

TimeDebug* TimeDebug::Instance = nullptr;

TimeDebug::TimeDebug() : SaveToken(Settings::Current().SaveToken) {}

void TimeDebug::Awake() {
    Instance = this;
}

void TimeDebug::OnDestroy() {
    Unsubscribe();
    if (Instance == this) Instance = nullptr;
}

std::string TimeDebug::DateTimeKey() const {
    return "PrefLimitedTimeOffer" + SaveToken + "HasDateTime";
}

// ---- the stored moment and the text ----------------------------------------------

std::string TimeDebug::FormatTimeLeft(double seconds) {
    const long long whole = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    const long long h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
    if (h == 0) return TwoDigits(m) + ":" + TwoDigits(s);
    return std::to_string(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

std::string TimeDebug::FormatMoment(TimePoint moment) {
    const std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

TimeDebug::TimePoint TimeDebug::ParseMoment(std::string_view text) {
    // Exactly "YYYY-MM-DDTHH:MM:SSZ": digits where digits belong, nothing after.
    constexpr std::string_view kShape = "0000-00-00T00:00:00Z";
    if (text.size() != kShape.size()) return TimePoint::min();
    for (size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return TimePoint::min();
    }
    auto number = [&](size_t at, size_t n) {
        int v = 0;
        for (size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    // Years the clock cannot hold would wrap its nanoseconds into another moment.
    const int year = number(0, 4);
    if (year < engine::LocalTime::kFirstYear || year > engine::LocalTime::kLastYear)
        return TimePoint::min();
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = number(5, 2) - 1;
    tm.tm_mday = number(8, 2);
    tm.tm_hour = number(11, 2);
    tm.tm_min = number(14, 2);
    tm.tm_sec = number(17, 2);
    // timegm normalises out-of-range fields; a moment that does not come back as written
    // ("2021-02-30") was never one.
    std::tm check = tm;
    const std::time_t t = timegm(&check);
    if (check.tm_mon != tm.tm_mon || check.tm_mday != tm.tm_mday || check.tm_hour != tm.tm_hour ||
        check.tm_min != tm.tm_min || check.tm_sec != tm.tm_sec)
        return TimePoint::min();
    return std::chrono::system_clock::from_time_t(t);
}

// ---- set-up ---------------------------------------------------------------------

void TimeDebug::CheckLimitedBundleListUpdates() {
    if (HasActiveSpecialOfferBundle || setUpAsked_) return;
    setUpAsked_ = true;
    // No error handler: a failed request leaves the zone as it is until a later scene.
    TimeCalculator().Initialize(
        this,
        [this](TrustedTime time) {
            if (SetUpWith(time)) HasActiveSpecialOfferBundle = true;
        },
        [] { engine::Log::Warning(kModule, "no trusted time: the zone's countdown waits"); });
}

bool TimeDebug::SetUpWith(TrustedTime time) {
    timeVerified_ = time.verified;
    const TimePoint now = time.now;
    const std::string key = DateTimeKey();
    const int minutes = CooldownMinutes();
    // 2. A zone already running: resume it, or end it when its end has passed.
    if (engine::Store::HasKey(key)) {
        endMoment_ = ParseMoment(engine::Store::GetString(key));
        if (endMoment_ < now) {
            EndZone();
            return false;
        }
        if (endMoment_ - now <= LongestZone()) {
            // A reading that agrees with the stored end: any bound set on a wrong clock is done.
            engine::Store::DeleteKey(kBoundedEndKey);
        } else if (!ResumeBoundedZone(now, minutes)) {
            return false;
        }
        StartCountdown(std::chrono::duration<double>(endMoment_ - now).count());
        return true;
    }
    // 3. The cooldown after a zone still runs.
    if (minutes > 0 && engine::Store::HasKey(kCooldownKey) &&
        now < ParseMoment(engine::Store::GetString(kCooldownKey)))
        return false;
    // 4. A new zone.
    engine::Store::DeleteKey(kBoundedEndKey);
    endMoment_ = now + std::chrono::minutes(minutes);
    engine::Store::SetString(key, FormatMoment(endMoment_));
    if (minutes > 0)
        engine::Store::SetString(kCooldownKey,
                                 FormatMoment(endMoment_ + std::chrono::minutes(minutes)));
    StartCountdown(std::chrono::duration<double>(endMoment_ - now).count());
    return true;
}

// An end years ahead is either set on a clock that ran ahead, which would keep the zone
// for good, or read on a clock that runs behind, with the earned end still honest. One
// reading cannot tell which, so the stored end stays as it is for a later reading that
// agrees with it, and the zone runs at most today's length from the first wrong reading.
bool TimeDebug::ResumeBoundedZone(TimePoint now, int minutes) {
    const TimePoint bound = engine::Store::HasKey(kBoundedEndKey)
                                ? ParseMoment(engine::Store::GetString(kBoundedEndKey))
                                : TimePoint::min();
    if (bound == TimePoint::min() || bound - now > LongestZone()) {
        engine::Log::Warning(kModule,
                             "the zone's stored end {} is past any zone's length; "
                             "it runs {} minutes from now",
                             FormatMoment(endMoment_), minutes);
        endMoment_ = now + std::chrono::minutes(minutes);
        engine::Store::SetString(kBoundedEndKey, FormatMoment(endMoment_));
        return true;
    }
    if (bound < now) {
        EndZone();
        return false;
    }
    endMoment_ = bound;
    return true;
}

void TimeDebug::StartCountdown(double seconds) {
    StartCoroutine(StartCountdownAfter(seconds));
}

engine::Routine TimeDebug::StartCountdownAfter(double seconds) {
    co_await engine::WaitForSeconds{0.1f};
    _limitedTimedOfferTimeSpan = seconds;
    _defaultTimeReduceAmount = 1.0;
    isLimitedOffer = true;
    if (TextTimer) TextTimer->text = FormatTimeLeft(_limitedTimedOfferTimeSpan);
    Subscribe();
}

// ---- counting down ----------------------------------------------------------------

void TimeDebug::Subscribe() {
    ControllerTime* clock = ControllerTime::Instance;
    if (!clock) {
        engine::Log::Error(kModule, "no ControllerTime in the scene: the zone's countdown stands");
        return;
    }
    if (subscribed_) return;
    clock->OnTick += BriskoHandler<>(kTickMethod, this, &TimeDebug::Tick);
    clock->OnTickAway += BriskoHandler<int>(kTickAwayMethod, this, &TimeDebug::TickAway);
    subscribed_ = true;
}

void TimeDebug::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    ControllerTime* clock = ControllerTime::Instance;
    if (!clock) return;
    clock->OnTick -= BriskoHandler<>(kTickMethod, this, &TimeDebug::Tick);
    clock->OnTickAway -= BriskoHandler<int>(kTickAwayMethod, this, &TimeDebug::TickAway);
}

void TimeDebug::Tick() {
    Reduce(_defaultTimeReduceAmount);
}

void TimeDebug::TickAway(int seconds) {
    if (!isLimitedOffer) return;
    if (!timeVerified_) {
        // The device clock is all there is: the pause counts as it says.
        Reduce(seconds < 0 ? _defaultTimeReduceAmount : seconds);
        return;
    }
    // The pause was measured on the device clock, which the player may have
    // moved while away: the time left comes from the service and the stored
    // end instead. Unreachable, the pause does not count.
    TimeCalculator().Initialize(
        this,
        [this](TrustedTime time) {
            if (!time.verified || !isLimitedOffer) return;
            const double left = std::chrono::duration<double>(endMoment_ - time.now).count();
            Reduce(_limitedTimedOfferTimeSpan - std::min(left, _limitedTimedOfferTimeSpan));
        },
        [] {
            engine::Log::Warning(kModule,
                                 "no trusted time after a pause: the pause is not counted");
        });
}

void TimeDebug::Reduce(double seconds) {
    if (!isLimitedOffer) return;
    _limitedTimedOfferTimeSpan -= seconds;
    if (TextTimer) TextTimer->text = FormatTimeLeft(_limitedTimedOfferTimeSpan);
    if (_limitedTimedOfferTimeSpan <= 0.0) {
        isLimitedOffer = false;
        Unsubscribe();
        EndZone();
    }
}

void TimeDebug::EndZone() {
    if (ended_) return;
    ended_ = true;
    // 1.
    if (TextTimer) TextTimer->gameObject()->SetActive(false);
    if (TimerBG) TimerBG->SetActive(false);
    // A player who bought no ads keeps them when an earned zone ends.
    if (!PurchaseGrants::NoAdsBought()) GameManager::SetNoAdsPurchased(0);
    // 2. Only on the start screen: a race in progress keeps its screen clear.
    if (NoAdsZoneButton && LevelManager::gameState == GameState::BeforeStart &&
        !StartCountdownPlaying())
        NoAdsZoneButton->SetActive(true);
    // 3.
    engine::Store::DeleteKey("AD_");
    engine::Store::DeleteKey(DateTimeKey());
    engine::Store::DeleteKey(kCooldownKey);
    engine::Store::DeleteKey(kBoundedEndKey);
    engine::Log::Info(kModule, "the ad-free zone has ended");
}
