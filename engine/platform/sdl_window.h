#pragma once
// The desktop window: SDL for the window, its events and the OpenGL context
// (3.3 core, or ES 3.0 where that is all there is), our renderer for drawing.
#include <memory>
#include <string>

#include "engine/platform/frame_pacer.h"
#include "engine/platform/input_translator.h"
#include "engine/platform/platform.h"

struct SDL_Window;

namespace engine {

class Renderer;

class SdlWindow final : public Window {
 public:
  // Null (after one line on standard error) when no window or context can be made.
  static std::unique_ptr<SdlWindow> open(const WindowSettings& settings);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool pump_events(SceneTree& tree) override;
  Vec2 pixel_size() const override;
  void render_and_present(SceneTree& tree) override;
  bool save_screenshot(SceneTree& tree, const std::string& png_path) override;
  std::string clipboard_text() const override;

  bool is_gles() const { return gles_; }
  int samples() const;
  bool paces_itself() const { return pacer_.pacing(); }
  // Benchmarks time frames back to back; the game never turns pacing off.
  void set_frame_pacing(bool on) { pacing_enabled_ = on; }

 private:
  SdlWindow(SDL_Window* window, void* context, bool gles, std::unique_ptr<Renderer> renderer, FramePacer pacer);
  void update_sizes(SceneTree* tree);

  SDL_Window* window_;
  void* context_;  // SDL_GLContext
  bool gles_;
  std::unique_ptr<Renderer> renderer_;
  FramePacer pacer_;
  InputTranslator input_;
  bool quit_ = false;
  bool pacing_enabled_ = true;
};

}  // namespace engine
