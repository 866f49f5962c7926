/*
 * Feeds FramePacer invented clock times in seconds, so nothing here sleeps. Each call to
 * after_present() gives the moment of a present and returns how long to wait before the next
 * frame. With vsync claimed, the pacer judges from the spacing of those presents whether it must
 * do the waiting itself.
 */
#include "engine/platform/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

using engine::FramePacer;

TEST(FramePacer, WithoutVsyncEachFrameWaitsOutTheRestOfItsPeriod) {
  FramePacer p(60, false);
  const double period = 1.0 / 60;
  EXPECT_TRUE(p.pacing());
  double wait = p.after_present(10.0);
  EXPECT_NEAR(wait, period, 1e-9);
  // The next frame took 4 ms of work after waking: 4 ms less to wait.
  double now = 10.0 + wait + 0.004;
  EXPECT_NEAR(p.after_present(now), period - 0.004, 1e-9);
}

TEST(FramePacer, ALateFrameStartsAFreshScheduleInsteadOfRacing) {
  FramePacer p(60, false);
  double wait = p.after_present(0.0);
  // One frame took half a second: no burst of zero-wait frames afterwards.
  double late = wait + 0.5;
  // The schedule restarts at this present, so the call 1 ms later is owed a period less 1 ms,
  // about 15.7 ms.
  EXPECT_EQ(p.after_present(late), 0.0);
  EXPECT_NEAR(p.after_present(late + 0.001), 1.0 / 60 - 0.001, 1e-9);
}

TEST(FramePacer, HonouredVsyncIsLeftToDoTheWaiting) {
  FramePacer p(60, true);
  double t = 0;
  for (int i = 0; i < 100; ++i, t += 1.0 / 60) EXPECT_EQ(p.after_present(t), 0.0);
  EXPECT_FALSE(p.pacing());
}

TEST(FramePacer, ClaimedVsyncThatDoesNotWaitIsCaught) {
  FramePacer p(60, true);
  double t = 0;
  // Forty presents span 39 ms here, where real 60 Hz vsync would take about 650 ms.
  for (int i = 0; i < 40; ++i, t += 0.001) p.after_present(t);  // 1000 presents a second
  EXPECT_TRUE(p.pacing());
  EXPECT_GT(p.after_present(t), 0.0);
}

TEST(FramePacer, UnknownOrSillyRefreshRatesFallBackToSixty) {
  for (double hz : {0.0, -5.0, 1.0, 100000.0}) {
    FramePacer p(hz, false);
    EXPECT_NEAR(p.period(), 1.0 / 60, 1e-12) << hz;
    EXPECT_NEAR(p.idle_wait(), 1.0 / 60, 1e-12) << hz;
  }
  EXPECT_NEAR(FramePacer(144, false).period(), 1.0 / 144, 1e-12);
}

}  // namespace
