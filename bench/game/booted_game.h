#pragma once
// The whole game booted in-process as the driver boots it: a fresh per-user
// folder, the packaged font, `Main` in a tree of the chosen size, the level
// chosen before the first level start, and a few seconds of frames so that
// only the fault light is still moving.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/types.h"
#include "engine/scene/scene_tree.h"
#include "src/main.h"

namespace game_bench {

struct BootedGame {
  BootedGame(std::int64_t level, engine::Vec2 viewport);
  ~BootedGame();
  BootedGame(const BootedGame&) = delete;
  BootedGame& operator=(const BootedGame&) = delete;

  // Frames of 1/60 s until the start message has gone and nothing but the
  // fault light animates.
  void settle();

  std::shared_ptr<Main> game;
  std::unique_ptr<engine::SceneTree> tree;
  std::string data_dir;
};

}  // namespace game_bench
