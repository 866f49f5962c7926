/*
 * Drives a scene tree from a window: pump events, measure the time passed, run a frame, draw,
 * until the window asks to stop.
 */
#include "engine/app/app.h"

#include <algorithm>

#include "engine/text/font.h"

namespace engine {

int run_windowed(SceneTree& tree, const WindowSettings& settings) {
  load_default_font();
  std::unique_ptr<Window> window = open_window(settings);
  if (!window) return 1;
  tree.set_viewport_size(window->pixel_size());
  tree.set_ui_scale(SceneTree::ui_scale_for(window->pixel_size()));
  tree.start();
  // Read after start(), so loading time does not count towards the first frame.
  double last = monotonic_seconds();
  while (window->pump_events(tree)) {
    double now = monotonic_seconds();
    // A long stall (a dragged window, a debugger) must not fast-forward the game.
    double delta = std::clamp(now - last, 0.0, 0.1);
    last = now;
    // Read again each frame because the window can be resized.
    tree.set_viewport_size(window->pixel_size());
    tree.set_ui_scale(SceneTree::ui_scale_for(window->pixel_size()));
    tree.frame(delta);
    window->render_and_present(tree);
  }
  return 0;
}

}  // namespace engine
