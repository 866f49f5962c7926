/*
 * Puts the API on the network through cpp-httplib. start() builds a plain or TLS server, installs
 * the routes, binds and runs the accept loop on its own thread. For each request the pre-routing
 * hook starts a thread-local trace, the shared handler turns the request into an ApiRequest,
 * passes it to Api and writes the result as JSON or as a pack archive, and the logger closes the
 * trace. This relies on one thread carrying a request through all these hooks.
 */
#include "http_frontend.hpp"

#include "validation.hpp"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <fstream>

namespace wendlass {
namespace {

// cpp-httplib listens with a backlog of 5; a burst of new connections would
// then wait for SYN retries. The socket is re-listened with the system maximum.
template <class Base>
class WideBacklogServer : public Base {
public:
  using Base::Base;
  // Calling listen() again on a listening socket only changes its backlog, so this has to come
  // after the bind. The socket is a protected member of the library's server, hence the derived
  // class.
  void widen_backlog() { ::listen(this->svr_sock_, SOMAXCONN); }
};

using PlainServer = WideBacklogServer<httplib::Server>;
using TlsServer = WideBacklogServer<httplib::SSLServer>;

// What the access log line of the request on this thread says.
struct RequestTrace {
  std::chrono::steady_clock::time_point started;
  std::string route;
  // False when the logger is reached without the pre-routing hook having run; there is then no
  // start time to measure from.
  bool active = false;
};
thread_local RequestTrace t_trace;

// The header is read only when the settings say a proxy is in front, since any client can send
// one. With "a, b" the result is "b"; an empty last entry falls back to the peer address of the
// connection.
std::string client_address(const httplib::Request& req, bool trust_forwarded_for) {
  if (trust_forwarded_for) {
    const std::string forwarded = req.get_header_value("X-Forwarded-For");
    if (!forwarded.empty()) {
      // The proxy appends the address it saw; that last entry is the one it vouches for.
      const std::size_t comma = forwarded.rfind(',');
      const std::string last = trim(comma == std::string::npos ? forwarded : forwarded.substr(comma + 1));
      if (!last.empty()) return last;
    }
  }
  return req.remote_addr;
}

ApiRequest to_api_request(const httplib::Request& req, bool trust_forwarded_for) {
  ApiRequest request;
  request.method = req.method == "HEAD" ? "GET" : req.method;
  // emplace leaves an existing key alone.
  for (const auto& [key, value] : req.params) request.query.emplace(key, value);  // first value wins
  const std::string index_path = std::string(kApiPrefix) + "/index.php";
  if (req.path == index_path) {
    // In this form "index.php?route=%2Fsave&app=x" gives the route "/save" and a query holding
    // just app. The route is removed so that handlers see the same query in both forms.
    request.route = request.param("route");
    request.query.erase("route");
    // "save" becomes "/save", and a missing route becomes "/".
    if (request.route.empty() || request.route.front() != '/') request.route.insert(0, "/");
  } else {
    // Only paths under the prefix are registered for the handler, so the cut stays in range:
    // "/wendlass/api/v1/save" leaves "/save".
    request.route = req.path.substr(std::string(kApiPrefix).size());
  }
  request.authorization = req.get_header_value("Authorization");
  request.client_address = client_address(req, trust_forwarded_for);
  request.body = req.body;
  return request;
}

void write_json(httplib::Response& res, int status, const nlohmann::json& body) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  // With the default error handling dump() throws on text that is not valid UTF-8; replace puts a
  // substitute character there, so an answer can still be sent.
  res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

void write_archive(httplib::Response& res, const PackArchive& archive, const std::string& name) {
  // The content provider is kept in a std::function, which must be copyable, and a stream is not.
  // The shared pointer also keeps the file open until the last copy of the provider is gone.
  auto file = std::make_shared<std::ifstream>(archive.path, std::ios::binary);
  if (!*file) {
    write_json(res, 503, api_error(503, "This pack cannot be read right now.").body);
    return;
  }
  res.status = 200;
  res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
  res.set_content_provider(
      static_cast<std::size_t>(archive.size), "application/zip",
      [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        char buffer[64 * 1024];
        // The library calls this repeatedly with the offset it wants next. Seeking each time also
        // serves range requests, which do not start at 0.
        file->seekg(static_cast<std::streamoff>(offset));
        // One call sends at most 64 KiB: a pack of 150000 bytes goes out as 65536, 65536 and
        // 18928.
        const std::size_t want = length < sizeof buffer ? length : sizeof buffer;
        file->read(buffer, static_cast<std::streamsize>(want));
        const std::streamsize got = file->gcount();
        // Nothing read means the file ends before the announced size; false breaks off the
        // transfer, as the length has already been promised.
        if (got <= 0) return false;
        return sink.write(buffer, static_cast<std::size_t>(got));
      });
}

const char* error_text(int status) {
  switch (status) {
  case 400: return "Bad request.";
  case 404: return "Not found.";
  case 405: return "Method not allowed.";
  case 413: return "The request is too large.";
  case 414: return "The address is too long.";
  case 416: return "Range not satisfiable.";
  case 503: return "The service is busy. Please try again in a moment.";
  default: return status >= 500 ? "Server error." : "Request refused.";
  }
}

} // namespace

HttpFrontend::HttpFrontend(const Settings& settings, Api& api, AccessLog& log)
    : settings_(settings), api_(api), log_(log) {}

HttpFrontend::~HttpFrontend() { stop(); }

void HttpFrontend::install_routes() {
  httplib::Server& server = *server_;
  const httplib::Server::Handler handler = [this](const httplib::Request& req, httplib::Response& res) {
    try {
      const ApiRequest request = to_api_request(req, settings_.trust_forwarded_for);
      t_trace.route = request.route;
      const ApiResponse response = api_.handle(request);
      for (const auto& [key, value] : response.headers) res.set_header(key, value);
      if (response.archive) write_archive(res, *response.archive, response.archive_name);
      else write_json(res, response.status, response.body);
    } catch (...) {
      write_json(res, 500, api_error(500, "Server error.").body);
    }
  };
  // Literal patterns only: std::regex recurses per character, and a pattern
  // such as ".*" would let a long path exhaust the stack.
  const std::vector<std::string> paths = {"/health",      "/auth/login", "/auth/register", "/auth/logout",
                                          "/me/library",  "/packs",      "/download/pack", "/save",
                                          "/index\\.php"};
  for (const std::string& path : paths) {
    const std::string pattern = std::string(kApiPrefix) + path;
    // Each method is registered on each path, so a wrong method reaches Api instead of ending in
    // the library's own not-found answer. HEAD requests are served through the Get entries.
    server.Get(pattern, handler);
    server.Post(pattern, handler);
    server.Put(pattern, handler);
    server.Patch(pattern, handler);
    server.Delete(pattern, handler);
    server.Options(pattern, handler);
  }

  server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
    // The raw path stands in as the route until the handler puts the resolved one in its place.
    // Unhandled lets normal routing go on.
    t_trace = {std::chrono::steady_clock::now(), req.path, true};
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Answers the library makes itself (unknown path, too large, malformed) become JSON too.
  const httplib::Server::HandlerWithResponse json_errors = [](const httplib::Request&, httplib::Response& res) {
    // The library calls this for error statuses set by the handler too. Those already have a body,
    // which must stay, or the player would lose the specific message.
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    write_json(res, res.status, api_error(res.status, error_text(res.status)).body);
    return httplib::Server::HandlerResponse::Handled;
  };
  server.set_error_handler(json_errors);
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    write_json(res, 500, api_error(500, "Server error.").body);
  });
  server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    double milliseconds = 0;
    std::string route = req.path;
    if (t_trace.active) {
      milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t_trace.started).count();
      route = t_trace.route;
    }
    // The thread goes on to serve other requests, which must not inherit this start time or route.
    t_trace.active = false;
    log_.record(client_address(req, settings_.trust_forwarded_for), req.method, route, res.status, milliseconds);
  });
}

