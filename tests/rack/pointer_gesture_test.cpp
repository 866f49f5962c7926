/*
 * Drives the running game with synthetic mouse and touch events and checks when a press, its
 * motion and its release turn the rack, act as a tap, or do both. Each event gets a frame to take
 * effect before the test reads the yaw, drag state, selection or message. Two limits on the summed
 * motion shape the cases: beyond 9 px the rack turns, while at 12 px the release no longer taps.
 */
#include <gtest/gtest.h>

#include "tests/rack/pointer_play_helpers.h"

namespace {

const char* kHint = "Tap a cable first, then reroute it to a glowing free port.";
// Far left of a 1280 x 720 window: clear of the rack and of every control.
const engine::Vec2 kEmptySpace{90, 360};

class PointerGesture : public PlayFixture {
 protected:
  // The label must be hidden before a test starts, since many cases read its visibility as proof
  // that a tap did or did not land.
  void SetUp() override {
    PlayFixture::SetUp();
    boot();
    run_for(2.5);  // let the start message go
    ASSERT_FALSE(game->message_label->visible);
  }
  float yaw() const { return game->rack_root->rotation_degrees().y; }
  // Touch and motion events carry button 0 whatever the caller passes. The frame run at the end
  // keeps successive events from sharing one frame.
  void push(engine::PointerKind kind, engine::Vec2 p, engine::Vec2 rel = {0, 0}, int button = 1,
            bool left_held = true, bool touch = false, int finger = 0) {
    engine::PointerEvent e;
    e.kind = kind;
    e.source = touch ? engine::PointerSource::Touch : engine::PointerSource::Mouse;
    e.button = (touch || kind == engine::PointerKind::Motion) ? 0 : button;
    e.finger = finger;
    e.position = p;
    e.relative = rel;
    e.left_held = left_held;
    tree->push_pointer(e);
    frames(1);
  }
  // Press, then motion steps of `step` each, then release at the end point.
  void gesture(engine::Vec2 from, engine::Vec2 step, int steps, bool touch = false, int finger = 0) {
    push(engine::PointerKind::Press, from, {}, 1, true, touch, finger);
    engine::Vec2 p = from;
    for (int i = 0; i < steps; ++i) {
      p += step;
      push(engine::PointerKind::Motion, p, step, 0, true, touch, finger);
    }
    // The release has no relative motion, so a gesture's length is exactly steps times step.
    push(engine::PointerKind::Release, p, {}, 1, false, touch, finger);
  }
};

TEST_F(PointerGesture, EmptySpaceIsNotNearAnythingPickable) {
  EXPECT_FALSE(game->_has_pickable_near_screen(kEmptySpace));
  EXPECT_TRUE(game->_has_pickable_near_screen(device_screen(game->target_device_id)));
}

TEST_F(PointerGesture, MotionTurnsTheRackOnlyFromTheEventThatCrossesNinePixels) {
  ASSERT_FLOAT_EQ(yaw(), -5.0f);
  // Steps of 5 px: the first (total 5) is held back, the second (total 10)
  // crosses the threshold and turns by its own 5 px, and so on.
  gesture(kEmptySpace, {5, 0}, 20);
  // 20 steps make 100 px, less the 5 px held back: 95 * 0.15 = 14.25 degrees, so yaw ends at
  // -19.25.
  EXPECT_NEAR(yaw(), -5.0f - 95 * 0.15f, 1e-4);
  EXPECT_FALSE(game->message_label->visible) << "a 100 px gesture is no tap";
}

TEST_F(PointerGesture, NinePixelsIsStillATapAndNeverATurn) {
  // 3 steps of 3 px total exactly 9, and the total must exceed 9 before the rack turns.
  gesture(kEmptySpace, {3, 0}, 3);
  EXPECT_FLOAT_EQ(yaw(), -5.0f);
  EXPECT_EQ(game->message_label->text, kHint);
}

TEST_F(PointerGesture, TenPixelsTurnsTheRackAndStillCountsAsATapAtTheReleasePoint) {
  // Between the two limits a gesture does both: at 10 px the second step turns the rack by 0.75
  // degrees and the release still taps.
  gesture(kEmptySpace, {5, 0}, 2);
  EXPECT_NEAR(yaw(), -5.0f - 5 * 0.15f, 1e-4);
  EXPECT_TRUE(game->message_label->visible);
  EXPECT_EQ(game->message_label->text, kHint);
}

TEST_F(PointerGesture, TwelvePixelsIsNoLongerATap) {
  // Totals run 4, 8, 12: only the third step turns the rack, by 0.6 degrees.
  gesture(kEmptySpace, {4, 0}, 3);
  EXPECT_NEAR(yaw(), -5.0f - 4 * 0.15f, 1e-4);
  EXPECT_FALSE(game->message_label->visible);
}

TEST_F(PointerGesture, TheReleasePointNotThePressPointIsTapped) {
  // Pressed on empty space, released 11 px further on, still empty space.
  gesture(kEmptySpace, {0, 5.5f}, 2);
  EXPECT_EQ(game->message_label->text, kHint);
  // Pressed on empty space and released on a cable: the cable is selected.
  auto on_cable = cable_tap_point(0);
  ASSERT_TRUE(on_cable);
  // No motion event comes between the two, so the drag total stays 0 however far apart the points
  // are, and the release counts as a tap.
  push(engine::PointerKind::Press, kEmptySpace);
  push(engine::PointerKind::Release, *on_cable);
  EXPECT_EQ(game->selected_cable_id, 0);
}

TEST_F(PointerGesture, TurningStopsAtTheYawLimitsAndIgnoresVerticalMotion) {
  // 800 px would turn the rack 120 degrees, from -5 to -125, so the limit at -58 must hold it.
  gesture(kEmptySpace, {40, 0}, 20);
  EXPECT_FLOAT_EQ(yaw(), -58.0f);
  gesture({90, 300}, {0, 30}, 10);
  EXPECT_FLOAT_EQ(yaw(), -58.0f);
  EXPECT_FLOAT_EQ(game->rack_root->rotation_degrees().x, 0.0f);
  // 1600 px the other way is worth 240 degrees, enough to cross the whole range from -58 and stop
  // at 58.
  gesture({1200, 360}, {-40, 0}, 40);
  EXPECT_FLOAT_EQ(yaw(), 58.0f);
}

TEST_F(PointerGesture, AGestureThatBeganOnAPickableNeverTurnsTheRack) {
  engine::Vec2 on_device = device_screen(game->target_device_id);
  ASSERT_TRUE(game->_has_pickable_near_screen(on_device));
  // From empty space these 200 px would turn the rack by 30 degrees.
  gesture(on_device, {10, 0}, 20);
  EXPECT_FLOAT_EQ(yaw(), -5.0f);
}

TEST_F(PointerGesture, TouchOfAnyFingerTurnsAndTapsLikeTheMouse) {
  // The first 10 px step already crosses the threshold, so nothing is held back and all 50 px
  // count.
  gesture(kEmptySpace, {10, 0}, 5, /*touch=*/true, /*finger=*/2);
  EXPECT_NEAR(yaw(), -5.0f - 50 * 0.15f, 1e-4);
  auto on_cable = cable_tap_point(1);
  ASSERT_TRUE(on_cable);
  push(engine::PointerKind::Press, *on_cable, {}, 0, true, true, 3);
  push(engine::PointerKind::Release, *on_cable, {}, 0, false, true, 3);
  EXPECT_EQ(game->selected_cable_id, 1);
}

TEST_F(PointerGesture, OtherButtonsTheWheelAndUnheldMotionDoNothing) {
  auto on_cable = cable_tap_point(0);
  ASSERT_TRUE(on_cable);
  for (int button : {2, 3}) {
    push(engine::PointerKind::Press, *on_cable, {}, button);
    push(engine::PointerKind::Release, *on_cable, {}, button);
  }
  engine::PointerEvent wheel;
  wheel.kind = engine::PointerKind::Wheel;
  wheel.position = *on_cable;
  wheel.wheel_y = 1;
  tree->push_pointer(wheel);
  frames(1);
  EXPECT_EQ(game->selected_cable_id, -1);
  EXPECT_FALSE(game->message_label->visible);

  // Motion without the left button held moves nothing, even mid-gesture.
  push(engine::PointerKind::Press, kEmptySpace);
  // The relative motion adds up to 200 px; had it been counted, the release below would be too
  // long for a tap.
  for (int i = 0; i < 10; ++i) push(engine::PointerKind::Motion, kEmptySpace, {20, 0}, 0, /*left_held=*/false);
  EXPECT_FLOAT_EQ(yaw(), -5.0f);
  EXPECT_DOUBLE_EQ(game->drag_total, 0.0);
  push(engine::PointerKind::Release, kEmptySpace);
  EXPECT_EQ(game->message_label->text, kHint) << "the gesture stayed a tap";
}

TEST_F(PointerGesture, MotionWithoutAPressDoesNothing) {
  // The left button is reported as held here, so only the lack of a press keeps the rack still.
  for (int i = 0; i < 5; ++i) push(engine::PointerKind::Motion, kEmptySpace, {20, 0});
  EXPECT_FLOAT_EQ(yaw(), -5.0f);
  EXPECT_FALSE(game->dragging);
}

TEST_F(PointerGesture, ANewPressStartsANewGesture) {
  push(engine::PointerKind::Press, kEmptySpace);
  // Totals of 5, 10 and 15 px start the drag at the second event. No release follows, so the next
  // press has to clear this state itself.
  for (int i = 0; i < 3; ++i) push(engine::PointerKind::Motion, kEmptySpace, {5, 0});
  ASSERT_TRUE(game->drag_started);
  push(engine::PointerKind::Press, kEmptySpace + engine::Vec2(0, 40));
  EXPECT_TRUE(game->dragging);
  EXPECT_FALSE(game->drag_started);
  EXPECT_DOUBLE_EQ(game->drag_total, 0.0);
  EXPECT_EQ(game->drag_start_pos, kEmptySpace + engine::Vec2(0, 40));
}

TEST_F(PointerGesture, AButtonTakesItsTapAndTheHeadingBandLetsTapsThrough) {
  ASSERT_TRUE(tap_select_cable(0));
  ASSERT_TRUE(press("Prev"));  // at level 1 Prev does nothing at all
  EXPECT_EQ(game->selected_cable_id, 0) << "the tap on the button reached the rack";

  engine::Vec2 in_band = game->hud_panel->rect().center() + engine::Vec2(-500, 0);
  ASSERT_TRUE(game->hud_panel->rect().contains(in_band));
  // With no cable or device in reach, a tap here that gets to the rack clears the selection of
  // cable 0, which makes -1 the proof that it passed through the band.
  ASSERT_LT(game->_pick_cable(in_band, 44), 0);
  ASSERT_LT(game->_pick_device(in_band, 62), 0);
  tap_at(in_band);
  EXPECT_EQ(game->selected_cable_id, -1) << "the tap under the heading band reached the rack";
}

TEST_F(PointerGesture, NothingReachesTheRackOnceTheLevelIsCompleted) {
  // The flag is set directly, so the level need not be played through; the press is then ignored
  // and no drag begins.
  game->level_completed = true;
  gesture(kEmptySpace, {10, 0}, 10);
  EXPECT_FLOAT_EQ(yaw(), -5.0f);
  EXPECT_FALSE(game->dragging);
  tap_at(kEmptySpace);
  EXPECT_FALSE(game->message_label->visible);
}

}  // namespace
