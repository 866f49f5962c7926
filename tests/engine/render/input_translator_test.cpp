/*
 * Checks how raw mouse, finger and keyboard reports become engine events. Each call on the
 * translator passes its results straight to the sink, here a Recorder whose lists the tests then
 * inspect. Positions are scaled from window units, or from fractions of the window for fingers, to
 * drawable pixels. The translator also keeps state between calls: which fingers are down, and
 * whether the left button or a finger is holding.
 */
#include "engine/platform/input_translator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;

// Keeps the three kinds of callback in separate lists, so the order within a kind can be checked
// but not the order between kinds.
struct Recorder final : InputSink {
  std::vector<PointerEvent> pointers;
  std::vector<KeyEvent> keys;
  std::vector<bool> held;
  void pointer(const PointerEvent& e) override { pointers.push_back(e); }
  void key(const KeyEvent& e) override { keys.push_back(e); }
  void left_held(bool h) override { held.push_back(h); }
};

class InputTranslatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A high-DPI window: 640x360 in window units, 1280x720 pixels to draw.
    in.set_sizes({640, 360}, {1280, 720});
  }
  InputTranslator in;
  Recorder out;
};

TEST_F(InputTranslatorTest, MousePositionsAndMotionArriveInDrawablePixels) {
  in.mouse_button(true, 1, {100, 50}, false, out);
  in.mouse_motion({110, 45}, {10, -5}, true, false, out);
  in.mouse_button(false, 1, {110, 45}, false, out);
  ASSERT_EQ(out.pointers.size(), 3u);
  EXPECT_EQ(out.pointers[0].kind, PointerKind::Press);
  EXPECT_TRUE(out.pointers[0].is_left_press());
  EXPECT_EQ(out.pointers[0].position, Vec2(200, 100));
  EXPECT_EQ(out.pointers[1].position, Vec2(220, 90));
  EXPECT_EQ(out.pointers[1].relative, Vec2(20, -10));
  EXPECT_TRUE(out.pointers[1].left_held);
  EXPECT_EQ(out.pointers[2].kind, PointerKind::Release);
  // Two entries for three events: the sink hears about holding when it changes, not again for the
  // motion in between.
  EXPECT_EQ(out.held, (std::vector<bool>{true, false}));
}

TEST_F(InputTranslatorTest, TouchArrivesOnceAsTouchNotAlsoAsMouse) {
  // The system reports a tap both as a finger and as a made-up mouse click.
  in.finger(PointerKind::Press, 77, {0.5f, 0.25f}, {0, 0}, out);
  // The flag before the sink marks a mouse event made up from a touch. (320, 90) is the same spot
  // as the finger's (0.5, 0.25) of 640x360, and must add neither a pointer event nor a change of
  // holding.
  in.mouse_button(true, 1, {320, 90}, true, out);
  in.mouse_motion({330, 90}, {10, 0}, true, true, out);
  in.finger(PointerKind::Motion, 77, {0.55f, 0.25f}, {0.05f, 0}, out);
  in.mouse_button(false, 1, {330, 90}, true, out);
  in.finger(PointerKind::Release, 77, {0.55f, 0.25f}, {0, 0}, out);
  ASSERT_EQ(out.pointers.size(), 3u);
  for (const auto& e : out.pointers) EXPECT_TRUE(e.is_touch());
  // Finger positions are fractions of the window: scaled to drawable pixels.
  EXPECT_EQ(out.pointers[0].position, Vec2(640, 180));
  // 0.55 * 1280 = 704 and 0.05 * 1280 = 64, with a tolerance because these fractions are not exact
  // in a float.
  EXPECT_NEAR(out.pointers[1].position.x, 704, 1e-3);
  EXPECT_NEAR(out.pointers[1].relative.x, 64, 1e-3);
  EXPECT_TRUE(out.pointers[0].is_left_press());
  EXPECT_EQ(out.held, (std::vector<bool>{true, false}));
}

