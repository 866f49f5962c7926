/*
 * Joins the system's CA certificates and an extra CA file into one text, asking libcurl for its
 * default bundle path when the caller names none. The extra file is read first, because without it
 * there is no result.
 */
#include "engine/net/ca_bundle.h"

#include <curl/curl.h>

#include <fstream>
#include <iterator>

namespace engine::net {
namespace {

std::optional<std::string> read_text_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

std::string curl_default_ca_file() {
  std::string path;
  if (CURL* easy = curl_easy_init()) {
    char* value = nullptr;
    // The string belongs to the handle, so it is copied before the cleanup.
    if (curl_easy_getinfo(easy, CURLINFO_CAINFO, &value) == CURLE_OK && value != nullptr) path = value;
    curl_easy_cleanup(easy);
  }
  return path.empty() ? "/etc/ssl/certs/ca-certificates.crt" : path;
}

}  // namespace

std::optional<std::string> ca_bundle_with_extra(const std::string& system_bundle, const std::string& extra_file) {
  try {
    std::optional<std::string> extra = read_text_file(extra_file);
    if (!extra || extra->empty()) return std::nullopt;
    std::string bundle = read_text_file(system_bundle.empty() ? curl_default_ca_file() : system_bundle).value_or("");
    // Keeps the last line of a bundle without a final line break from running into the extra
    // file's first line.
    bundle += '\n';
    bundle += *extra;
    return bundle;
  } catch (...) {  // allocation failure
    return std::nullopt;
  }
}

}  // namespace engine::net
