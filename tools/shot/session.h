#pragma once
// One scripted run of the game: the controller, its tree, and (unless
// headless) a real window and renderer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/scene/scene_tree.h"
#include "src/main.h"

namespace shot {

struct Session {
  bool headless = false;
  int width = 1280;
  int height = 720;
  std::int64_t level = -1;
  std::string data_dir;

  std::shared_ptr<Main> game;
  std::unique_ptr<engine::SceneTree> tree;
  std::unique_ptr<engine::Window> window;

  bool started() const { return tree != nullptr; }
  // Boots the game on first use; returns an error text or "".
  std::string ensure_started();
  // Advances n frames of dt seconds each.
  void frames(int n, double dt);
};

// A command takes the rest of its line and returns an error text, or "" when it worked.
using Command = std::function<std::string(Session&, const std::string& args)>;
struct CommandInfo {
  Command run;
  bool needs_game;  // boots the game first
};
// Commands register themselves at program start; the table maps a name to its command.
std::vector<std::pair<std::string, CommandInfo>>& command_table();
struct RegisterCommand {
  RegisterCommand(const char* name, bool needs_game, Command run) {
    command_table().emplace_back(name, CommandInfo{std::move(run), needs_game});
  }
};

// Splits at blanks.
std::vector<std::string> split_words(const std::string& s);
// Reads a whole number or a decimal; false when the text is not one.
bool parse_int(const std::string& s, long long& out);
bool parse_double(const std::string& s, double& out);

}  // namespace shot
