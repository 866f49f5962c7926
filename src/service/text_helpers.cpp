/*
 * Plain string, clock and platform helpers that keep no state between calls.
 */
#include "src/service/text_helpers.h"

#include <ctime>

namespace wl {

std::string trim(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::string local_timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

std::string os_name() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__linux__)
  return "Linux";
#elif defined(__APPLE__)
  return "macOS";
#elif defined(_WIN32)
  return "Windows";
#else
  return "Unknown";
#endif
}

// An empty secret has to return early: an empty string is found at every position, so the loop
// would insert masks without end.
void mask_all(std::string& text, const std::string& secret) {
  if (secret.empty()) return;
  static const std::string kMask = "[token hidden]";
  std::size_t at = 0;
  while ((at = text.find(secret, at)) != std::string::npos) {
    text.replace(at, secret.size(), kMask);
    // Continues behind the inserted mask; otherwise a secret such as "token", which occurs in the
    // mask itself, would be found again forever.
    at += kMask.size();
  }
}

}  // namespace wl
