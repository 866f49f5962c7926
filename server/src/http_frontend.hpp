// The HTTPS (or, when asked, plain HTTP) side: cpp-httplib serving the API
// under /wendlass/api/v1 in both addressing forms, the clean path and
// index.php?route=<encoded path>&<query>, with JSON error answers and the access log.
#pragma once

#include "access_log.hpp"
#include "api.hpp"
#include "settings.hpp"

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace wendlass {

inline constexpr const char* kApiPrefix = "/wendlass/api/v1";

class HttpFrontend {
public:
  HttpFrontend(const Settings& settings, Api& api, AccessLog& log);
  ~HttpFrontend();
  HttpFrontend(const HttpFrontend&) = delete;
  HttpFrontend& operator=(const HttpFrontend&) = delete;

  // Binds and starts accepting on a thread of its own; empty on success.
  std::string start();
  int port() const { return port_; }
  void stop();

private:
  void install_routes();

  const Settings& settings_;
  Api& api_;
  AccessLog& log_;
  std::unique_ptr<httplib::Server> server_;
  std::thread accept_thread_;
  int port_ = 0;
};

} // namespace wendlass
