// One line per request: time, client, method, route, status, duration.
// Never a token, a password, a query value or a body.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace wendlass {

class AccessLog {
public:
  // "-" writes to standard error, "off" writes nothing, anything else is a file appended to.
  explicit AccessLog(const std::string& target);
  ~AccessLog();
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  bool usable() const { return enabled_ == (out_ != nullptr); }

  void record(std::string_view client, std::string_view method, std::string_view route, int status,
              double milliseconds);

private:
  bool enabled_ = false;
  bool owns_file_ = false;
  std::FILE* out_ = nullptr;
  std::mutex mutex_;
};

// Printable ASCII only and at most 200 characters, so a client cannot forge log lines.
std::string log_safe(std::string_view text);

} // namespace wendlass
