#include "publisher/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<HttpResponse*>(user)->body.append(data, size * count);
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* response = static_cast<HttpResponse*>(user);
    std::string_view line(data, size * count);
    // A new status line (after a 100 Continue, say) starts a new header set.
    if (line.starts_with("HTTP/")) response->headers.clear();
    size_t colon = line.find(':');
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
    return cancel && cancel->load() ? 1 : 0;
}

}  // namespace

std::optional<std::string> HttpResponse::Header(std::string_view lowerCaseName) const {
    auto it = headers.find(std::string(lowerCaseName));
    if (it == headers.end()) return std::nullopt;
    return it->second;
}

std::string HttpClient::CheckUrl(std::string_view url) {
    CURLU* u = curl_url();
    std::string why;
    if (curl_url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) {
        why = "'" + std::string(url) + "' is not a valid address";
    } else {
        char* scheme = nullptr;
        char* host = nullptr;
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(u, CURLUPART_HOST, &host, 0);
        std::string s = scheme ? scheme : "", h = host ? host : "";
        bool loopback = h == "127.0.0.1" || h == "localhost" || h == "[::1]";
        if (s != "https" && !(s == "http" && loopback))
            why = "'" + std::string(url) +
                  "' is not https (plain http is allowed only to the loopback address)";
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(u);
    return why;
}

HttpResponse HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>* cancel) {
    HttpResponse response;
    response.error = CheckUrl(request.url);
    if (!response.error.empty()) return response;
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot start a request";
        return response;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const long timeoutMs = std::max(1L, static_cast<long>(request.timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Revline/0.1");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancel);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    } else if (request.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    curl_slist* headers = nullptr;
    for (const auto& h : request.headers) headers = curl_slist_append(headers, h.c_str());
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.status = 0;
        response.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
        if (rc == CURLE_ABORTED_BY_CALLBACK) response.error = "cancelled";
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

HttpJob::HttpJob(HttpRequest request) : state_(std::make_shared<State>()) {
    std::thread([state = state_, request = std::move(request)] {
        state->response = HttpClient::Perform(request, &state->cancel);
        state->done.store(true, std::memory_order_release);
    }).detach();
}

HttpJob::~HttpJob() {
    state_->cancel = true;
}
