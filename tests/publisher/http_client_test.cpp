/*
 * Checks which URLs the client accepts and how its requests end, against a local server run by the
 * test. The same GET and POST run over plain HTTP and over TLS. Failures are reported in the
 * response, through its error text, and are not thrown.
 */
#include "publisher/http_client.h"

#include <gtest/gtest.h>

#include "../support/local_server.h"

using testing_support::LocalServer;

namespace {

TEST(HttpClientTest, OnlyHttpsOrLoopbackPlainHttpIsAllowed) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://time.example.invalid/v2/time", true},
        {"http://127.0.0.1:8080/v2/time", true},
        {"http://localhost/x", true},
        {"http://example.invalid/v2/time", false},  // plain http off the machine
        {"ftp://127.0.0.1/file", false},
        {"not a url", false},
    };
    // CheckUrl returns the reason for a refusal, so an empty text means that the URL is allowed.
    for (const auto& c : cases) EXPECT_EQ(HttpClient::CheckUrl(c.url).empty(), c.allowed) << c.url;
    HttpRequest request;
    request.url = "http://example.invalid/";
    // Perform applies the same rule itself, so a caller that skips CheckUrl is still refused.
    EXPECT_NE(HttpClient::Perform(request).error.find("not https"), std::string::npos);
}

// The parameter chooses the server: true for TLS, false for plain HTTP.
class HttpClientServerTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Reply", "yes");
            res.set_content("hi", "text/plain");
        });
        server.server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "application/json");
        });
        // Started once both routes are in place, so no request can come before its handler exists.
        server.Start();
    }
    LocalServer server{GetParam()};
};

TEST_P(HttpClientServerTest, GetAndPostWithHeaders) {
    HttpRequest get;
    get.url = server.Url("/hello");
    get.caFile = server.caFile();
    HttpResponse r = HttpClient::Perform(get);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, "hi");
    // Sent as X-Reply and asked for in lower case, because HTTP header names ignore case.
    EXPECT_EQ(r.Header("x-reply"), "yes");

    HttpRequest post;
    post.method = "POST";
    post.url = server.Url("/echo");
    post.caFile = server.caFile();
    post.body = R"({"a":1})";
    r = HttpClient::Perform(post);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, post.body);
}

INSTANTIATE_TEST_SUITE_P(PlainAndTls, HttpClientServerTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tls" : "Plain"; });

TEST(HttpClientTlsTest, AnUntrustedCertificateIsRefused) {
    LocalServer server(true);
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hi", "text/plain");
    });
    server.Start();
    HttpRequest request;
    request.url = server.Url("/hello");  // no CA file: the self-made certificate is not trusted
    HttpResponse r = HttpClient::Perform(request);
    EXPECT_FALSE(r.ok());
    // The connection ends before any HTTP answer, so there is no status to report.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
    // Trusted, but asked for by a name the certificate does not carry.
    request.url = "https://localhost:" + request.url.substr(request.url.rfind(':') + 1);
    // The certificate's issuer is now accepted, which leaves the host name as the only reason to
    // fail. The URL above keeps the port and path: an ending of :4433/hello becomes
    // localhost:4433/hello.
    request.caFile = server.caFile();
    r = HttpClient::Perform(request);
    EXPECT_FALSE(r.ok()) << "host name verification must be on";
}

TEST(HttpClientTest, TimeLimitEndsASlowRequest) {
    LocalServer server(false);
    server.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content("late", "text/plain");
    });
    server.Start();
    HttpRequest request;
    request.url = server.Url("/slow");
    request.timeoutSeconds = 0.3;
    auto start = std::chrono::steady_clock::now();
    HttpResponse r = HttpClient::Perform(request);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.empty());
    // The limit is 300 ms and the server answers after 1500 ms. A bound of 1400 ms fails a client
    // that waits for the answer, yet leaves room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
}

}  // namespace
