/*
 * Performs one blocking HTTP request per call with libcurl and gathers status, headers and body
 * into an HttpAnswer. get and post_json only prepare headers and body and hand over to send, which
 * uses a fresh curl handle, so no connection or cookie carries over between calls. An HTTP error
 * status is an ordinary answer; a failed transfer leaves status at 0 and fills curl_error.
 */
#include "https_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace wendlass_test {
namespace {

// libcurl may deliver a body in several pieces, hence the append. Returning anything but the
// number of bytes received would abort the transfer.
std::size_t collect_body(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// Called once per header line. "Content-Type: text/html\r\n" is stored as "content-type" with
// "text/html"; the status line and the closing blank line have no colon and are passed over. A
// repeated header keeps its last value.
std::size_t collect_header(char* data, std::size_t size, std::size_t count, void* target) {
  const std::string line(data, size * count);
  const std::size_t colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ')) value.erase(value.begin());
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
    (*static_cast<std::map<std::string, std::string>*>(target))[name] = value;
  }
  return size * count;
}

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~CurlGlobal() { curl_global_cleanup(); }
};

} // namespace

// The false turns off parse exceptions, so a body that is not JSON gives a discarded value for the
// test to check.
nlohmann::json HttpAnswer::json() const { return nlohmann::json::parse(body, nullptr, false); }

// The static local runs libcurl's global setup once, with the first client, and its cleanup at
// program exit.
HttpsClient::HttpsClient(std::string ca_file) : ca_file_(std::move(ca_file)) { static CurlGlobal global; }

HttpAnswer HttpsClient::send(const std::string& method, const std::string& url, const std::string& body,
                             const std::vector<std::string>& headers) const {
  HttpAnswer answer;
  CURL* curl = curl_easy_init();
  curl_slist* header_list = nullptr;
  for (const std::string& header : headers) header_list = curl_slist_append(header_list, header.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // This changes just the method word. HEAD also needs NOBODY, or libcurl would wait for a body
  // that never comes.
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  if (method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  // POST and PUT set the body even when it is empty, so a length of 0 is sent. The explicit size
  // lets a body contain zero bytes, and libcurl does not copy the data, so body must live until
  // the transfer is done.
  if (!body.empty() || method == "POST" || method == "PUT") {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, header_list);
  if (!ca_file_.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file_.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  // Keeps libcurl from using signals for timeouts, which do not mix with a process running several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collect_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.headers);
  const CURLcode code = curl_easy_perform(curl);
  if (code == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.content_type = answer.headers["content-type"];
  } else {
    answer.curl_error = curl_easy_strerror(code);
  }
  // The transfer reads this list, so it can be freed only after curl_easy_perform.
  curl_slist_free_all(header_list);
  curl_easy_cleanup(curl);
  return answer;
}

HttpAnswer HttpsClient::get(const std::string& url, const std::string& token) const {
  std::vector<std::string> headers = {"Accept: application/json", "User-Agent: WendlassTarrow/spindrel"};
  if (!token.empty()) headers.push_back("Authorization: Bearer " + token);
  return send("GET", url, {}, headers);
}

// dump throws on text that is not valid UTF-8, so such bodies have to go through send.
HttpAnswer HttpsClient::post_json(const std::string& url, const nlohmann::json& body, const std::string& token) const {
  std::vector<std::string> headers = {"Accept: application/json", "User-Agent: WendlassTarrow/spindrel",
                                      "Content-Type: application/json"};
  if (!token.empty()) headers.push_back("Authorization: Bearer " + token);
  return send("POST", url, body.dump(), headers);
}

// Works byte by byte: "/" is 0x2F, whose halves 2 and 15 give "%2F". The unsigned type keeps bytes
// above 127 from becoming negative indexes into kHex.
std::string percent_encode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

} // namespace wendlass_test
