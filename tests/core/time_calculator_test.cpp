/*
 * Checks where TimeCalculator gets the time from: the Date header of an HTTP service, or the
 * device clock when no address is set. The parser is tested on its own with fixed strings. The
 * fixture then runs whole requests against a local server, once plain and once over TLS, pumping
 * world frames until a callback fires. Separate tests cover a certificate that was not made known
 * to the calculator, the offline answer and the log line that names the source. DeviceClock and
 * AppStatics are shared by the process, so tests that change them put them back or reset them
 * first.
 */
#include "core/time_calculator.h"

#include <gtest/gtest.h>

#include <optional>

#include "../support/local_server.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "publisher/device_clock.h"

using testing_support::LocalServer;
using Clock = std::chrono::system_clock;

namespace {

// 1994-11-06 08:49:37 UTC
const Clock::time_point kMoment = Clock::from_time_t(784111777);

// Feeds the date parser accepted and refused strings. The three accepted forms all spell the same
// moment, which lets one constant check them; the refused ones differ from a valid date in a
// single respect or lie outside the years allowed.
TEST(HttpDateTest, TheThreeFormsAClientMustAcceptAndNothingElse) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", true},   // RFC 1123
        {"Sunday, 06-Nov-94 08:49:37 GMT", true},  // RFC 850
        {"Sun Nov  6 08:49:37 1994", true},        // asctime
        {"Sun, 06 Nov 1994 08:49:37 UTC", false},
        {"Sun, 6 Nov 1994 08:49:37 GMT", false},
        {"Sun, 31 Nov 1994 08:49:37 GMT", false},  // no 31 November
        {"Sun, 06 Nov 1994 24:00:00 GMT", false},
        {"Sun, 06 Nov 1994 08:49:37 GMT trailing", false},
        {"1994-11-06T08:49:37Z", false},
        {"", false},
        // The weekday must be the date's: 6 November 1994 was a Sunday.
        {"Mon, 06 Nov 1994 08:49:37 GMT", false},
        {"Monday, 06-Nov-94 08:49:37 GMT", false},
        {"Sat Nov  6 08:49:37 1994", false},
        // Years the device clock cannot hold once wrapped into others.
        {"Mon, 01 Jan 1601 00:00:00 GMT", false},
        {"Wed, 31 Dec 1969 23:59:59 GMT", false},
        {"Thu, 01 Jan 2201 00:00:00 GMT", false},
        {"Fri, 31 Dec 9999 23:59:59 GMT", false},
    };
    for (const auto& c : cases) {
        auto parsed = TimeCalculator::ParseHttpDate(c.text);
        EXPECT_EQ(parsed.has_value(), c.valid) << c.text;
        // The second condition keeps a failed parse from being dereferenced, since the expectation
        // above does not stop the test.
        if (c.valid && parsed) {
            EXPECT_EQ(*parsed, kMoment) << c.text;
        }
    }
    // 2000 is a leap year because 400 divides it, while 2001 is none. The last line takes the
    // final second of 2200, the counterpart of the refused first second of 2201.
    EXPECT_EQ(TimeCalculator::ParseHttpDate("Tue, 29 Feb 2000 00:00:00 GMT").has_value(), true);
    EXPECT_EQ(TimeCalculator::ParseHttpDate("Thu, 29 Feb 2001 00:00:00 GMT").has_value(), false);
    EXPECT_EQ(TimeCalculator::ParseHttpDate("Wed, 31 Dec 2200 23:59:59 GMT").has_value(), true);
}

// Adds nothing to Behaviour; Initialize takes a component as its host, and this is the smallest
// one that will do.
class Host : public engine::Behaviour {};

// The time service on 127.0.0.1; what it answers is set per case.
class TimeCalculatorTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        server.server().Get("/v2/time", [this](const httplib::Request&, httplib::Response& res) {
            int answerStatus, delay;
            std::string answerDate;
            {
                // The answer is copied under the lock and the lock released before the delay, so a
                // slow reply does not block Answer on the test's thread.
                std::lock_guard lock(mutex);
                answerStatus = status, delay = delayMs, answerDate = date;
            }
            if (delay) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            res.status = answerStatus;
            // An empty date means that no Date header is set, which
            // FailuresCallOnlyTheErrorCallback uses as one of its failures.
            if (!answerDate.empty()) res.set_header("Date", answerDate);
            res.set_content("{}", "application/json");
        });
        server.Start();
    }
    // Runs one request to its end; "ok", "error" or "none".
    std::string Fetch(double timeoutSeconds = 5.0, bool trust = true) {
        TimeCalculator calc;
        calc.TimeUrl = server.Url("/v2/time");
        calc.caFile = trust ? server.caFile() : std::string();
        calc.timeoutSeconds = timeoutSeconds;
        // Stays as it is if neither callback runs, so a request that never finishes fails the
        // comparison in the test instead of hanging it.
        std::string outcome = "none";
        // Clears the result of an earlier Fetch, so a value found afterwards belongs to this
        // request.
        received.reset();
        calc.Initialize(
            host,
            [&](TrustedTime t) {
                outcome = "ok", received = t.now;
                verified = t.verified;
            },
            [&] { outcome = "error"; });
        // Frames have to run for the outcome to arrive, and the short sleep gives the server's
        // threads real time. 600 rounds of 5 ms allow at least three seconds.
        for (int i = 0; i < 600 && outcome == "none"; ++i) {
            world.Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return outcome;
    }

    // Sets what the next request gets. The lock is needed because the handler reads these fields
    // on a server thread.
    void Answer(int newStatus, std::string newDate, int newDelayMs = 0) {
        std::lock_guard lock(mutex);
        status = newStatus, date = std::move(newDate), delayMs = newDelayMs;
    }

    engine::World world;
    // Needs the world above it to exist already, so the order of these members matters.
    Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    std::optional<Clock::time_point> received;
    bool verified = false;
    std::mutex mutex;  // the server answers on its own threads
    int status = 200;
    int delayMs = 0;
    std::string date = "Sun, 06 Nov 1994 08:49:37 GMT";
    LocalServer server{GetParam()};  // last: stopped before what its handler reads
};

