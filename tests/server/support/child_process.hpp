// Runs the wendlass-server executable as a child process, as an operator or
// the game's own tests would, and reads what it prints.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace wendlass_test {

class ChildProcess {
public:
  // Starts `program` with `args`; `env` entries ("NAME=value") are added to a
  // minimal environment. Standard output is readable here, standard error goes to `stderr_file`.
  ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::string& stderr_file);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // One line of standard output without its line break; empty on timeout or end.
  std::string read_line(int timeout_ms);
  // Everything left on standard output until the process closes it.
  std::string read_rest(int timeout_ms);
  // Sends SIGTERM and waits; the exit code, or -1 when it did not exit normally.
  int terminate();
  // Waits for the process to end by itself; the exit code, or -1.
  int wait(int timeout_ms);

private:
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  std::string buffered_;
};

} // namespace wendlass_test
