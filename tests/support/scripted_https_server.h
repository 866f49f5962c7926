#pragma once
// A small HTTP/1.1 server on a loopback port whose answers a test scripts per
// path. It gives the answers a correct server never gives (an abrupt close, a
// body shorter than announced, a stall) and records what the client sent, so
// client tests can check headers and bodies as they arrived.
//
// Every connection is answered once and then closed. TLS uses a certificate
// generated in memory at test time; clients trust it through ca_file().
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// A self-signed certificate (usable as its own CA) for "localhost" and
// 127.0.0.1, with its key, written as PEM files in a temporary folder.
struct TestCertificate {
  std::string cert_file;
  std::string key_file;
  std::string cert_pem;
  std::string key_pem;
};

// The process-wide test identity, generated on first use.
const TestCertificate& default_test_certificate();
// A fresh, unrelated identity (a second CA); empty files on failure.
TestCertificate make_test_certificate(const std::string& common_name);

struct ScriptedAnswer {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
  std::string body;
  std::chrono::milliseconds delay{0};  // waits this long before answering
  bool close_without_answer = false;   // reads the request, then hangs up
  bool chunked = false;                // body goes out with chunked transfer coding
  // Content-Length to announce instead of the body's real size; the
  // connection closes after the body, so a larger value leaves the answer short.
  std::optional<std::size_t> announced_length;
};

ScriptedAnswer redirect_to(const std::string& location, int status = 302);

struct ReceivedRequest {
  std::string method;
  std::string target;  // path and query, as sent
  std::string path;    // target without the query
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // First header of that name (case-insensitive); empty when absent.
  std::string header(const std::string& name) const;
  bool has_header(const std::string& name) const;
};

class ScriptedHttpsServer {
 public:
  enum class Mode { Https, PlainHttp };
  struct Options {
    Mode mode = Mode::Https;
    const TestCertificate* certificate = nullptr;  // default_test_certificate() when null
  };

  ScriptedHttpsServer();
  explicit ScriptedHttpsServer(Options options);
  ~ScriptedHttpsServer();
  ScriptedHttpsServer(const ScriptedHttpsServer&) = delete;
  ScriptedHttpsServer& operator=(const ScriptedHttpsServer&) = delete;

  bool started() const;
  int port() const;
  // "https://localhost:PORT" (or http), with the given host name.
  std::string base_url(const std::string& host = "localhost") const;
  // PEM file of the certificate the server presents (its own CA).
  std::string ca_file() const;

  // Answers requests whose whole target (path and query) equals `match`, or
  // failing that whose path equals it. Replaces an earlier answer for it.
  void answer(const std::string& match, ScriptedAnswer answer);
  // Consulted when no scripted answer matches; the default answers 404.
  void set_fallback(std::function<ScriptedAnswer(const ReceivedRequest&)> handler);

  std::vector<ReceivedRequest> requests() const;
  std::size_t request_count() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace test_support
