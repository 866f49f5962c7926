/*
 * Checks what the main screen shows after a boot: the cash line, the bottom bar, the order of its
 * parts, which parts take taps, and the button colours. The tests read texts and rectangles from
 * the live controls, so boot has to lay out the interface first. Rectangles are in interface
 * units, the same units tree->control_at takes, so their centres need no scaling.
 */
#include <gtest/gtest.h>

#include "tests/support/game_fixture.h"
#include "tools/automation/automation.h"

namespace {

class MainScreen : public GameFixture {};

// Debt is the balance plus the penalty, and the part due next is half of it rounded towards minus
// infinity: 15 + 10 gives 25 and 12, while -3 gives -2 where plain integer division would give -1.
TEST_F(MainScreen, CashLineShowsDebtDueAndHalfOfItRoundedDown) {
  boot();
  struct Case {
    std::int64_t money, balance, penalty;
    const char* expected;
  } cases[] = {
      {500, 0, 0, "Cash $500  \u2022  Reward +$272  \u2022  Debt -$0  \u2022  Next $0"},
      {500, 15, 10, "Cash $500  \u2022  Reward +$272  \u2022  Debt -$25  \u2022  Next $12"},
      {-30, 0, 0, "Cash $-30  \u2022  Reward +$272  \u2022  Debt -$0  \u2022  Next $0"},
      {100, -3, 0, "Cash $100  \u2022  Reward +$272  \u2022  Debt -$-3  \u2022  Next $-2"},
  };
  for (const auto& c : cases) {
    game->money = c.money;
    game->debt_balance = c.balance;
    game->level_penalty = c.penalty;
    // Fixed here so that the reward in the text does not depend on the generated level.
    game->base_reward = 272;
    game->_update_ui();
    EXPECT_EQ(game->money_label->text, c.expected);
  }
}

TEST_F(MainScreen, BottomBarHasSixButtonsInOrderSharingTheWidth) {
  boot();
  const char* labels[] = {"Prev", "Restart", "Next", "Packs", "Gallery", "Account"};
  engine::Node* bar = nullptr;
  for (const auto& c : game->root_control->children()) {
    if (c->name == "BottomBar") bar = c.get();
  }
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->children().size(), 6u);
  // Negative means not set yet: the first button supplies the width the others must match, and the
  // gap check starts with the second.
  float width = -1, last_right = -1;
  for (std::size_t i = 0; i < 6; ++i) {
    auto* b = dynamic_cast<engine::Button*>(bar->children()[i].get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text, labels[i]);
    EXPECT_FALSE(b->disabled);
    EXPECT_GE(b->rect().h, 48.0f);
    if (width < 0) width = b->rect().w;
    EXPECT_NEAR(b->rect().w, width, 1.0f) << labels[i];
    if (last_right >= 0) {
      EXPECT_NEAR(b->rect().x - last_right, 10.0f, 0.5f);
    }
    last_right = b->rect().x + b->rect().w;
  }
}

TEST_F(MainScreen, InterfaceStacksTheBandMessageBarAndPanelInOrder) {
  boot();
  std::vector<std::string> names;
  for (const auto& c : game->root_control->children()) names.push_back(c->name);
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names[0], "HUD");
  EXPECT_EQ(names[1], "Message");
  EXPECT_EQ(names[2], "BottomBar");
  EXPECT_EQ(names[3], "CompletePanel");
}

TEST_F(MainScreen, TheBandAndTheMessageLetTapsThroughAndButtonsDoNot) {
  boot();
  // Shown by force, since a hidden label could let the tap through for the wrong reason.
  game->message_label->visible = true;
  frames(1);
  EXPECT_EQ(tree->control_at(game->hud_panel->rect().center()), nullptr);
  EXPECT_EQ(tree->control_at(game->message_label->rect().center()), nullptr);
  EXPECT_EQ(tree->control_at(game->next_button->rect().center()), game->next_button.get());
}

TEST_F(MainScreen, HoveredAndPressedLooksLightenAndDarken) {
  boot();
  auto* b = game->next_button.get();
  using Look = engine::Button::Look;
  const auto& normal = b->styles[static_cast<int>(Look::Normal)];
  const auto& hovered = b->styles[static_cast<int>(Look::Hovered)];
  const auto& pressed = b->styles[static_cast<int>(Look::Pressed)];
  // Hovering moves a channel 10% of the way to full, 12% for the border, and pressing scales it by
  // 0.88: 0.5 becomes 0.55, 0.56 and 0.44.
  EXPECT_NEAR(hovered.bg.r, normal.bg.r + (1 - normal.bg.r) * 0.1f, 1e-6);
  EXPECT_NEAR(hovered.border_color.g, normal.border_color.g + (1 - normal.border_color.g) * 0.12f, 1e-6);
  EXPECT_NEAR(pressed.bg.b, normal.bg.b * 0.88f, 1e-6);
  EXPECT_EQ(pressed.border_color, normal.border_color);
  EXPECT_EQ(hovered.bg.a, normal.bg.a);
  for (const auto& s : b->styles) {
    EXPECT_EQ(s.corner_radius, 14);
    EXPECT_EQ(s.border_width, 1);
  }
}

}  // namespace

namespace {

class MainScreenNarrow : public GameFixture {};

TEST_F(MainScreenNarrow, EveryButtonAndTheBandStayOnScreenInNarrowWindows) {
  for (engine::Vec2 size : {engine::Vec2(360, 640), engine::Vec2(300, 900), engine::Vec2(480, 854)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    // The framework has already run SetUp once, so the fixture is torn down and set up again to
    // give each size its own boot.
    TearDown();
    SetUp();
    boot(1, size);
    // Rectangles are in interface units, which can differ from window pixels, so the limit is the
    // interface's width and not size.x.
    const float width = tree->ui_size().x;
    for (const char* label : {"Prev", "Restart", "Next", "Packs", "Gallery", "Account"}) {
      engine::Button* b = automation::find_button(*tree, label);
      ASSERT_NE(b, nullptr) << label;
      EXPECT_LE(b->rect().x + b->rect().w, width + 0.5f) << label;
      EXPECT_GT(b->text_px(), 8.0f) << label << " text too small to read";
    }
    const engine::Rect& band = game->hud_panel->rect();
    EXPECT_LE(band.x + band.w, width + 0.5f);
    const engine::Rect& message = game->message_label->rect();
    EXPECT_LE(message.x + message.w, width + 0.5f);
  }
}

}  // namespace
