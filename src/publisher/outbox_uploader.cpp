/*
 * One worker thread drains the outbox. It reads the oldest pending rows, posts them as one JSON
 * body and marks them sent when the answer is ok. An empty outbox leads to an idle wait that
 * Notify cuts short, a failed upload to a back-off wait that only stopping does.
 */
#include "publisher/outbox_uploader.h"

#include <algorithm>
#include <chrono>

#include "engine/core/log.h"
#include "publisher/http_client.h"

// thread_ is the last member declared, so everything Run touches exists before the thread starts.
OutboxUploader::OutboxUploader(Outbox& outbox, UploadOptions options)
    : outbox_(outbox), options_(std::move(options)), thread_([this] { Run(); }) {}

OutboxUploader::~OutboxUploader() {
    {
        // stop_ is atomic, yet it is set under the mutex: otherwise it could change between
        // WaitFor's check and its sleep, and the wake would be missed.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void OutboxUploader::Notify() {
    {
        std::lock_guard lock(mutex_);
        notified_ = true;
    }
    wake_.notify_all();
}

bool OutboxUploader::WaitFor(double seconds, bool wakeOnNotify) {
    std::unique_lock lock(mutex_);
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // A Notify that lands after an empty read but before this wait has left notified_ set, so the
    // wait ends at once.
    wake_.wait_until(lock, until, [&] { return stop_.load() || (wakeOnNotify && notified_); });
    if (wakeOnNotify) notified_ = false;
    return !stop_;
}

void OutboxUploader::Run() {
    double backoff = options_.retrySeconds;
    bool failing = false;
    while (!stop_) {
        std::vector<OutboxRecord> batch = outbox_.Pending(std::max(1, options_.batchSize));
        if (batch.empty()) {
            if (!WaitFor(60.0, true)) break;
            continue;
        }
        std::vector<int64_t> seqs;
        for (const auto& r : batch) seqs.push_back(r.seq);
        HttpRequest request;
        request.method = "POST";
        request.url = options_.url;
        request.caFile = options_.caFile;
        request.timeoutSeconds = options_.requestTimeoutSeconds;
        request.headers = {"Content-Type: application/json"};
        request.body = Outbox::UploadBody(batch);
        HttpResponse response = HttpClient::Perform(request, &stop_);
        if (response.ok()) {
            // A crash between the answer and this call leaves the rows pending, so they are sent
            // again.
            outbox_.MarkSent(seqs);
            ++batchesSent_;
            if (failing) engine::Log::Info("OUTBOX", "uploads to {} work again", options_.url);
            failing = false;
            backoff = options_.retrySeconds;
            continue;
        }
        if (stop_) break;
        ++failures_;
        if (!failing)  // one line per failing stretch, not one per retry
            engine::Log::Warning(
                "OUTBOX", "upload to {} failed ({}); {} events kept, retrying", options_.url,
                response.error.empty() ? "status " + std::to_string(response.status)
                                       : response.error,
                batch.size());
        failing = true;
        if (!WaitFor(backoff, false)) break;
        // With the default options the waits run 2, 4, 8 and so on to 256, then stay at 300
        // seconds.
        backoff = std::min(backoff * 2.0, options_.retryMaxSeconds);
    }
}
