#pragma once
// Boots the whole game headless in a fresh per-user folder and drives it as a
// player would: frames of a chosen length, taps and drags at the projected
// points of ports, cables and devices, clicks on labelled buttons.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/scene_tree.h"
#include "src/main.h"

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh, empty per-user folder for this test (already set as "user://").
  const std::string& data_dir() const { return data_dir_; }

  // Creates the game and its tree; with `frames` > 0 also runs start-up and
  // that many frames (the first one ends start-up with the level start).
  void boot(int frames = 1, engine::Vec2 viewport = {1280, 720});
  // Runs start-up only, without a frame: fields can be set before the first level start.
  void start_only(engine::Vec2 viewport = {1280, 720});
  void frames(int n, double dt = 1.0 / 60.0);
  // Advances `seconds` in frames of `dt`.
  void run_for(double seconds, double dt = 1.0 / 60.0);

  void tap(engine::Vec2 p, bool touch = false);
  void drag(engine::Vec2 from, engine::Vec2 delta, int steps = 10, bool touch = false);
  engine::Vec2 port_screen(std::int64_t id);
  engine::Vec2 cable_screen(std::int64_t id);
  engine::Vec2 device_screen(std::int64_t id);
  void tap_port(std::int64_t id) { tap(port_screen(id)); }
  void tap_cable(std::int64_t id) { tap(cable_screen(id)); }
  void tap_device(std::int64_t id) { tap(device_screen(id)); }
  // Clicks the centre of the visible, enabled, topmost button with this label;
  // false (and a test failure message) when there is none.
  bool press(const std::string& label);

  std::shared_ptr<Main> game;
  std::unique_ptr<engine::SceneTree> tree;

 private:
  std::string data_dir_;
  // A loopback port that takes connections and never answers: the game's
  // start-up request to the account service stays in flight for the whole
  // test instead of failing with a message (service tests point elsewhere).
  int silent_service_fd_ = -1;
};