std::string HttpFrontend::start() {
  if (settings_.insecure_http) {
    server_ = std::make_unique<PlainServer>();
  } else {
    if (settings_.tls_cert.empty() || settings_.tls_key.empty()) {
      return "a TLS certificate and key are needed (--tls-cert, --tls-key), or --insecure-http";
    }
    auto tls = std::make_unique<TlsServer>(settings_.tls_cert.c_str(), settings_.tls_key.c_str());
    if (!tls->is_valid()) return "cannot use the TLS certificate or key";
    server_ = std::move(tls);
  }
  const int threads = settings_.threads;
  // The library takes ownership of the returned pool. The thread count is captured by value
  // because the function outlives this call.
  server_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  server_->set_payload_max_length(settings_.max_body_bytes);
  server_->set_keep_alive_max_count(1000);
  server_->set_keep_alive_timeout(10);
  server_->set_tcp_nodelay(true);
  install_routes();

  // Port 0 lets the system pick a free port, which port() then reports.
  if (settings_.listen_port == 0) {
    port_ = server_->bind_to_any_port(settings_.listen_host);
    if (port_ <= 0) return "cannot listen on " + settings_.listen_host + ":0";
  } else {
    if (!server_->bind_to_port(settings_.listen_host, settings_.listen_port)) {
      return "cannot listen on " + settings_.listen_host + ":" + std::to_string(settings_.listen_port);
    }
    port_ = settings_.listen_port;
  }
  // The casts must match the type built above for the same setting, since server_ only knows the
  // base class.
  if (settings_.insecure_http) static_cast<PlainServer&>(*server_).widen_backlog();
  else static_cast<TlsServer&>(*server_).widen_backlog();
  accept_thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Connections are already queued by the kernel, but a stop() before the
  // accept loop runs would be lost; so start() returns once it runs.
  for (int waited = 0; !server_->is_running() && waited < 5000; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return server_->is_running() ? std::string() : "the accept loop did not start";
}

// Stopping the server makes the accept loop return, and only then can the join finish. The
// destructor calls this again after an explicit stop; the thread is no longer joinable then.
void HttpFrontend::stop() {
  if (server_) server_->stop();
  if (accept_thread_.joinable()) accept_thread_.join();
}

} // namespace wendlass
