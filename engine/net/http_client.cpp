// The HTTPS client on curl's multi interface. Redirects are followed here, not
// by curl, so that each hop is checked before it goes out: https only, within
// the limit and the time left, and without the Authorization header once the
// request leaves the origin the caller addressed.
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <string_view>

#include "engine/net/ca_bundle.h"
#include "engine/net/url_rules.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// The static makes curl_global_init run once, when the first client is built.
void init_curl_once() {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
}

// `name` has to be given in lower case, since only the line's letters are lowered. "Authorization:
// x" matches "authorization"; "Authorization : x" does not, because the colon must follow the name
// directly.
bool header_named(const std::string& line, std::string_view name) {
  if (line.size() <= name.size() || line[name.size()] != ':') return false;
  return std::equal(name.begin(), name.end(), line.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Wants a name, then a colon, with no blank before it. A line break is refused because it would
// end this header and begin another. Without any blank find_first_of gives npos, which is larger
// than any position, so "A:b" passes.
bool valid_header_line(const std::string& line) {
  std::size_t colon = line.find(':');
  if (colon == 0 || colon == std::string::npos) return false;
  if (line.find_first_of("\r\n") != std::string::npos) return false;
  return line.find_first_of(" \t") > colon;
}

// Lower case is refused, so the exact comparisons with "GET", "HEAD" and "POST" later on are
// enough.
bool valid_method(const std::string& method) {
  return !method.empty() && std::all_of(method.begin(), method.end(), [](unsigned char c) {
    return std::isupper(c) || c == '-' || c == '_';
  });
}

// Other 3xx answers, such as 304, go to the caller as ordinary results.
bool is_redirect_status(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The clients poll_all walks. No lock guards the list, so creating, destroying and polling clients
// must not overlap between threads.
std::vector<HttpClient::Impl*>& live_clients() {
  static std::vector<HttpClient::Impl*> clients;
  return clients;
}

}  // namespace

// One client and its single request at a time. start() checks and stores the request, start_hop()
// hands it to curl, poll() drives it, and on_transfer_done() either sends the next hop through
// follow_redirect() or reports through finish(). The same easy handle serves every hop.
struct HttpClient::Impl {
  HttpClientOptions options;
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  std::function<void(const HttpResponse&)> on_completed;
  // Built by the first request that needs it and then kept, so later changes to the CA files are
  // not picked up by this client.
  std::optional<std::string> ca_blob;

  // The request in flight.
  bool in_flight = false;
  std::string url;
  std::string method;
  // curl reads the body from here without copying it, so it must not change while a hop runs.
  std::string body;
  std::vector<std::string> header_lines;
  // The origin of the caller's URL, not of the previous hop: a redirect that leads back to it
  // carries Authorization again.
  net::UrlOrigin first_origin;
  int redirects_followed = 0;
  // One deadline for the whole request, redirects included.
  Clock::time_point deadline;
  // curl keeps only the pointer, so the list has to outlive the hop that uses it.
  curl_slist* curl_headers = nullptr;

  // What the current hop has received.
  std::vector<std::string> received_headers;
  std::vector<std::uint8_t> received_body;
  // Tells a stop at our own limit from other write errors, which curl reports with the same code.
  bool body_limit_hit = false;

  explicit Impl(HttpClientOptions opts) : options(std::move(opts)) {
    init_curl_once();
    multi = curl_multi_init();
    easy = curl_easy_init();
  }

  // The easy handle has to leave the multi handle before either is cleaned up.
  ~Impl() {
    if (in_flight) curl_multi_remove_handle(multi, easy);
    curl_slist_free_all(curl_headers);
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (multi != nullptr) curl_multi_cleanup(multi);
  }

  static size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Impl*>(user);
    const std::size_t length = size * count;
    std::vector<std::uint8_t>& out = self->received_body;
    // Subtracting cannot wrap, as the stored body never exceeds the limit. With a limit of 100 and
    // 90 bytes held, 10 more pass and 11 do not. Returning 0 makes curl end the transfer with
    // CURLE_WRITE_ERROR.
    if (length > self->options.max_body_bytes - out.size()) {
      self->body_limit_hit = true;
      return 0;
    }
    try {
      if (out.empty()) self->reserve_announced_length();
      out.insert(out.end(), data, data + length);
    } catch (...) {
      return 0;  // out of memory ends the transfer as a write error
    }
    return length;
  }

  void reserve_announced_length() {
    curl_off_t announced = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // The length stays -1 when the server announced none. It only sizes the reservation; a
    // compressed body may still grow past it, since on_body receives unpacked bytes.
    if (announced > 0 && static_cast<std::uint64_t>(announced) <= options.max_body_bytes) {
      received_body.reserve(static_cast<std::size_t>(announced));
    }
  }

  static size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Impl*>(user);
    const std::size_t length = size * count;
    try {
      std::string line(data, length);
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      if (line.rfind("HTTP/", 0) == 0) {
        self->received_headers.clear();  // a new answer (after "100 Continue")
      } else if (!line.empty()) {
        self->received_headers.push_back(std::move(line));
      }
    } catch (...) {
      return 0;
    }
    return length;
  }

  // Rebuilds the list from header_lines, which stays complete, so Authorization can be left out
  // for one hop and return for another.
  bool build_header_list(bool with_authorization) {
    curl_slist_free_all(curl_headers);
    curl_headers = nullptr;
    bool has_expect = false;
    for (const std::string& line : header_lines) {
      if (!with_authorization && header_named(line, "authorization")) continue;
      has_expect = has_expect || header_named(line, "expect");
      curl_slist* next = curl_slist_append(curl_headers, line.c_str());
      // A failed append leaves the old list as it was, and curl_headers still owns it.
      if (next == nullptr) return false;
      curl_headers = next;
    }
    // No "100 Continue" round trip before a body: our servers answer at once.
    if (!has_expect) {
      curl_slist* next = curl_slist_append(curl_headers, "Expect:");
      if (next == nullptr) return false;
      curl_headers = next;
    }
    return true;
  }

  // Sets up one hop of the request on a clean handle and hands it to multi.
  bool start_hop() {
    // Drops the options of the previous hop, such as a custom method or HEAD's missing body.
    curl_easy_reset(easy);
    received_headers.clear();
    received_body.clear();
    body_limit_hit = false;

    // With a 30 s timeout and 12 s spent on earlier hops, this hop gets 18000 ms. It is raised to
    // at least 1 below, because curl takes 0 as no timeout.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    bool ok = true;
    // After the first refused option `ok` stays false, the rest are skipped and the hop is not
    // started.
    auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK; };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PROTOCOLS_STR, options.allow_plain_http_loopback ? "http,https" : "https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(left, 1)));
    set(CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    set(CURLOPT_HTTPHEADER, curl_headers);
    set(CURLOPT_WRITEFUNCTION, &Impl::on_body);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HEADERFUNCTION, &Impl::on_header);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_body_bytes));
    set(CURLOPT_BUFFERSIZE, 64L * 1024);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (ca_blob) {
      // curl copies the bytes, so the local struct may go out of scope.
      curl_blob blob{ca_blob->data(), ca_blob->size(), CURL_BLOB_COPY};
      set(CURLOPT_CAINFO_BLOB, &blob);
    }
    // HEAD needs CURLOPT_NOBODY: sent as a custom method, curl would wait for a body that never
    // comes.
    if (method == "GET") {
      set(CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
      set(CURLOPT_NOBODY, 1L);
    } else {
      if (method == "POST") {
        set(CURLOPT_POST, 1L);
      } else {
        set(CURLOPT_CUSTOMREQUEST, method.c_str());
      }
      // A POST sets its fields even when empty; otherwise curl would ask its read callback for the
      // data.
      if (method == "POST" || !body.empty()) {
        set(CURLOPT_POSTFIELDS, body.c_str());
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      }
    }
    if (!ok || curl_multi_add_handle(multi, easy) != CURLM_OK) return false;
    in_flight = true;
    return true;
  }

  // Reports the outcome once the state is cleared, so the callback finds the client idle and may
  // call request(). Status, headers and body are filled in only on success.
  void finish(HttpResult result, int raw_code, long status) {
    in_flight = false;
    HttpResponse response;
    response.result = result;
    response.raw_code = raw_code;
    if (result == HttpResult::Success) {
      response.status = status;
      response.headers = std::move(received_headers);
      response.body = std::move(received_body);
    }
    received_headers = {};
    received_body = {};
    body = {};
    // Last use of `this`: the callback may start the next request or even
    // destroy this client.
    std::function<void(const HttpResponse&)> callback;
    try {
      callback = on_completed;  // a copy: the callback may replace itself
    } catch (...) {
      return;
    }
    if (callback) callback(response);
  }

  // A 3xx with a Location: goes on to it when every rule allows, else ends.
  void follow_redirect(const char* location) {
    // With max_redirects 3, three redirects are followed and the fourth ends the request.
    if (redirects_followed >= options.max_redirects) {
      finish(HttpResult::RedirectLimitReached, CURLE_TOO_MANY_REDIRECTS, 0);
      return;
    }
    std::optional<net::UrlOrigin> target = net::url_origin(location);
    // Plain http is refused here even to loopback; the option for it covers only the caller's own
    // URL.
    if (!target || target->scheme != "https") {
      finish(HttpResult::RequestFailed, CURLE_UNSUPPORTED_PROTOCOL, 0);
      return;
    }
    if (Clock::now() >= deadline) {
      finish(HttpResult::Timeout, CURLE_OPERATION_TIMEDOUT, 0);
      return;
    }
    // Read before start_hop() resets the handle.
    const long status = last_status();
    ++redirects_followed;
    url = location;
    // Browsers' rules: 303 always turns into GET, 301/302 turn a POST into GET.
    if ((status == 303 && method != "HEAD") || ((status == 301 || status == 302) && method == "POST")) {
      method = "GET";
      // The body goes together with the headers that describe it. 307 and 308 keep both, and the
      // method.
      body.clear();
      std::erase_if(header_lines, [](const std::string& line) {
        return header_named(line, "content-type") || header_named(line, "content-length");
      });
    }
    if (!build_header_list(net::same_origin(*target, first_origin)) || !start_hop()) {
      finish(HttpResult::RequestFailed, CURLE_FAILED_INIT, 0);
    }
  }

  long last_status() {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return status;
  }

  void on_transfer_done(CURLcode code) {
    // An easy handle still attached to the multi handle could not be added again for the next hop.
    curl_multi_remove_handle(multi, easy);
    in_flight = false;
    if (code == CURLE_OK) {
      const long status = last_status();
      char* location = nullptr;
      curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
      // A redirect status without a Location is delivered like any other answer. Success means
      // only that an answer arrived, so a 404 is one too.
      if (is_redirect_status(status) && location != nullptr) {
        // curl's string belongs to the easy handle, which the next hop resets, hence the copy.
        std::string next;
        try {
          next = location;
        } catch (...) {
          finish(HttpResult::RequestFailed, CURLE_OUT_OF_MEMORY, 0);
          return;
        }
        follow_redirect(next.c_str());
        return;
      }
      finish(HttpResult::Success, CURLE_OK, status);
    } else if (code == CURLE_WRITE_ERROR && body_limit_hit) {
      finish(HttpResult::BodySizeLimitExceeded, CURLE_FILESIZE_EXCEEDED, 0);
    } else {
      finish(http_result_from_curl_code(code), code, 0);
    }
  }

  void poll() {
    if (!in_flight) return;
    // Most frames nothing has arrived and no curl timer is due: a zero-wait
    // readiness check is a third of the cost of a full perform.
    long due_ms = -1;
    int ready = 0;
    // 0 means a timer is due now and -1 that none is set. If either call fails, the full perform
    // below runs.
    if (curl_multi_timeout(multi, &due_ms) == CURLM_OK && due_ms != 0 &&
        curl_multi_wait(multi, nullptr, 0, 0, &ready) == CURLM_OK && ready == 0) {
      return;
    }
    int running = 0;
    // on_body and on_header run inside this call; the end of the transfer is read from the message
    // queue afterwards.
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
        on_transfer_done(message->data.result);
        return;  // the callback may have replaced or destroyed this client
      }
    }
  }

  // Checks everything before storing the request, so a refused one changes nothing in it. Returns
  // 0 once the first hop is with curl, and its outcome then comes through the callback; any other
  // value means no callback follows.
  int start(const std::string& new_url, const std::vector<std::string>& lines, const std::string& new_method,
            const std::string& new_body) {
    if (in_flight) return StartBusy;
    if (multi == nullptr || easy == nullptr) return StartCurlFailed;
    std::optional<net::UrlOrigin> origin = net::url_origin(new_url);
    if (!origin) return StartBadUrl;
    const bool plain_allowed =
        options.allow_plain_http_loopback && origin->scheme == "http" && net::is_loopback_host(origin->host);
    if (origin->scheme != "https" && !plain_allowed) return StartNotHttps;
    if (!valid_method(new_method)) return StartBadMethod;
    if (!std::all_of(lines.begin(), lines.end(), valid_header_line)) return StartBadHeader;
    // After a failure the blob stays empty, so the next request tries the files again.
    if (!options.extra_ca_file.empty() && !ca_blob) {
      ca_blob = net::ca_bundle_with_extra(options.system_ca_bundle, options.extra_ca_file);
      if (!ca_blob) return StartCaFileUnreadable;
    }
    url = new_url;
    method = new_method;
    body = new_body;
    header_lines = lines;
    first_origin = *origin;
    redirects_followed = 0;
    // A zero or negative timeout becomes one millisecond.
    deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(std::max(options.timeout_seconds, 0.001)));
    if (!build_header_list(true) || !start_hop()) {
      body = {};
      return StartCurlFailed;
    }
    return 0;
  }
};

