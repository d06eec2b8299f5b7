/*
 * Makes blocking HTTP requests through a libcurl opened at run time, and can run them on a
 * background thread. Perform first has CheckUrl vet the address, then sets up one easy handle
 * whose callbacks fill the HttpResponse and poll a cancel flag. HttpJob runs Perform on a detached
 * thread and shares the response, the done flag and the cancel flag with it. Failures come back as
 * text in response.error, including a libcurl that could not be opened.
 */
#include "publisher/http_client.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace {

// libcurl and the two dozen libraries it pulls in are opened on the first
// request, not at start: most runs (every headless one without a service
// address) never make one, and loading them was a third of the start-up.
struct Curl {
    std::string error;  // why libcurl could not be opened; empty when it was
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
    CURLU* (*url)() = nullptr;
    CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int) = nullptr;
    CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int) = nullptr;
    void (*url_cleanup)(CURLU*) = nullptr;
    void (*free)(void*) = nullptr;
};

template <class F>
bool Bind(void* lib, const char* name, F& fn, std::string& error) {
    fn = reinterpret_cast<F>(dlsym(lib, name));
    // Only the first missing function is recorded; later failures do not overwrite it.
    if (!fn && error.empty()) error = std::string("libcurl has no ") + name;
    return fn != nullptr;
}

