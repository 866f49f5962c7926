/*
 * Runs a scripted HTTP server on its own threads and makes the self-signed certificates it
 * presents. The constructor prepares TLS and the listening socket, then starts an acceptor thread,
 * which gives each connection a thread of its own. That thread does the handshake, parses one
 * request, records it, picks an answer, waits out its delay and writes it. All threads share one
 * State, whose mutex lets a test add answers and read the recorded requests while the server runs.
 * The destructor stops the acceptor before it joins the connection threads.
 */
#include "tests/support/scripted_https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace test_support {
namespace {

bool iequals(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A closed peer must give EPIPE on our writes, not end the test process.
void block_sigpipe_on_this_thread() {
  // The mask belongs to the calling thread, so each server thread sets it before touching a
  // socket. Plain sends also pass MSG_NOSIGNAL, but OpenSSL writes to the socket itself and
  // depends on this mask.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

std::string bio_to_string(BIO* bio) {
  char* data = nullptr;
  long len = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<std::size_t>(len));
}

bool add_extension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // Issuer and subject are the same certificate because it signs itself; the key identifier
  // extensions are computed from these two.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext == nullptr) return false;
  // X509_add_ext stores a copy, so the extension is freed whether or not adding it worked.
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

// Folder holding the generated PEM files; removed when the process ends.
struct CertificateFolder {
  std::filesystem::path path;
  CertificateFolder() {
    char pattern[] = "/tmp/spindrel-test-certs-XXXXXX";
    // On failure the path stays empty, which the destructor and make_test_certificate both check
    // before using it.
    if (mkdtemp(pattern) != nullptr) path = pattern;
  }
  ~CertificateFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

CertificateFolder& certificate_folder() {
  static CertificateFolder folder;
  return folder;
}

bool write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

const char* reason_phrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// One accepted connection, plain or TLS.
class Connection {
 public:
  Connection(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
  ~Connection() {
    // The TLS close notice tells the client that the stream ended on purpose; a plain connection
    // gets a half-close instead. SSL_set_fd leaves the descriptor with the caller, so SSL_free
    // does not close it and the close below is needed in both modes.
    if (ssl_ != nullptr) {
      SSL_shutdown(ssl_);
      SSL_free(ssl_);
    } else {
      shutdown(fd_, SHUT_WR);
    }
    close(fd_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // End of stream, an error and a receive timeout all come back as -1, so callers have a single
  // case for "no more data".
  long read_some(char* buffer, std::size_t size) {
    if (ssl_ != nullptr) {
      int n = SSL_read(ssl_, buffer, static_cast<int>(size));
      return n > 0 ? n : -1;
    }
    ssize_t n = recv(fd_, buffer, size, 0);
    return n > 0 ? static_cast<long>(n) : -1;
  }

  // One call may take only part of the data, so the loop goes on from the first unsent byte. False
  // means that the peer is gone or the send timed out.
  bool write_all(const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
      long n;
      if (ssl_ != nullptr) {
        n = SSL_write(ssl_, data.data() + done, static_cast<int>(data.size() - done));
      } else {
        n = send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
      }
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  int fd_;
  SSL* ssl_;
};

}  // namespace

// Fills in and signs the certificate first, then exports it to memory and to files. A failure
// before the export leaves all four strings empty; a failure to write the files leaves only the
// two file names empty.
TestCertificate make_test_certificate(const std::string& common_name) {
  TestCertificate out;
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  bool ok = key != nullptr && cert != nullptr;
  if (ok) {
    unsigned char serial_bytes[8];
    RAND_bytes(serial_bytes, sizeof serial_bytes);
    // Clearing the top bit keeps the serial within 63 bits.
    serial_bytes[0] &= 0x7f;
    BIGNUM* serial = BN_bin2bn(serial_bytes, sizeof serial_bytes, nullptr);
    BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert));
    BN_free(serial);
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert, 2);
    // Starting an hour in the past tolerates a clock that is slightly behind; the end lies two
    // days ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 2 * 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    // The order matters. The subject key identifier hashes the public key set above, the authority
    // key identifier copies that identifier from this same certificate, and the signature comes
    // last because it covers everything before it.
    ok = add_extension(cert, NID_basic_constraints, "critical,CA:TRUE") &&
         add_extension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign") &&
         add_extension(cert, NID_subject_key_identifier, "hash") &&
         add_extension(cert, NID_authority_key_identifier, "keyid:always") &&
         add_extension(cert, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1") &&
         X509_sign(cert, key, EVP_sha256()) > 0;
  }
  if (ok) {
    BIO* cert_bio = BIO_new(BIO_s_mem());
    BIO* key_bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(cert_bio, cert);
    PEM_write_bio_PrivateKey(key_bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    out.cert_pem = bio_to_string(cert_bio);
    out.key_pem = bio_to_string(key_bio);
    BIO_free(cert_bio);
    BIO_free(key_bio);
    const std::filesystem::path& folder = certificate_folder().path;
    // The counter keeps names apart within the process: the first identity is id0-cert.pem and
    // id0-key.pem, the next one id1. It is atomic, so certificates may be made on several threads.
    static std::atomic<int> counter{0};
    std::string stem = "id" + std::to_string(counter++);
    std::filesystem::path cert_path = folder / (stem + "-cert.pem");
    std::filesystem::path key_path = folder / (stem + "-key.pem");
    if (!folder.empty() && write_file(cert_path, out.cert_pem) && write_file(key_path, out.key_pem)) {
      out.cert_file = cert_path.string();
      out.key_file = key_path.string();
    }
  }
  X509_free(cert);
  EVP_PKEY_free(key);
  return out;
}

const TestCertificate& default_test_certificate() {
  static const TestCertificate certificate = make_test_certificate("localhost");
  return certificate;
}

ScriptedAnswer redirect_to(const std::string& location, int status) {
  ScriptedAnswer answer;
  answer.status = status;
  answer.headers.emplace_back("Location", location);
  return answer;
}

std::string ReceivedRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (iequals(key, name)) return value;
  }
  return {};
}

bool ReceivedRequest::has_header(const std::string& name) const {
  return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return iequals(h.first, name); });
}

// Shared by the server object and the acceptor thread. The mutex guards answers, fallback,
// received and connections. The other fields except the atomic stopping flag are set before the
// acceptor starts, so the server threads read them without the lock.
struct ScriptedHttpsServer::State {
  Options options;
  SSL_CTX* ssl_ctx = nullptr;
  int listen_fd = -1;
  int wake_pipe[2] = {-1, -1};
  int port = 0;
  std::string ca_file;
  std::atomic<bool> stopping{false};

