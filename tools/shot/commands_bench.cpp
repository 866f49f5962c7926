// Commands for whole-process measurements: frames drawn and presented the way
// the game's own loop does, and a marker line on standard output that a
// timing harness waits for (start to first presented frame, peak memory).
#include <cstdio>

#include "engine/platform/sdl_window.h"
#include "tools/shot/session.h"

namespace shot {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Each frame as in the game's loop: events, the tree's frame, drawing and
// presenting. Frames follow each other without pacing, so a marker after
// the first one is not delayed by the wait for the next display period.
RegisterCommand present_cmd("present", true, [](Session& s, const std::string& args) -> std::string {
  if (s.headless || !s.window) return "present needs the renderer; this run is headless";
  auto w = split_words(args);
  long long n;
  double dt = kFrame;
  if (w.empty() || w.size() > 2 || !parse_int(w[0], n) || n < 0 || (w.size() == 2 && !parse_double(w[1], dt)))
    return "usage: present N [DT]";
  if (auto* sdl = dynamic_cast<engine::SdlWindow*>(s.window.get())) sdl->set_frame_pacing(false);
  for (long long i = 0; i < n; ++i) {
    s.window->pump_events(*s.tree);
    s.tree->set_viewport_size(s.window->pixel_size());
    s.tree->set_ui_scale(engine::SceneTree::ui_scale_for(s.window->pixel_size()));
    s.tree->frame(dt);
    s.window->render_and_present(*s.tree);
  }
  return "";
});

RegisterCommand mark_cmd("mark", false, [](Session&, const std::string& text) -> std::string {
  if (text.empty()) return "usage: mark TEXT";
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
  return "";
});

}  // namespace
}  // namespace shot