HttpClient::HttpClient(HttpClientOptions options) {
  try {
    impl_ = std::make_unique<Impl>(std::move(options));
    live_clients().push_back(impl_.get());
  } catch (...) {
    impl_.reset();  // request() then reports StartCurlFailed
  }
}

HttpClient::~HttpClient() {
  if (!impl_) return;
  // Has to happen before impl_ is destroyed, or poll_all would reach a dead pointer.
  std::erase(live_clients(), impl_.get());
}

int HttpClient::request(const std::string& url, const std::vector<std::string>& header_lines,
                        const std::string& method, const std::string& body) {
  if (!impl_) return StartCurlFailed;
  try {
    return impl_->start(url, header_lines, method, body);
  } catch (...) {
    impl_->body = {};
    return StartCurlFailed;
  }
}

bool HttpClient::busy() const { return impl_ && impl_->in_flight; }

void HttpClient::set_on_completed(std::function<void(const HttpResponse&)> callback) {
  // finish() reads the callback at the end, so a new one also receives the request already in
  // flight.
  if (impl_) impl_->on_completed = std::move(callback);
}

void HttpClient::poll() {
  if (impl_) impl_->poll();
}

void HttpClient::poll_all() {
  // By index: a completion may create or destroy clients while we walk.
  std::vector<Impl*>& clients = live_clients();
  // The size is read anew each round, so clients added by a callback are polled too. When one is
  // removed, later ones move down a place and one may wait for the next call.
  for (std::size_t i = 0; i < clients.size(); ++i) clients[i]->poll();
}

void HttpClient::set_timeout_seconds(double seconds) {
  // Takes effect with the next request; the deadline of a running one is already fixed.
  if (impl_) impl_->options.timeout_seconds = seconds;
}

}  // namespace engine
