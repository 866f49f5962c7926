/*
 * Runs a program with its output sent to files in a temporary folder, polls until it ends or its
 * time is up, then reads the files back and removes the folder. Files rather than pipes mean that
 * a child with much output never blocks on a reader.
 */
#include "tests/tools/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace tools_test {
namespace fs = std::filesystem;

namespace {
std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

std::string fresh_temp_dir(const std::string& what) {
  std::string pattern = (fs::temp_directory_path() / ("spindrel-" + what + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place and creates the folder; on failure the result is an empty
  // string.
  char* made = mkdtemp(pattern.data());
  return made ? std::string(made) : std::string();
}

bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // Empty PATH entries are skipped instead of being read as the current folder.
    if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

ChildResult run_child(const std::vector<std::string>& argv, const ChildEnv& env, double timeout_s) {
  ChildResult result;
  fs::path dir = fresh_temp_dir("child");
  fs::path out_path = dir / "out", err_path = dir / "err";
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit leaves out the exit handlers copied from the parent. 126 means the output files could
    // not be opened, 127 that the program could not be run.
    if (out < 0 || err < 0) _exit(126);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    for (const auto& name : env.unset) unsetenv(name.c_str());
    for (const auto& [name, value] : env.set) setenv(name.c_str(), value.c_str(), 1);
    // Its own process group, so a timeout also ends what it started (Xvfb).
    setpgid(0, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  if (pid < 0) return result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
  int status = 0;
  while (true) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      result.timed_out = true;
      // A negative id signals the whole process group; the wait after it reaps the killed child.
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!result.timed_out && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  result.out = read_all(out_path);
  result.err = read_all(err_path);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return result;
}

}  // namespace tools_test
