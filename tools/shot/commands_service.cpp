// The driver's commands for the account service: typing into a text input
// found by its placeholder, and waiting until the service client is idle.
#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/platform/platform.h"
#include "tools/automation/automation.h"
#include "tools/shot/session.h"

namespace shot {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// fill "PLACEHOLDER" TEXT: the placeholder is quoted, the text is the rest of the line.
RegisterCommand fill_cmd("fill", true, [](Session& s, const std::string& args) -> std::string {
  const char* usage = "usage: fill \"PLACEHOLDER\" TEXT";
  if (args.empty() || args[0] != '"') return usage;
  const std::size_t close = args.find('"', 1);
  if (close == std::string::npos) return usage;
  const std::string placeholder = args.substr(1, close - 1);
  std::string text = args.substr(close + 1);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  engine::LineEdit* input = automation::find_line_edit(*s.tree, placeholder);
  if (!input) return "no visible text input with placeholder '" + placeholder + "'";
  input->text = text;
  input->set_caret(text.size());
  if (input->on_text_changed) input->on_text_changed(input->text);
  s.frames(1, kFrame);
  return "";
});

// wait-idle SECONDS: frames in real time until no request runs and no download waits.
RegisterCommand wait_idle_cmd("wait-idle", true, [](Session& s, const std::string& args) -> std::string {
  double limit = 0;
  if (!parse_double(args, limit) || limit < 0) return "usage: wait-idle SECONDS";
  const double start = engine::monotonic_seconds();
  double last = start;
  for (;;) {
    if (s.game->wl_pending_request.empty() && s.game->wl_download_queue.empty()) return "";
    const double now = engine::monotonic_seconds();
    if (now - start > limit) {
      return "still busy after " + args + " s: " + s.game->wl_pending_request;
    }
    s.frames(1, std::max(kFrame, now - last));
    last = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
});

}  // namespace
}  // namespace shot