TEST_F(InputTranslatorTest, FingersGetSmallStableNumbersAndHoldUntilTheLastLifts) {
  in.finger(PointerKind::Press, 9001, {0.1f, 0.1f}, {0, 0}, out);
  in.finger(PointerKind::Press, 42, {0.2f, 0.2f}, {0, 0}, out);
  in.finger(PointerKind::Release, 9001, {0.1f, 0.1f}, {0, 0}, out);
  EXPECT_TRUE(in.left_held());
  in.finger(PointerKind::Press, 5, {0.3f, 0.3f}, {0, 0}, out);  // takes the freed number
  in.finger(PointerKind::Release, 42, {0.2f, 0.2f}, {0, 0}, out);
  in.finger(PointerKind::Release, 5, {0.3f, 0.3f}, {0, 0}, out);
  // A finger that never landed here (it pressed before the window had focus).
  in.finger(PointerKind::Motion, 1234, {0.3f, 0.3f}, {0, 0}, out);
  // Three presses and three releases; the motion of the unknown finger adds nothing. Finger 9001
  // gets 0 and 42 gets 1, then 5 reuses the 0 freed by 9001. Finger 42 is down during that
  // exchange, so holding does not break off.
  ASSERT_EQ(out.pointers.size(), 6u);
  EXPECT_EQ(out.pointers[0].finger, 0);
  EXPECT_EQ(out.pointers[1].finger, 1);
  EXPECT_EQ(out.pointers[2].finger, 0);
  EXPECT_EQ(out.pointers[3].finger, 0);
  EXPECT_EQ(out.pointers[4].finger, 1);
  EXPECT_FALSE(in.left_held());
  EXPECT_EQ(out.held, (std::vector<bool>{true, false}));
}

TEST_F(InputTranslatorTest, ReleaseOutsideTheWindowIsCaughtUpByTheNextMotion) {
  in.mouse_button(true, 1, {10, 10}, false, out);
  // The first flag says whether the left button is down during the motion; false while holding
  // ends the hold.
  in.mouse_motion({20, 20}, {10, 10}, false, false, out);  // the button came up elsewhere
  EXPECT_FALSE(in.left_held());
  EXPECT_EQ(out.held, (std::vector<bool>{true, false}));
}

TEST_F(InputTranslatorTest, OtherButtonsAndTheWheelDoNotCountAsHolding) {
  in.mouse_button(true, 3, {10, 10}, false, out);
  in.mouse_wheel(-1.5f, {5, 5}, false, out);
  // A wheel step of zero produces no event, which leaves the two counted below.
  in.mouse_wheel(0, {5, 5}, false, out);
  ASSERT_EQ(out.pointers.size(), 2u);
  EXPECT_FALSE(out.pointers[0].is_left_press());
  EXPECT_EQ(out.pointers[1].kind, PointerKind::Wheel);
  EXPECT_FLOAT_EQ(out.pointers[1].wheel_y, -1.5f);
  EXPECT_EQ(out.pointers[1].position, Vec2(10, 10));
  EXPECT_TRUE(out.held.empty());
}

TEST_F(InputTranslatorTest, TypingNamedKeysAndPaste) {
  in.text("é", out);
  in.text("", out);
  in.named_key(Key::Backspace, out);
  in.named_key(Key::None, out);
  in.paste("from clipboard", out);
  // Five calls give three events: empty text and Key::None are dropped.
  ASSERT_EQ(out.keys.size(), 3u);
  EXPECT_EQ(out.keys[0].key, Key::None);
  EXPECT_EQ(out.keys[0].text, "é");
  EXPECT_EQ(out.keys[1].key, Key::Backspace);
  EXPECT_EQ(out.keys[2].key, Key::Paste);
  EXPECT_EQ(out.keys[2].text, "from clipboard");
}

TEST(InputTranslatorSizes, AWindowWithNoAreaDoesNotDivideByZero) {
  InputTranslator in;
  Recorder out;
  // With no window size to divide by, the scale falls back to 1 and (3, 4) comes out unchanged.
  in.set_sizes({0, 0}, {0, 0});
  in.mouse_button(true, 1, {3, 4}, false, out);
  ASSERT_EQ(out.pointers.size(), 1u);
  EXPECT_EQ(out.pointers[0].position, Vec2(3, 4));
}

}  // namespace
