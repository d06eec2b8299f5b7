#pragma once
// Fetches a trusted current time: one GET of the time service, whose "date"
// response header (RFC 1123, or the RFC 850 and asctime forms that RFC 7231
// obliges a client to accept) is the answer. An error status, a network
// error, the 5 s time limit, or a missing or unparsable header: the error
// callback, nothing else. Callbacks run on the main thread in a later frame.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Behaviour;
}

// A moment handed out as trusted time, and whether it was verified: from the
// time service (true), or the device clock standing in because no service is
// configured (false), which the player can move at will.
struct TrustedTime {
    std::chrono::system_clock::time_point now;
    bool verified = false;
};

class TimeCalculator {
  public:
    using SuccessCallback = std::function<void(TrustedTime)>;
    using ErrorCallback = std::function<void()>;

    // From the settings ("https://host/v2/time"). Empty: no time service is
    // configured and the device clock answers, marked unverified, as nothing
    // better exists offline. The first request of a run logs which it is.
    std::string TimeUrl;
    std::string caFile;
    double timeoutSeconds = 5.0;

    TimeCalculator();
    // Starts the fetch as a routine of `host` (stopped with it). Either callback may be empty.
    void Initialize(engine::Behaviour* host, SuccessCallback successCallback,
                    ErrorCallback errorCallback);

    // The moment an HTTP date names, or nothing when it is in none of the three forms.
    static std::optional<std::chrono::system_clock::time_point> ParseHttpDate(
        std::string_view text);
};
