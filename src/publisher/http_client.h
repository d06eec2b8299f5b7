#pragma once
// The one HTTP client of the game (libcurl underneath): TLS peer and host
// verification always on, a time limit on every request, no redirects.
// Plain http is accepted only for the loopback address (local test servers).
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
    double timeoutSeconds = 10.0;
    std::string caFile;  // extra trust anchors (PEM); empty: the system's
};

struct HttpResponse {
    long status = 0;                             // 0 when no answer came
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;
    std::string error;  // network, TLS or URL error; empty when an answer came

    bool ok() const { return error.empty() && status >= 200 && status < 300; }
    std::optional<std::string> Header(std::string_view lowerCaseName) const;
};

class HttpClient {
  public:
    // Blocks until the answer, the time limit or `cancel` becoming true; for worker threads.
    static HttpResponse Perform(const HttpRequest& request,
                                const std::atomic<bool>* cancel = nullptr);
    // Empty when the game may request `url`; otherwise why not.
    static std::string CheckUrl(std::string_view url);
};

// One request on its own thread, for main-thread code that polls done().
// Destroying the job cancels the transfer without waiting for it: the
// thread ends by itself within the request's time limit.
class HttpJob {
  public:
    explicit HttpJob(HttpRequest request);
    ~HttpJob();
    HttpJob(const HttpJob&) = delete;
    HttpJob& operator=(const HttpJob&) = delete;

    bool done() const { return state_->done.load(std::memory_order_acquire); }
    // Valid once done().
    const HttpResponse& response() const { return state_->response; }

  private:
    struct State {
        std::atomic<bool> cancel{false};
        std::atomic<bool> done{false};
        HttpResponse response;
    };
    std::shared_ptr<State> state_;
};
