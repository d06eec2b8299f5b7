#pragma once
// Sends the outbox to an https endpoint in batches on a worker thread: a
// batch is marked sent only after a 2xx answer; any other answer or a
// network error keeps it and retries after a wait that doubles up to a cap.
// Nothing here runs on, or waits for, the main thread.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "publisher/outbox.h"

struct UploadOptions {
    std::string url;
    std::string caFile;
    int batchSize = 50;
    double retrySeconds = 2.0;
    double retryMaxSeconds = 300.0;
    double requestTimeoutSeconds = 10.0;
};

class OutboxUploader {
  public:
    OutboxUploader(Outbox& outbox, UploadOptions options);
    // Stops the thread; an upload in flight is cancelled and stays pending.
    ~OutboxUploader();
    OutboxUploader(const OutboxUploader&) = delete;
    OutboxUploader& operator=(const OutboxUploader&) = delete;

    // New rows are waiting; wakes the worker if it is idle (not if it is backing off).
    void Notify();
    int64_t batchesSent() const { return batchesSent_; }
    int64_t failures() const { return failures_; }

  private:
    void Run();
    bool WaitFor(double seconds, bool wakeOnNotify);  // false when stopping

    Outbox& outbox_;
    UploadOptions options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool notified_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> batchesSent_{0};
    std::atomic<int64_t> failures_{0};
    std::thread thread_;
};
