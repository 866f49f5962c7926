#pragma once
// Small text helpers of the service client: trimming, the local time stamp
// the account file and the cloud save carry, and the platform's name.
#include <string>

namespace wl {

// Removes white space (blanks, tabs, line breaks) from both ends.
std::string trim(const std::string& text);
// Local date and time as YYYY-MM-DDTHH:MM:SS.
std::string local_timestamp();
// The operating system's name, sent as "device_name".
std::string os_name();
// Replaces every occurrence of `secret` in `text` by a mask.
void mask_all(std::string& text, const std::string& secret);

}  // namespace wl
