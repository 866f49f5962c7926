#include "engine/platform/frame_pacer.h"

#include <algorithm>

namespace engine {
namespace {
constexpr int kProbeFrames = 30;
}

FramePacer::FramePacer(double refresh_hz, bool vsync_claimed)
    : period_(1.0 / (refresh_hz >= 20 && refresh_hz <= 500 ? refresh_hz : 60.0)), pacing_(!vsync_claimed) {}

double FramePacer::after_present(double now) {
  if (!pacing_) {
    if (probe_start_ < 0) {
      probe_start_ = now;
      return 0;
    }
    if (++probe_frames_ == kProbeFrames) {
      double average = (now - probe_start_) / kProbeFrames;
      if (average < period_ * 0.5) pacing_ = true;  // vsync is claimed but not honoured
    }
    if (!pacing_) return 0;
  }
  if (deadline_ < 0) deadline_ = now;
  deadline_ += period_;
  // After a long frame, start counting again from now rather than racing to
  // catch up with frames that are already late.
  if (deadline_ < now) deadline_ = now;
  return std::max(0.0, deadline_ - now);
}

}  // namespace engine
