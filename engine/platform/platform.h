#pragma once
// The seam to the operating system's window: events, size, presenting frames.
// The SDL implementation lives in sdl_window.*; headless runs need none.
#include <memory>
#include <string>

#include "engine/math/types.h"

namespace engine {

class SceneTree;

struct WindowSettings {
  std::string title = "Spindrel";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool hidden = false;  // render offscreen-style into a hidden window (screenshots)
};

class Window {
 public:
  virtual ~Window() = default;
  // Feeds pending OS events to the tree; returns false once the user closed the window.
  virtual bool pump_events(SceneTree& tree) = 0;
  // Drawable size in pixels (high-DPI included); the tree's viewport.
  virtual Vec2 pixel_size() const = 0;
  // Draws the tree and presents; paces itself when vsync is unavailable.
  virtual void render_and_present(SceneTree& tree) = 0;
  // Renders the tree and writes the frame as PNG; false on failure.
  virtual bool save_screenshot(SceneTree& tree, const std::string& png_path) = 0;
  virtual std::string clipboard_text() const = 0;
};

// Opens an SDL window with an OpenGL context; null (with one line on standard
// error) when no window or context can be made.
std::unique_ptr<Window> open_window(const WindowSettings& settings);

// Seconds from a monotonic clock.
double monotonic_seconds();

}  // namespace engine
