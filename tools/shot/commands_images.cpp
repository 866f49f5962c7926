// Commands for the picture screens: pressing a button in one row of the
// content menu, scrolled into view first.
#include "tools/automation/automation.h"
#include "tools/automation/dump_images.h"
#include "tools/shot/session.h"

namespace shot {
namespace {

constexpr double kFrame = 1.0 / 60.0;

RegisterCommand press_row_cmd("press-row", true, [](Session& s, const std::string& args) -> std::string {
  std::size_t blank = args.find(' ');
  long long row = -1;
  if (blank == std::string::npos || !parse_int(args.substr(0, blank), row) || row < 0)
    return "usage: press-row N LABEL";
  std::string label = args.substr(blank + 1);
  engine::Button* b = automation::content_menu_row_button(*s.game, static_cast<std::size_t>(row), label);
  if (!b) return "no visible, enabled button labelled '" + label + "' in row " + std::to_string(row);
  if (auto* scroll = s.game->content_menu_scroll.get()) scroll->ensure_visible(b->rect());
  automation::queue_tap(*s.tree, automation::control_center_px(*s.tree, *b));
  s.frames(1, kFrame);
  return "";
});

}  // namespace
}  // namespace shot
