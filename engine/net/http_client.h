#pragma once
// One HTTPS request at a time, driven from the frame loop: request() starts
// it, poll() moves it along without blocking, and the completion is handed to
// the callback on the thread that polls. Nothing here throws.
//
// Safety rules that hold whatever the caller asks for: certificates are always
// verified, redirects are followed only to https and only up to the limit, and
// an "Authorization" header never goes to another origin than the first URL's.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class HttpResult {
  Success,
  ChunkedBodySizeMismatch,
  CantConnect,
  CantResolve,
  ConnectionError,
  TlsHandshakeError,
  NoResponse,
  BodySizeLimitExceeded,
  BodyDecompressionFailed,
  RequestFailed,
  DownloadFileCantOpen,   // kept for callers' tables; this client keeps bodies in memory
  DownloadFileWriteError,  // idem
  RedirectLimitReached,
  Timeout,
  Other,
};

struct HttpResponse {
  HttpResult result = HttpResult::Other;
  int raw_code = 0;  // curl's code, for "Network error %d"
  long status = 0;   // final HTTP status on Success; 0 for every failure
  std::vector<std::string> headers;  // header lines of the final answer, without the status line
  std::vector<std::uint8_t> body;    // whole decoded body; empty on failure
};

struct HttpClientOptions {
  double timeout_seconds = 30;  // whole request, redirects included
  int max_redirects = 8;
  std::size_t max_body_bytes = 512u << 20;  // decoded bytes
  // A PEM file trusted on top of the system's bundle (a self-hosted server).
  std::string extra_ca_file;
  // The system bundle the extra file is added to; empty means curl's own
  // default. Only tests set it, to stand in for the system's trust.
  std::string system_ca_bundle;
  // Lets http:// reach loopback hosts (scripted test servers). The game never
  // sets it; redirects stay https-only either way.
  bool allow_plain_http_loopback = false;
};

// Maps a curl result code onto the result kinds the game shows.
HttpResult http_result_from_curl_code(int curl_code);

class HttpClient {
 public:
  // Non-zero results of request().
  enum StartError : int {
    StartBusy = 1,           // a request is already in flight
    StartBadUrl = 2,         // the URL does not parse or has no host
    StartNotHttps = 3,       // scheme other than https (or http to loopback when allowed)
    StartBadMethod = 4,      // empty, or not a plain token
    StartBadHeader = 5,      // a header line holds a line break or has no name
    StartCaFileUnreadable = 6,
    StartCurlFailed = 7,     // curl refused to set up the transfer
  };

  explicit HttpClient(HttpClientOptions options = {});
  ~HttpClient();  // cancels a request in flight without calling back
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts one request; 0 when it started, else a StartError.
  int request(const std::string& url, const std::vector<std::string>& header_lines, const std::string& method,
              const std::string& body);
  bool busy() const;
  void set_on_completed(std::function<void(const HttpResponse&)> callback);
  // Drives the transfer without blocking; delivers the completion on the
  // calling thread. Idle, it returns at once and allocates nothing.
  void poll();
  // Polls every live client; the frame loop calls this once per frame.
  // Clients are created, polled and destroyed on that one thread.
  static void poll_all();
  void set_timeout_seconds(double seconds);  // applies to the next request

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
