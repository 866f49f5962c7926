#include "bench/game/booted_game.h"

#include <cstdlib>
#include <filesystem>

#include "engine/files/files.h"
#include "engine/text/font.h"

namespace game_bench {
namespace {
constexpr double kFrame = 1.0 / 60.0;
// The start message stays 2.2 s; three seconds also let its fade end.
constexpr int kSettleFrames = 180;
}  // namespace

BootedGame::BootedGame(std::int64_t level, engine::Vec2 viewport) {
  std::string pattern = (std::filesystem::temp_directory_path() / "spindrel-bench-XXXXXX").string();
  if (char* made = mkdtemp(pattern.data())) data_dir = made;
  engine::files::set_user_dir(data_dir);
  engine::load_default_font();
  game = engine::make_node<Main>();
  tree = std::make_unique<engine::SceneTree>(game);
  tree->set_hooks(game.get());
  tree->set_viewport_size(viewport);
  tree->set_ui_scale(engine::SceneTree::ui_scale_for(viewport));
  tree->start();
  // Before the level start that the first frame runs, as the driver does.
  game->current_level = level;
  if (game->highest_level < level) game->highest_level = level;
  tree->frame(kFrame);
}

BootedGame::~BootedGame() {
  tree.reset();
  game.reset();
  std::error_code ec;
  if (!data_dir.empty()) std::filesystem::remove_all(data_dir, ec);
}

void BootedGame::settle() {
  for (int i = 0; i < kSettleFrames; ++i) tree->frame(kFrame);
}

}  // namespace game_bench
