// spindrel-shot: runs the real game from a line-based script, given as a file
// path or "-" for standard input. See tools/README.md for the commands.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/shot/session.h"

namespace {

// Also removes "\r", so scripts with Windows line ends work. Text made only of blanks gives an
// empty string.
std::string trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  std::size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Runs the script line by line and stops at the first failure with 1. Blank lines and "#" comments
// are skipped but still counted, so the reported number matches the script.
int run(std::istream& in) {
  shot::Session session;
  std::string line;
  int number = 0;
  bool first_command = true;
  while (std::getline(in, line)) {
    ++number;
    std::string text = trim(line);
    if (text.empty() || text[0] == '#') continue;
    std::size_t space = text.find_first_of(" \t");
    std::string name = text.substr(0, space);
    std::string args = space == std::string::npos ? "" : trim(text.substr(space));
    auto fail = [&](const std::string& why) {
      std::fprintf(stderr, "spindrel-shot: line %d: %s\n", number, why.c_str());
      return 1;
    };
    // Handled here and not through the command table, because it has to be settled before anything
    // starts the game: that is when the window is opened or left out.
    if (name == "headless") {
      if (!first_command) return fail("headless must be the first line");
      session.headless = true;
      first_command = false;
      continue;
    }
    first_command = false;
    const shot::CommandInfo* info = nullptr;
    for (const auto& [n, i] : shot::command_table()) {
      if (n == name) info = &i;
    }
    if (!info) return fail("unknown command '" + name + "'");
    // The game starts at the first command that needs it, which lets the set-up commands run
    // before.
    if (info->needs_game) {
      if (std::string err = session.ensure_started(); !err.empty()) return fail(err);
    }
    if (std::string err = info->run(session, args); !err.empty()) return fail(err);
  }
  return 0;
}

}  // namespace

// Returns 2 when the script cannot be run at all, and 1 when one of its lines fails.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: spindrel-shot SCRIPT|-\n");
    return 2;
  }
  std::string path = argv[1];
  if (path == "-") return run(std::cin);
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "spindrel-shot: cannot read %s\n", path.c_str());
    return 2;
  }
  return run(file);
}
