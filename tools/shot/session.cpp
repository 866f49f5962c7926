/*
 * Keeps the table of script commands, turns their arguments into values, and builds and steps the
 * game they act on. The script runner looks a command up in the table and calls ensure_started
 * first if the command needs the game. Size, data folder, level and headless mode must be set
 * before that call, since it reads them once. After it, commands advance the game through frames.
 */
#include "tools/shot/session.h"

#include <cstdlib>
#include <sstream>

#include "engine/files/files.h"
#include "engine/text/font.h"

namespace shot {

std::vector<std::pair<std::string, CommandInfo>>& command_table() {
  // Created on the first call, so it is ready even when global objects in other files use it
  // before main.
  static std::vector<std::pair<std::string, CommandInfo>> table;
  return table;
}

std::vector<std::string> split_words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole text must be a number: "12x" is refused, though out already holds 12 by then. Callers
// should use out only on true.
bool parse_int(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return end && *end == '\0';
}

bool parse_double(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0';
}

std::string Session::ensure_started() {
  // The tree marks a started session. If the window fails to open it stays null, and so does the
  // game.
  if (tree) return "";
  if (!data_dir.empty()) engine::files::set_user_dir(data_dir);
  engine::load_default_font();
  if (!headless) {
    engine::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.resizable = false;
    window = engine::open_window(settings);
    if (!window) return "cannot open a window with an OpenGL context (run under xvfb-run, or use headless)";
  }
  game = engine::make_node<Main>();
  tree = std::make_unique<engine::SceneTree>(game);
  tree->set_hooks(game.get());
  // Without a window the requested size stands in for the real one.
  tree->set_viewport_size(window ? window->pixel_size() : engine::Vec2(width, height));
  tree->set_ui_scale(engine::SceneTree::ui_scale_for(tree->viewport_size()));
  tree->start();
  if (level > 0) {
    // Before the deferred level start of the first frame.
    game->current_level = level;
    // Raises the highest level to the chosen one but never lowers it.
    if (game->highest_level < level) game->highest_level = level;
  }
  return "";
}

void Session::frames(int n, double dt) {
  for (int i = 0; i < n; ++i) {
    if (window) {
      window->pump_events(*tree);
      tree->set_viewport_size(window->pixel_size());
      tree->set_ui_scale(engine::SceneTree::ui_scale_for(window->pixel_size()));
    }
    tree->frame(dt);
  }
}

}  // namespace shot
