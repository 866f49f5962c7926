#pragma once
// Runs a program as a child process with a changed environment, capturing its
// standard output and error; the driver tests run the real spindrel-shot.
#include <string>
#include <utility>
#include <vector>

namespace tools_test {

struct ChildResult {
  int exit_code = -1;  // -1 when it did not exit normally (killed, or not started)
  bool timed_out = false;
  std::string out, err;
};

struct ChildEnv {
  std::vector<std::pair<std::string, std::string>> set;
  std::vector<std::string> unset;
};

// Runs `argv` (argv[0] looked up on PATH) and waits at most `timeout_s`.
ChildResult run_child(const std::vector<std::string>& argv, const ChildEnv& env = {}, double timeout_s = 60);

// True when `name` is an executable on PATH.
bool on_path(const std::string& name);

// A fresh empty folder under the temporary directory.
std::string fresh_temp_dir(const std::string& what);

}  // namespace tools_test