const Curl& Api() {
    // A function-local static is initialised once even when several threads make the first request
    // together, so the library is opened and global_init called a single time. The handle is never
    // closed, because the pointers stay in use.
    static const Curl api = [] {
        Curl c;
        // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a request;
        // RTLD_LOCAL keeps libcurl's symbols from serving libraries loaded later.
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            c.error = std::string("libcurl cannot be loaded: ") + (why ? why : "unknown reason");
            return c;
        }
        Bind(lib, "curl_global_init", c.global_init, c.error);
        Bind(lib, "curl_easy_init", c.easy_init, c.error);
        Bind(lib, "curl_easy_setopt", c.easy_setopt, c.error);
        Bind(lib, "curl_easy_perform", c.easy_perform, c.error);
        Bind(lib, "curl_easy_getinfo", c.easy_getinfo, c.error);
        Bind(lib, "curl_easy_strerror", c.easy_strerror, c.error);
        Bind(lib, "curl_easy_cleanup", c.easy_cleanup, c.error);
        Bind(lib, "curl_slist_append", c.slist_append, c.error);
        Bind(lib, "curl_slist_free_all", c.slist_free_all, c.error);
        Bind(lib, "curl_url", c.url, c.error);
        Bind(lib, "curl_url_set", c.url_set, c.error);
        Bind(lib, "curl_url_get", c.url_get, c.error);
        Bind(lib, "curl_url_cleanup", c.url_cleanup, c.error);
        Bind(lib, "curl_free", c.free, c.error);
        if (c.error.empty()) c.global_init(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    return api;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    // The body arrives in pieces, so each is appended. Returning any other count than the one
    // received would make libcurl abort the transfer.
    static_cast<HttpResponse*>(user)->body.append(data, size * count);
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* response = static_cast<HttpResponse*>(user);
    // The data is not null-terminated, so its length has to come from size * count.
    std::string_view line(data, size * count);
    // A new status line (after a 100 Continue, say) starts a new header set.
    if (line.starts_with("HTTP/")) response->headers.clear();
    size_t colon = line.find(':');
    // "Content-Type: text/html\r\n" is stored as "content-type" with the value "text/html". Status
    // lines such as "HTTP/1.1 200 OK" and the closing blank line have no colon and are skipped. A
    // repeated header keeps its last value.
    if (colon != std::string_view::npos) {
        std::string name(line.substr(0, colon));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() &&
               (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
            value.remove_suffix(1);
        response->headers[name] = std::string(value);
    }
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* cancel = static_cast<const std::atomic<bool>*>(user);
    // A non-zero return makes libcurl stop the transfer; a null flag means the request cannot be
    // cancelled.
    return cancel && cancel->load() ? 1 : 0;
}

}  // namespace

std::optional<std::string> HttpResponse::Header(std::string_view lowerCaseName) const {
    // Names are stored in lower case, so asking for "Content-Type" finds nothing.
    auto it = headers.find(std::string(lowerCaseName));
    if (it == headers.end()) return std::nullopt;
    return it->second;
}

// Returns an empty string when the address may be used, otherwise the reason it may not.
std::string HttpClient::CheckUrl(std::string_view url) {
    const Curl& api = Api();
    if (!api.error.empty()) return api.error;
    CURLU* u = api.url();
    std::string why;
    // With flags 0 libcurl does not guess a scheme, so an address without one is rejected here.
    if (api.url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) {
        why = "'" + std::string(url) + "' is not a valid address";
    } else {
        char* scheme = nullptr;
        char* host = nullptr;
        api.url_get(u, CURLUPART_SCHEME, &scheme, 0);
        api.url_get(u, CURLUPART_HOST, &host, 0);
        std::string s = scheme ? scheme : "", h = host ? host : "";
        // libcurl returns an IPv6 host with its brackets, hence "[::1]".
        bool loopback = h == "127.0.0.1" || h == "localhost" || h == "[::1]";
        if (s != "https" && !(s == "http" && loopback))
            why = "'" + std::string(url) +
                  "' is not https (plain http is allowed only to the loopback address)";
        // These strings were allocated by libcurl and must go back through its own free.
        api.free(scheme);
        api.free(host);
    }
    api.url_cleanup(u);
    return why;
}

HttpResponse HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>* cancel) {
    HttpResponse response;
    response.error = CheckUrl(request.url);
    if (!response.error.empty()) return response;
    const Curl& api = Api();
    CURL* curl = api.easy_init();
    if (!curl) {
        response.error = "cannot start a request";
        return response;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // At least 1 ms, because libcurl reads 0 as no limit: 0.0004 s gives 0.4, cut to 0, then
    // raised to 1.
    const long timeoutMs = std::max(1L, static_cast<long>(request.timeoutSeconds * 1000.0));
    // easy_setopt is variadic and converts nothing, so number options must be passed as long (1L,
    // not 1) and the large size as curl_off_t.
    api.easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");
    // A redirect is returned as an ordinary 3xx response, so the request does not move on to an
    // address CheckUrl has not seen.
    api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for timeouts, which would be unsuitable on HttpJob's
    // threads.
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    api.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 requires the certificate to name the host being contacted.
    api.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) api.easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
    api.easy_setopt(curl, CURLOPT_USERAGENT, "Revline/0.1");
    api.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    api.easy_setopt(curl, CURLOPT_WRITEDATA, &response);
    api.easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    api.easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    // libcurl calls the progress function, and so notices a cancel, only while this is off.
    api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    api.easy_setopt(curl, CURLOPT_XFERINFODATA, cancel);
    if (request.method == "POST") {
        api.easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so request.body must stay unchanged until
        // easy_perform returns. The explicit size lets the body contain zero bytes.
        api.easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        api.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                        static_cast<curl_off_t>(request.body.size()));
    } else if (request.method != "GET") {
        api.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    curl_slist* headers = nullptr;
    // Append returns the list's head, which is null before the first header. The list must live
    // until the transfer ends.
    for (const auto& h : request.headers) headers = api.slist_append(headers, h.c_str());
    if (headers) api.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    CURLcode rc = api.easy_perform(curl);
    // An HTTP error such as 404 still counts as CURLE_OK: status is 404 and error stays empty.
    // Only a failed transfer takes the other branch.
    if (rc == CURLE_OK) {
        api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.status = 0;
        // The buffer holds the more specific message but may be empty, in which case the general
        // text for the code is used.
        response.error = errorBuffer[0] ? errorBuffer : api.easy_strerror(rc);
        if (rc == CURLE_ABORTED_BY_CALLBACK) response.error = "cancelled";
    }
    api.slist_free_all(headers);
    api.easy_cleanup(curl);
    return response;
}

HttpJob::HttpJob(HttpRequest request) : state_(std::make_shared<State>()) {
    // The thread holds its own reference to the state, so it can finish after the HttpJob is gone.
    std::thread([state = state_, request = std::move(request)] {
        state->response = HttpClient::Perform(request, &state->cancel);
        // Stored last with release order: a reader that sees done through an acquire load also
        // sees the complete response.
        state->done.store(true, std::memory_order_release);
    }).detach();
}

HttpJob::~HttpJob() {
    // Does not wait for the thread; the transfer stops the next time libcurl calls OnProgress.
    state_->cancel = true;
}