  mutable std::mutex mutex;
  std::map<std::string, ScriptedAnswer> answers;
  std::function<ScriptedAnswer(const ReceivedRequest&)> fallback;
  std::vector<ReceivedRequest> received;
  std::vector<std::thread> connections;
  std::thread acceptor;

  ~State() {
    if (ssl_ctx != nullptr) SSL_CTX_free(ssl_ctx);
    if (listen_fd >= 0) close(listen_fd);
    for (int fd : wake_pipe) {
      if (fd >= 0) close(fd);
    }
  }

  // With answers for "/items?page=2" and "/items", a request for page 2 gets the first and one for
  // page 3 gets the second, because the whole target is tried before the path.
  ScriptedAnswer answer_for(const ReceivedRequest& request) {
    std::function<ScriptedAnswer(const ReceivedRequest&)> handler;
    {
      std::lock_guard lock(mutex);
      // Recording comes before the choice, so requests that end in a 404 or in an abrupt close are
      // counted too.
      received.push_back(request);
      if (auto it = answers.find(request.target); it != answers.end()) return it->second;
      if (auto it = answers.find(request.path); it != answers.end()) return it->second;
      handler = fallback;
    }
    // Outside the lock, so that a handler may look at what was received.
    if (handler) return handler(request);
    ScriptedAnswer not_found;
    not_found.status = 404;
    not_found.body = "no scripted answer";
    return not_found;
  }

