/*
 * Serves HTTP from a background thread so that a test can make real requests to its own process. A
 * test adds its handlers through server(), calls Start, and then builds addresses with Url, which
 * has no real port before that. In TLS mode the constructor takes its key pair from a certificate
 * shared by the whole process, and caFile names the file a client must trust.
 */
#pragma once
// A test HTTP server on 127.0.0.1 (plain or TLS). The TLS certificate is
// made at test time for the address 127.0.0.1 and is its own authority:
// clients are told to trust it through their CA-file option.
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace testing_support {

struct TestCertificate {
    std::filesystem::path cert, key;
    static const TestCertificate& Get() {
        // Made on first use and then reused, so one openssl run serves all TLS servers of the
        // process.
        static TestCertificate made = Make();
        return made;
    }

  private:
    static TestCertificate Make() {
        // The process id keeps test programs running in parallel from overwriting each other's key
        // files.
        auto dir =
            std::filesystem::temp_directory_path() / ("revline-cert-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        TestCertificate c{dir / "cert.pem", dir / "key.pem"};
        // The address is also given as a subject alternative name, because clients match an IP
        // address against that. -nodes leaves the key unencrypted, so it loads without a
        // passphrase.
        std::string cmd =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1"
            " -addext subjectAltName=IP:127.0.0.1 -keyout " +
            c.key.string() + " -out " + c.cert.string() + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0)
            throw std::runtime_error("openssl could not make a test certificate");
        return c;
    }
};

class LocalServer {
  public:
    explicit LocalServer(bool tls) : tls_(tls) {
        if (tls) {
            const auto& c = TestCertificate::Get();
            server_ = std::make_unique<httplib::SSLServer>(c.cert.c_str(), c.key.c_str());
        } else {
            server_ = std::make_unique<httplib::Server>();
        }
    }
    ~LocalServer() { Stop(); }

    httplib::Server& server() { return *server_; }
    void Start() {
        // Binding happens before the thread starts, so the port is known when Start returns.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        // Not joinable before Start or after an earlier Stop, so the destructor can call this
        // again. stop() must come before join(), because the thread stays inside listen_after_bind
        // until then.
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }
    std::string Url(const std::string& path) const {
        return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
               path;
    }
    std::string caFile() const {
        return tls_ ? TestCertificate::Get().cert.string() : std::string();
    }
    bool tls() const { return tls_; }

  private:
    bool tls_;
    int port_ = 0;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
};

}  // namespace testing_support
