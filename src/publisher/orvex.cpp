/*
 * Turns each analytics call into one outbox row and then wakes the uploader, if there is one. The
 * recording calls meet in Record, which works on a single process-wide Client. Start fills that
 * client and Stop clears all of it but the options; a call made while no outbox is open gets one
 * in memory.
 */
#include "publisher/orvex.h"

#include "engine/core/log.h"
#include "publisher/device_clock.h"
#include "publisher/http_client.h"
#include "publisher/monitoring_utils.h"
#include "publisher/outbox_uploader.h"
#include "publisher/publisher_pump.h"

namespace {

struct Client {
    OrvexOptions options;
    std::unique_ptr<Outbox> outbox;
    // Declared after the outbox, so it is destroyed first: the uploader is built on that outbox.
    std::unique_ptr<OutboxUploader> uploader;
    // The last seq that DrainRecorded has handed out.
    int64_t drained = 0;
};

Client& State() {
    static Client c;
    return c;
}

Outbox& Box() {
    Client& c = State();
    // The empty path means an in-memory outbox. Its numbering starts at 1, so a drain position
    // from an earlier outbox would hide its rows.
    if (!c.outbox) {
        c.outbox = Outbox::Open({});
        c.drained = 0;
    }
    return *c.outbox;
}

void Record(std::string kind, int level, std::string name, Params params,
            bool reportsLevel = true) {
    if (reportsLevel) MonitoringUtils::GetInstance().SetCurrentLevel(level);
    OutboxRecord r;
    r.time = DeviceClock::FormatUtc(DeviceClock::Now());
    r.kind = std::move(kind);
    r.level = level;
    r.name = std::move(name);
    r.params = std::move(params);
    Box().Append(std::move(r));
    // Comes after Append, so the new row is already stored when the uploader is told of it.
    if (auto& up = State().uploader) up->Notify();
}

}  // namespace

void Orvex::Start(const OrvexOptions& options) {
    // The old uploader has to be gone before the outbox it was given is replaced.
    Stop();
    Client& c = State();
    c.options = options;
    c.outbox = Outbox::Open(options.outboxFile);
    // Rows of earlier runs stay in the outbox but are not reported as recorded in this one. If the
    // last stored seq is 120, draining begins at 121.
    c.drained = c.outbox->LastSeq();
    if (options.analyticsUrl.empty()) return;
    if (std::string why = HttpClient::CheckUrl(options.analyticsUrl); !why.empty()) {
        engine::Log::Error("OUTBOX", "analyticsUrl {}; events are kept and not uploaded", why);
        return;
    }
    c.uploader = std::make_unique<OutboxUploader>(
        *c.outbox, UploadOptions{options.analyticsUrl, options.caFile, options.batchSize,
                                 options.retrySeconds, options.retryMaxSeconds});
}

void Orvex::Stop() {
    Client& c = State();
    // Uploader first, since it works on the outbox closed next.
    c.uploader.reset();
    c.outbox.reset();
    c.drained = 0;
}

void Orvex::LevelStarted(int level, const Params& params) {
    Record("levelStarted", level, "", params);
}
void Orvex::LevelCompleted(int level, const Params& params) {
    Record("levelCompleted", level, "", params);
}
void Orvex::LevelFailed(int level, const Params& params) {
    Record("levelFailed", level, "", params);
}
void Orvex::Event(std::string_view type, int level, const Params& params) {
    Record("event", level, std::string(type), params);
}

void Orvex::Analytics(std::string_view name, int level, const Params& params) {
    Record("analytics", level, std::string(name), params, false);
}
void Orvex::Attribution(std::string_view token, int level) {
    Record("attribution", level, std::string(token), Params());
}

void Orvex::AttributionRevenue(std::string_view token, int level, double revenue,
                               std::string_view currency, std::string_view transactionId) {
    Record("attribution", level, std::string(token),
           Params::New()
               .Set("revenue", revenue)
               .Set("currency", currency)
               .Set("transaction_id", transactionId));
}

void Orvex::Transaction(std::string_view type, int level, int64_t amount, int64_t finalAmount,
                        std::string_view source) {
    Record(
        "transaction", level, std::string(type),
        Params::New().Set("amount", amount).Set("finalAmount", finalAmount).Set("source", source));
}

void Orvex::IsIapBanned(std::function<void(bool, std::string)> callback) {
    if (!callback) return;
    // Both values are copied now, so the posted callback gets the settings as they were at the
    // time of the call, even if Start replaces them before it runs.
    const bool banned = State().options.iapBanned;
    std::string message = State().options.iapBannedMessage;
    PublisherPump::Post(
        [callback = std::move(callback), banned, message] { callback(banned, message); });
}

std::vector<OutboxRecord> Orvex::DrainRecorded() {
    Outbox& box = Box();
    auto records = box.Since(State().drained);
    // Moves only as far as the last row returned, so rows left out by the limit of Since come with
    // the next call.
    if (!records.empty()) State().drained = records.back().seq;
    return records;
}

Outbox& Orvex::outbox() {
    return Box();
}
const OrvexOptions& Orvex::options() {
    return State().options;
}