  // Sleeps in short steps so that stopping the server is not held up.
  void wait(std::chrono::milliseconds delay) {
    auto until = std::chrono::steady_clock::now() + delay;
    while (!stopping && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // Reads one request: head up to the blank line, then as many body bytes as announced. False
  // means that the connection ended early, timed out or sent something unusable, and serve then
  // closes it without an answer.
  static bool read_request(Connection& conn, ReceivedRequest& request) {
    std::string data;
    char buffer[16384];
    std::size_t header_end;
    // The search covers all the data again after each read, because the blank line may be split
    // between two reads.
    while ((header_end = data.find("\r\n\r\n")) == std::string::npos) {
      long n = conn.read_some(buffer, sizeof buffer);
      // A head that passes 1 MiB without a blank line is given up, which bounds the memory a
      // client can use here.
      if (n <= 0 || data.size() > (1u << 20)) return false;
      data.append(buffer, static_cast<std::size_t>(n));
    }
    std::string head = data.substr(0, header_end);
    // A read may run past the head, so these bytes are already the start of the body.
    std::string rest = data.substr(header_end + 4);
    std::size_t line_end = head.find("\r\n");
    std::string request_line = head.substr(0, line_end);
    // The target lies between the first and the last space: in "GET /a?b=1 HTTP/1.1" these are at
    // 3 and 10, which gives the six characters "/a?b=1". A line with fewer than two spaces is
    // rejected.
    std::size_t sp1 = request_line.find(' ');
    std::size_t sp2 = request_line.rfind(' ');
    if (sp1 == std::string::npos || sp2 == sp1) return false;
    request.method = request_line.substr(0, sp1);
    request.target = request_line.substr(sp1 + 1, sp2 - sp1 - 1);
    request.path = request.target.substr(0, request.target.find('?'));
    std::size_t pos = line_end == std::string::npos ? head.size() : line_end + 2;
    while (pos < head.size()) {
      std::size_t end = head.find("\r\n", pos);
      if (end == std::string::npos) end = head.size();
      std::string line = head.substr(pos, end - pos);
      std::size_t colon = line.find(':');
      if (colon != std::string::npos) {
        // Blanks after the colon are dropped, so "X-A:  1" is stored as "X-A" and "1". A line
        // without a colon is skipped, and a header with nothing after the colon gets an empty
        // value.
        std::size_t value_start = line.find_first_not_of(" \t", colon + 1);
        request.headers.emplace_back(line.substr(0, colon),
                                     value_start == std::string::npos ? "" : line.substr(value_start));
      }
      pos = end + 2;
    }
    std::string length_text = request.header("Content-Length");
    std::size_t length = length_text.empty() ? 0 : std::strtoull(length_text.c_str(), nullptr, 10);
    // A client that sent this header may hold its body back until it gets the interim answer, and
    // both sides would then wait for each other. It is not needed when the whole body has already
    // arrived.
    if (iequals(request.header("Expect"), "100-continue") && rest.size() < length) {
      if (!conn.write_all("HTTP/1.1 100 Continue\r\n\r\n")) return false;
    }
    while (rest.size() < length) {
      long n = conn.read_some(buffer, sizeof buffer);
      if (n <= 0) return false;
      rest.append(buffer, static_cast<std::size_t>(n));
    }
    request.body = rest.substr(0, length);
    return true;
  }

  static std::string render(const ScriptedAnswer& answer) {
    std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " " + reason_phrase(answer.status) + "\r\n";
    for (const auto& [name, value] : answer.headers) out += name + ": " + value + "\r\n";
    if (answer.chunked) {
      out += "Transfer-Encoding: chunked\r\n";
    } else {
      // With a body of 5 bytes and an announced length of 10, the client reads 5 bytes and then
      // meets the end of the connection.
      std::size_t length = answer.announced_length.value_or(answer.body.size());
      out += "Content-Length: " + std::to_string(length) + "\r\n";
    }
    out += "Connection: close\r\n\r\n";
    if (!answer.chunked) return out + answer.body;
    // Two chunks, so the client really has to join them.
    std::size_t half = answer.body.size() / 2;
    // "hello" is cut at 2 and goes out as chunks of 2 and 3 bytes. The first half of a one-byte
    // body is empty and must be skipped, since a chunk of size zero would end the body.
    for (const std::string& part : {answer.body.substr(0, half), answer.body.substr(half)}) {
      if (part.empty()) continue;
      char size[32];
      std::snprintf(size, sizeof size, "%zx\r\n", part.size());
      out += size + part + "\r\n";
    }
    return out + "0\r\n\r\n";
  }

  // Handles one connection from handshake to close and owns the descriptor. Until the Connection
  // exists, the failure path must release the descriptor and the TLS object itself; after that
  // each return does it through the destructor.
  void serve(int fd) {
    block_sigpipe_on_this_thread();
    // Each blocking read or write gives up after five seconds, so a silent client cannot keep the
    // server's destructor waiting in join forever.
    timeval limit{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    SSL* ssl = nullptr;
    if (ssl_ctx != nullptr) {
      ssl = SSL_new(ssl_ctx);
      SSL_set_fd(ssl, fd);
      if (SSL_accept(ssl) != 1) {
        // A client that does not trust us hangs up during the handshake.
        SSL_free(ssl);
        ERR_clear_error();
        close(fd);
        return;
      }
    }
    Connection conn(fd, ssl);
    ReceivedRequest request;
    if (!read_request(conn, request)) return;
    ScriptedAnswer answer = answer_for(request);
    wait(answer.delay);
    if (stopping || answer.close_without_answer) return;
    conn.write_all(render(answer));
  }

  void accept_loop() {
    block_sigpipe_on_this_thread();
    while (!stopping) {
      // The poll has no timeout, so an idle acceptor notices a stop only through the byte the
      // destructor writes to the pipe.
      pollfd fds[2] = {{listen_fd, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents != 0) break;
      int fd = accept(listen_fd, nullptr, nullptr);
      if (fd < 0) continue;
      // Threads are kept, even finished ones, until the destructor joins them; that join is also
      // what keeps the captured this valid.
      std::lock_guard lock(mutex);
      connections.emplace_back([this, fd] { serve(fd); });
    }
  }
};

ScriptedHttpsServer::ScriptedHttpsServer() : ScriptedHttpsServer(Options{}) {}

// Each early return leaves the port at 0 and no acceptor running, so started() reports false and
// the destructor still works on the half-built state.
ScriptedHttpsServer::ScriptedHttpsServer(Options options) : state_(std::make_shared<State>()) {
  State& s = *state_;
  s.options = options;
  if (options.mode == Mode::Https) {
    const TestCertificate& cert = options.certificate ? *options.certificate : default_test_certificate();
    s.ca_file = cert.cert_file;
    s.ssl_ctx = SSL_CTX_new(TLS_server_method());
    if (s.ssl_ctx == nullptr || SSL_CTX_use_certificate_file(s.ssl_ctx, cert.cert_file.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(s.ssl_ctx, cert.key_file.c_str(), SSL_FILETYPE_PEM) != 1) {
      return;
    }
  }
  if (pipe(s.wake_pipe) != 0) return;
  s.listen_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s.listen_fd < 0) return;
  int yes = 1;
  setsockopt(s.listen_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (bind(s.listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(s.listen_fd, 64) != 0 ||
      getsockname(s.listen_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    return;
  }
  // The port is set before the thread starts, and only after bind, listen and getsockname have all
  // worked.
  s.port = ntohs(addr.sin_port);
  s.acceptor = std::thread([state = state_] { state->accept_loop(); });
}

// The flag is set before the wake-up byte, so threads in a delay leave it soon. Joining the
// acceptor first guarantees that no connection is added after the list is taken.
ScriptedHttpsServer::~ScriptedHttpsServer() {
  State& s = *state_;
  s.stopping = true;
  if (s.wake_pipe[1] >= 0) {
    char byte = 0;
    [[maybe_unused]] ssize_t n = write(s.wake_pipe[1], &byte, 1);
  }
  if (s.acceptor.joinable()) s.acceptor.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(s.mutex);
    connections.swap(s.connections);
  }
  // Joined without the lock, because a connection thread may still need it in answer_for and would
  // otherwise never finish.
  for (std::thread& t : connections) t.join();
}

bool ScriptedHttpsServer::started() const { return state_->port != 0; }
int ScriptedHttpsServer::port() const { return state_->port; }

std::string ScriptedHttpsServer::base_url(const std::string& host) const {
  const char* scheme = state_->options.mode == Mode::Https ? "https://" : "http://";
  return scheme + host + ":" + std::to_string(state_->port);
}

std::string ScriptedHttpsServer::ca_file() const { return state_->ca_file; }

void ScriptedHttpsServer::answer(const std::string& match, ScriptedAnswer answer) {
  std::lock_guard lock(state_->mutex);
  state_->answers[match] = std::move(answer);
}

void ScriptedHttpsServer::set_fallback(std::function<ScriptedAnswer(const ReceivedRequest&)> handler) {
  std::lock_guard lock(state_->mutex);
  state_->fallback = std::move(handler);
}

// Returns a copy, so the caller can look through it while further requests arrive.
std::vector<ReceivedRequest> ScriptedHttpsServer::requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->received;
}

std::size_t ScriptedHttpsServer::request_count() const {
  std::lock_guard lock(state_->mutex);
  return state_->received.size();
}

}  // namespace test_support