TEST_P(TimeCalculatorTest, DateHeaderIsTheAnswerAndCountsAsVerified) {
    // The device clock a day ahead changes nothing: the service answers.
    DeviceClock::Set(kMoment + std::chrono::hours(24));
    EXPECT_EQ(Fetch(), "ok");
    EXPECT_EQ(received, kMoment);
    // Verified although the plain run uses no TLS: the mark depends on the service having
    // answered.
    EXPECT_TRUE(verified);
    DeviceClock::Reset();
}

TEST_P(TimeCalculatorTest, FailuresCallOnlyTheErrorCallback) {
    // The date is valid here, so the status alone has to cause the error.
    Answer(500, "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(Fetch(), "error");
    Answer(200, "");
    EXPECT_EQ(Fetch(), "error");
    Answer(200, "yesterday at noon");
    EXPECT_EQ(Fetch(), "error");
    // The reply is correct but comes after 1.2 seconds, and the request below gives up after 0.3.
    Answer(200, "Sun, 06 Nov 1994 08:49:37 GMT", 1200);
    EXPECT_EQ(Fetch(0.3), "error");
    // Fetch clears the value each time, so this speaks for the last request, the one that timed
    // out.
    EXPECT_FALSE(received.has_value());
}

// Runs each parameterised test twice; the flag reaches LocalServer through GetParam, and the
// generator turns it into a readable test name.
INSTANTIATE_TEST_SUITE_P(PlainAndTls, TimeCalculatorTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tls" : "Plain"; });

// The server speaks TLS and sends a valid date, but its CA file is not handed to the calculator,
// so the request must end in the error callback.
TEST(TimeCalculatorTlsTest, UntrustedServiceIsAnError) {
    engine::World world;
    Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    LocalServer server(true);
    server.server().Get("/v2/time", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Date", "Sun, 06 Nov 1994 08:49:37 GMT");
    });
    server.Start();
    TimeCalculator calc;
    calc.TimeUrl = server.Url("/v2/time");
    std::string outcome = "none";
    calc.Initialize(
        host, [&](TrustedTime) { outcome = "ok"; }, [&] { outcome = "error"; });
    for (int i = 0; i < 600 && outcome == "none"; ++i) {
        world.Frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(outcome, "error");
}

TEST(TimeCalculatorOfflineTest, WithoutAServiceTheDeviceClockAnswersNextFrameUnverified) {
    engine::World world;
    Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    DeviceClock::Set(kMoment);
    TimeCalculator calc;
    // With no address there is no request to make, and the device clock is the source.
    calc.TimeUrl.clear();
    std::optional<TrustedTime> got;
    calc.Initialize(
        host, [&](TrustedTime t) { got = t; }, nullptr);
    // Initialize must not call back before it returns, even though the device clock could answer
    // at once.
    EXPECT_FALSE(got);
    world.Frame(1.0 / 60);
    ASSERT_TRUE(got);
    // The bound leaves room for time that passes between setting the clock and the answer.
    EXPECT_LT(got->now - kMoment, std::chrono::seconds(2));
    EXPECT_FALSE(got->verified);
    DeviceClock::Reset();
}

TEST(TimeCalculatorOfflineTest, TheSourceIsLoggedOncePerRun) {
    // Forgets that an earlier test in this process may have logged the source already.
    engine::AppStatics::ResetAll();
    engine::World world;
    Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        TimeCalculator calc;
        calc.TimeUrl.clear();
        // Each calculator is gone at the end of its round, before the frame below runs, and both
        // callbacks are empty, so an answer must cope with either.
        calc.Initialize(host, nullptr, nullptr);
    }
    world.Frame(1.0 / 60);
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "the device clock stands in"));
    // A restart of the application is a new run: it says so again.
    engine::AppStatics::ResetAll();
    log.Clear();
    TimeCalculator calc;
    // The .invalid domain is reserved and never resolves. That does no harm here, since the log
    // line is expected straight from Initialize and no answer is awaited.
    calc.TimeUrl = "https://time.invalid/v2/time";
    calc.Initialize(host, nullptr, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "trusted time from the time service https://time.invalid/v2/time"));
}

}  // namespace
