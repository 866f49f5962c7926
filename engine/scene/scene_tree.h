#pragma once
// The running tree: the root node, the window's size, the current camera,
// animations, one-shot timers, deferred calls and the end-of-frame freeing,
// and the routing of input to the interface first and the game second.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/input/events.h"
#include "engine/scene/camera.h"
#include "engine/scene/node.h"
#include "engine/ui/control.h"

namespace engine {

// What the game offers the tree; `Main` implements it.
class GameHooks {
 public:
  virtual ~GameHooks() = default;
  virtual void ready() = 0;                                  // start-up, once
  virtual void tick(double delta) = 0;                       // every frame
  virtual void unhandled_pointer(const PointerEvent&) = 0;   // input no control consumed
};

class SceneTree {
 public:
  explicit SceneTree(std::shared_ptr<Node> root);
  ~SceneTree();

  Node* root() const { return root_.get(); }
  void set_hooks(GameHooks* hooks) { hooks_ = hooks; }

  // The window's visible size in pixels (may be 0 when minimised).
  Vec2 viewport_size() const { return viewport_; }
  void set_viewport_size(Vec2 size) { viewport_ = size; }

  // The interface is laid out in interface units: pixels divided by this
  // scale, so controls and text keep their size on large and high-DPI screens.
  float ui_scale() const { return ui_scale_; }
  void set_ui_scale(float scale) { ui_scale_ = scale > 0.01f ? scale : 1.0f; }
  // The viewport in interface units.
  Vec2 ui_size() const { return viewport_ / ui_scale_; }
  // A scale suited to a viewport: 1 at 720 pixels on the shorter side.
  static float ui_scale_for(Vec2 viewport);

  // The 3D view's own background, seen wherever no object is drawn (sRGB).
  Color background_color() const { return background_color_; }
  void set_background_color(Color c) { background_color_ = c; }

  Camera3D* current_camera() const { return camera_.get(); }
  void set_current_camera(Camera3D* camera) { camera_ = camera; }

  std::shared_ptr<Tween> create_tween();
  // Calls `fn` once after `seconds` of frames, unless cancelled; skipped when
  // `owner` is set and has been freed by then. Returns an id for cancel_timer.
  std::uint64_t create_timer(double seconds, std::function<void()> fn, Handle<Node> owner = {});
  void cancel_timer(std::uint64_t id);
  bool timer_pending(std::uint64_t id) const;
  // Runs `fn` at the end of the current frame, after the others queued before it.
  void call_deferred(std::function<void()> fn);
  void queue_free(Node* node);

  // Whether the left mouse button (or a finger) is held now.
  bool left_button_held() const { return left_held_; }
  void set_left_button_held(bool held) { left_held_ = held; }

  // Input for the next frame.
  void push_pointer(const PointerEvent& e) { pending_pointer_.push_back(e); }
  void push_key(const KeyEvent& e) { pending_keys_.push_back(e); }

  // Work polled at the start of every frame, before input (network completions).
  void add_pump(std::function<void()> fn) { pumps_.push_back(std::move(fn)); }

  // Runs start-up (the game's ready) once, before the first frame.
  void start();
  // One frame: input, tick, animations and timers, deferred calls, freeing.
  void frame(double delta);
  std::uint64_t frame_count() const { return frames_; }
  double time() const { return time_; }

  // Lays out every interface control for the current viewport.
  void layout_ui();
  // Visible controls in drawing order (later ones on top).
  void visible_controls(std::vector<Control*>& out) const;
  // The topmost control under `p` (interface units) that consumes pointer input, or null.
  Control* control_at(Vec2 p) const;
  // Sends one pointer event (window pixels) through the interface, then to the game.
  void dispatch_pointer(const PointerEvent& e);
  void dispatch_key(const KeyEvent& e);

  Control* focused() const;
  void set_focus(Control* c);

 private:
  struct Timer {
    std::uint64_t id;
    double left;
    std::function<void()> fn;
    Handle<Node> owner;
    bool has_owner;
  };
  void run_deferred();
  void free_queued();

  std::shared_ptr<Node> root_;
  GameHooks* hooks_ = nullptr;
  Vec2 viewport_{1280, 720};
  float ui_scale_ = 1.0f;
  Color background_color_{0.035f, 0.043f, 0.060f, 1.0f};
  Handle<Camera3D> camera_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  std::vector<Timer> timers_;
  std::uint64_t next_timer_id_ = 1;
  std::vector<std::function<void()>> deferred_;
  std::vector<std::function<void()>> pumps_;
  std::vector<Handle<Node>> free_queue_;
  std::vector<PointerEvent> pending_pointer_;
  std::vector<KeyEvent> pending_keys_;
  Handle<Control> focus_;
  Handle<Control> pointer_grab_;  // the control that took the press gets the rest of the gesture
  float scroll_drag_ = 0;
  bool left_held_ = false;
  bool started_ = false;
  std::uint64_t frames_ = 0;
  double time_ = 0;
  mutable std::vector<Control*> scratch_controls_;
};

}  // namespace engine
