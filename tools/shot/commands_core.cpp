// The driver's basic commands: set-up, frames, pointer gestures, buttons,
// frames to PNG and the state dump.
#include <fstream>

#include "tools/automation/automation.h"
#include "tools/automation/dump.h"
#include "tools/shot/session.h"

namespace shot {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Returns the error text, or an empty string while the setting can still take effect.
// Session::ensure_started reads the settings once, when it builds the game, so a later change
// would do nothing.
std::string set_before_start(Session& s, const char* what) {
  return s.started() ? std::string(what) + " must come before the first command that runs the game" : "";
}

// Registered with false, so the script runner does not start the game before it. With true the
// game would already be running and the check below would refuse every call. The same holds for
// level and data.
RegisterCommand size_cmd("size", false, [](Session& s, const std::string& args) -> std::string {
  if (auto err = set_before_start(s, "size"); !err.empty()) return err;
  auto w = split_words(args);
  long long width, height;
  if (w.size() != 2 || !parse_int(w[0], width) || !parse_int(w[1], height) || width < 0 || height < 0)
    return "usage: size W H";
  s.width = static_cast<int>(width);
  s.height = static_cast<int>(height);
  return "";
});

RegisterCommand level_cmd("level", false, [](Session& s, const std::string& args) -> std::string {
  if (auto err = set_before_start(s, "level"); !err.empty()) return err;
  long long n;
  // 0 is refused because Session::ensure_started takes a level of 0 as not set.
  if (!parse_int(args, n) || n < 1) return "usage: level N (N >= 1)";
  s.level = n;
  return "";
});

RegisterCommand data_cmd("data", false, [](Session& s, const std::string& args) -> std::string {
  if (auto err = set_before_start(s, "data"); !err.empty()) return err;
  if (args.empty()) return "usage: data DIR";
  // The whole argument is the path, so it may contain blanks.
  s.data_dir = args;
  return "";
});

RegisterCommand frames_cmd("frames", true, [](Session& s, const std::string& args) -> std::string {
  auto w = split_words(args);
  long long n;
  double dt = kFrame;
  // The word count is tested before w[0] and w[1] are read, so the order of these conditions
  // matters. Without a second word dt stays at 1/60 s.
  if (w.empty() || w.size() > 2 || !parse_int(w[0], n) || n < 0 || (w.size() == 2 && !parse_double(w[1], dt)))
    return "usage: frames N [DT]";
  s.frames(static_cast<int>(n), dt);
  return "";
});

// Shared by all commands that tap. The gesture is only queued, so one frame runs before the next
// script line.
std::string tap_at(Session& s, engine::Vec2 p) {
  automation::queue_tap(*s.tree, p);
  s.frames(1, kFrame);
  return "";
}

RegisterCommand tap_cmd("tap", true, [](Session& s, const std::string& args) -> std::string {
  auto w = split_words(args);
  double x, y;
  if (w.size() != 2 || !parse_double(w[0], x) || !parse_double(w[1], y)) return "usage: tap X Y";
  return tap_at(s, {static_cast<float>(x), static_cast<float>(y)});
});

// Presses, moves in equal steps with one frame after each, then releases. "drag 100 200 60 0 3"
// presses at (100, 200), moves to x = 120, 140 and 160, and releases there, taking 1 + 3 + 1 = 5
// frames.
RegisterCommand drag_cmd("drag", true, [](Session& s, const std::string& args) -> std::string {
  auto w = split_words(args);
  double x, y, dx, dy;
  long long steps;
  if (w.size() != 5 || !parse_double(w[0], x) || !parse_double(w[1], y) || !parse_double(w[2], dx) ||
      !parse_double(w[3], dy) || !parse_int(w[4], steps) || steps < 1)
    return "usage: drag X Y DX DY STEPS";
  engine::Vec2 p(static_cast<float>(x), static_cast<float>(y));
  // steps is at least 1 here, so the division is valid, and it is done in double, so fractions of
  // a pixel are kept.
  engine::Vec2 step(static_cast<float>(dx / steps), static_cast<float>(dy / steps));
  automation::queue_press(*s.tree, p);
  s.frames(1, kFrame);
  for (long long i = 0; i < steps; ++i) {
    p += step;
    automation::queue_motion(*s.tree, p, step);
    s.frames(1, kFrame);
  }
  automation::queue_release(*s.tree, p);
  s.frames(1, kFrame);
  return "";
});

// Builds a command that looks up a record by id and taps where it is on screen. Both values are
// captured by copy because the returned command outlives this call; what must therefore point to
// text that lasts, such as a literal.
template <class Locate>
Command tap_record(const char* what, Locate locate) {
  return [what, locate](Session& s, const std::string& args) -> std::string {
    long long id;
    if (!parse_int(args, id)) return std::string("usage: tap-") + what + " ID";
    // An empty result means there is no place to tap, and it is reported as an error instead of
    // tapping elsewhere.
    auto p = locate(*s.game, id);
    if (!p) return std::string("no ") + what + " " + args + " on screen";
    return tap_at(s, *p);
  };
}

RegisterCommand tap_port_cmd("tap-port", true, tap_record("port", automation::port_screen));
RegisterCommand tap_cable_cmd("tap-cable", true, tap_record("cable", automation::cable_screen));
RegisterCommand tap_device_cmd("tap-device", true, tap_record("device", automation::device_screen));

// The whole argument is the label, so labels with blanks need no quotes. The tap goes to the
// button's centre as pointer input instead of calling its handler directly.
RegisterCommand press_cmd("press", true, [](Session& s, const std::string& label) -> std::string {
  engine::Button* b = automation::find_button(*s.tree, label);
  if (!b) return "no visible, enabled button labelled '" + label + "'";
  return tap_at(s, automation::control_center_px(*s.tree, *b));
});

RegisterCommand shot_cmd("shot", true, [](Session& s, const std::string& path) -> std::string {
  if (s.headless || !s.window) return "shot needs the renderer; this run is headless";
  if (path.empty()) return "usage: shot FILE.png";
  if (!s.window->save_screenshot(*s.tree, path)) return "could not save " + path;
  return "";
});

RegisterCommand dump_cmd("dump", true, [](Session& s, const std::string& path) -> std::string {
  if (path.empty()) return "usage: dump FILE.json";
  // Binary mode keeps the line ends as written on every platform.
  std::ofstream out(path, std::ios::binary);
  if (!out) return "cannot write " + path;
  out << engine::dump_json_tabs(automation::dump_state(*s.game)) << "\n";
  return out ? "" : "cannot write " + path;
});

}  // namespace
}  // namespace shot
