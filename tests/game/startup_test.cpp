// Start-up: the world, the interface and the service client are made at once;
// the service's first request and the first level start wait for the end of
// the first frame, in that order.
#include <gtest/gtest.h>

#include "engine/files/files.h"
#include "engine/json/json.h"
#include "tests/support/game_fixture.h"

namespace {

class Startup : public GameFixture {};

std::vector<std::string> child_names(const engine::Node* parent) {
  std::vector<std::string> names;
  for (const auto& c : parent->children()) names.push_back(c->name);
  return names;
}

TEST_F(Startup, BuildsItsChildrenInOrderAndDefersTheLevelStart) {
  // A progress file from an earlier run is read before anything is built.
  engine::Json progress = {{"current_level", 4}, {"highest_level", 6}, {"money", 777}, {"debt_balance", 9}};
  ASSERT_TRUE(engine::files::write_atomic(Main::SAVE_PATH, engine::dump_json_tabs(progress)));

  start_only();
  EXPECT_EQ(child_names(game.get()), (std::vector<std::string>{"World", "UI", "WendlassHTTP"}));
  EXPECT_EQ(game->current_level, 4);
  EXPECT_EQ(game->highest_level, 6);
  EXPECT_EQ(game->money, 777);
  // Nothing of the level exists before the first frame ends.
  EXPECT_TRUE(game->devices.empty());
  EXPECT_EQ(game->target_device_id, -1);
  EXPECT_EQ(game->title_label->text, "Spindrel");
  EXPECT_EQ(game->money_label->text, "Cash $0");
  EXPECT_FALSE(game->message_label->visible);

  frames(1);
  EXPECT_EQ(game->devices.size(), 6u) << "level 4 has six devices";
  EXPECT_EQ(game->title_label->text, "Spindrel  \u2022  Level 4");
  EXPECT_EQ(game->current_level, 4) << "the level start never moves the level";
  auto saved = engine::parse_json(engine::files::read_text(Main::SAVE_PATH).value_or(""));
  EXPECT_EQ(saved["current_level"], 4);
  EXPECT_EQ(saved["money"], 777);
}

TEST_F(Startup, WithATokenTheLibraryRequestIsInFlightBeforeTheFirstSave) {
  engine::Json account = {{"token", "held-token"},     {"email", "held@example.org"},
                          {"display_name", "Held"},    {"use_query_routes", false},
                          {"saved_at", "2024-01-01T00:00:00"}};
  ASSERT_TRUE(engine::files::write_atomic(Main::WL_ACCOUNT_PATH, engine::dump_json_tabs(account)));

  start_only();
  EXPECT_EQ(game->wl_pending_request, "") << "the first request waits for the end of the frame";
  frames(1);
  // The library sync went first; the level start's save found the channel
  // busy and did not upload.
  EXPECT_EQ(game->wl_pending_request, "library");
  EXPECT_EQ(game->devices.size(), 5u);
  EXPECT_TRUE(engine::files::read_text(Main::SAVE_PATH).has_value());
}

}  // namespace
