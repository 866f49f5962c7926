/*
 * Forks and executes the server binary, then learns its address from the line it prints to
 * standard output, read through a pipe. Port 0 lets the system choose a free port, so origin() and
 * api_base() are useful only after start() returned true. The process id kept by start() is what
 * the destructor uses to stop the server.
 */
#pragma once
// Runs the real Wendlass server from the build on a loopback port with a
// throwaway database and the test certificate, for as long as it lives.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>


class WendlassProcess {
 public:
  static std::string binary() { return std::string(SPINDREL_BINARY_DIR) + "/server/wendlass-server"; }
  // Lets a test skip itself when the binary was not built.
  static bool built() { return ::access(binary().c_str(), X_OK) == 0; }

  // Starts the server; false when it did not say where it listens within a few seconds.
  bool start(const std::string& work_dir, const std::string& packs_dir, const std::string& cert_file,
             const std::string& key_file) {
    const std::string db = work_dir + "/wendlass.sqlite3";
    int out[2];
    if (::pipe(out) != 0) return false;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      ::execl(binary().c_str(), binary().c_str(), "--listen", "127.0.0.1:0", "--tls-cert", cert_file.c_str(),
              "--tls-key", key_file.c_str(), "--database", db.c_str(), "--access-log", "off",
              "--pack-cache", (work_dir + "/pack-cache").c_str(), "--packs", packs_dir.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buf[256];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    ::fcntl(out[0], F_SETFL, O_NONBLOCK);
    // One read may bring only part of the line, so text is collected up to a newline. The
    // non-blocking pipe keeps the deadline in force while the server is silent.
    while (std::chrono::steady_clock::now() < end && text.find('\n') == std::string::npos) {
      ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n > 0) text.append(buf, static_cast<std::size_t>(n));
      else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(out[0]);
    const std::string marker = "listening on ";
    const std::size_t at = text.find(marker);
    // The child may still be running here; pid_ stays set, so the destructor stops it.
    if (at == std::string::npos) return false;
    origin_ = text.substr(at + marker.size(), text.find('\n', at) - at - marker.size());
    return true;
  }

  ~WendlassProcess() {
    // The guard matters: kill() with -1 would signal every process the user may signal.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }

  // "https://127.0.0.1:PORT"
  const std::string& origin() const { return origin_; }
  std::string api_base() const { return origin_ + "/wendlass/api/v1"; }

 private:
  pid_t pid_ = -1;
  std::string origin_;
};
