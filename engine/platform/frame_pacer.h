#pragma once
// Keeps the frame loop at the display's rate when presenting does not wait
// for vsync (Xvfb, some drivers, a minimised window), so an idle game does
// not spin a core. Pure arithmetic on the times it is given.
namespace engine {

class FramePacer {
 public:
  // `vsync_claimed`: the driver accepted a swap interval of 1.
  FramePacer(double refresh_hz, bool vsync_claimed);

  // Called right after each present with the current time; returns how long
  // to sleep before starting the next frame (0 when presenting already waits).
  double after_present(double now);
  // A frame with nothing to draw (no window area): always wait one period.
  double idle_wait() const { return period_; }

  bool pacing() const { return pacing_; }
  double period() const { return period_; }

 private:
  double period_;
  bool pacing_;
  double deadline_ = -1;
  // Checking a claimed vsync: presents that come back much faster than the
  // display rate mean it is not really waiting.
  double probe_start_ = -1;
  int probe_frames_ = 0;
};

}  // namespace engine
