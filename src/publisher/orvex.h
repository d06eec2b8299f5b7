#pragma once
// The publisher client's analytics calls. Each is recorded at once as one
// committed outbox row (fire and forget: nothing is reported back) and, when
// an endpoint is set, uploaded later by the worker thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/outbox.h"
#include "publisher/params.h"

struct OrvexOptions {
    std::filesystem::path outboxFile;  // empty: the outbox lives in memory
    std::string analyticsUrl;          // empty: nothing is uploaded
    std::string caFile;
    int batchSize = 50;
    double retrySeconds = 2.0;
    double retryMaxSeconds = 300.0;
    bool iapBanned = false;
    std::string iapBannedMessage;
};

class Orvex {
  public:
    // Opens the outbox and starts the uploader; calling it again replaces both.
    static void Start(const OrvexOptions& options);
    // Stops the uploader (pending rows stay for the next run) and closes the outbox.
    static void Stop();

    static void LevelStarted(int level, const Params& params = Params());
    static void LevelCompleted(int level, const Params& params = Params());
    static void LevelFailed(int level, const Params& params = Params());
    static void Event(std::string_view type, int level, const Params& params = Params());
    // A milestone for the attribution service (its 6-character event token),
    // kept in the same outbox as kind "attribution" with the token as its name.
    static void Attribution(std::string_view token, int level);
    // A purchase for the attribution service: the product's token with the price,
    // its currency and the store's transaction id as parameters.
    static void AttributionRevenue(std::string_view token, int level, double revenue,
                                   std::string_view currency, std::string_view transactionId);
    // An event for the analytics service (ad revenue, level-ups, finished
    // rewarded ads), kept in the same outbox as kind "analytics". It does not
    // move the client's current level: that is the publisher's own count.
    static void Analytics(std::string_view name, int level, const Params& params = Params());
    // The analytics service's standard names.
    static constexpr const char* kLevelUpEvent = "level_up";
    static constexpr const char* kLevelParam = "level";
    static constexpr const char* kAdSourceParam = "ad_source";
    static void Transaction(std::string_view type, int level, int64_t amount, int64_t finalAmount,
                            std::string_view source);
    // Answers once, on the main thread in the next frame, from the settings.
    static void IsIapBanned(std::function<void(bool isBanned, std::string message)> callback);

    // What was recorded since the previous call (the first call: since Start), in order.
    static std::vector<OutboxRecord> DrainRecorded();
    static Outbox& outbox();
    static const OrvexOptions& options();
};
