/*
 * Writes one line per request to a stream chosen once in the constructor: stderr, a file opened
 * for appending, or none. record() builds the time stamp and filters the three text fields before
 * it takes the mutex, so threads wait only for the write and the flush.
 */
#include "access_log.hpp"

#include <chrono>
#include <ctime>

namespace wendlass {

AccessLog::AccessLog(const std::string& target) {
  if (target == "off") return;
  enabled_ = true;
  if (target == "-") {
    out_ = stderr;
    return;
  }
  // A failed open leaves out_ null while enabled_ is true, so usable() turns false and record()
  // writes nothing.
  out_ = std::fopen(target.c_str(), "a");
  owns_file_ = out_ != nullptr;
}

AccessLog::~AccessLog() {
  if (owns_file_) std::fclose(out_);
}

std::string log_safe(std::string_view text) {
  std::string safe;
  const std::size_t length = text.size() < 200 ? text.size() : 200;
  safe.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    const char c = text[i];
    // Spaces are replaced too, because they separate the fields of a line: "a b" becomes "a?b".
    safe += (c > 0x20 && c < 0x7f) ? c : '?';
  }
  return safe;
}

void AccessLog::record(std::string_view client, std::string_view method, std::string_view route, int status,
                       double milliseconds) {
  if (!out_) return;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
  const std::string line_client = log_safe(client);
  const std::string line_method = log_safe(method);
  const std::string line_route = log_safe(route);
  std::lock_guard lock(mutex_);
  std::fprintf(out_, "%s %s %s %s %d %.2fms\n", stamp, line_client.c_str(), line_method.c_str(), line_route.c_str(),
               status, milliseconds);
  std::fflush(out_);
}

} // namespace wendlass
