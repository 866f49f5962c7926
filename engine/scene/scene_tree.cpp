/*
 * Runs the scene frame by frame and routes input through the interface to the game. A frame polls
 * the pumps, lays out controls, delivers queued input, ticks the game, advances tweens and timers,
 * then runs deferred calls and frees queued nodes. Layout is repeated after each pointer event and
 * after freeing, because hit tests read the rectangles it leaves behind. Focus, the pointer grab
 * and timer owners are weak handles, so they can go empty when nodes are freed.
 */
#include "engine/scene/scene_tree.h"

#include <algorithm>
#include <cmath>

namespace engine {

SceneTree::SceneTree(std::shared_ptr<Node> root) : root_(std::move(root)) {
  if (root_) root_->root_tree_ = this;
}

SceneTree::~SceneTree() {
  tweens_.clear();
  timers_.clear();
  deferred_.clear();
  // The root is shared and may outlive the tree, so its back pointer has to be cleared.
  if (root_) root_->root_tree_ = nullptr;
}

std::shared_ptr<Tween> SceneTree::create_tween() {
  auto t = std::make_shared<Tween>();
  tweens_.push_back(t);
  return t;
}

std::uint64_t SceneTree::create_timer(double seconds, std::function<void()> fn, Handle<Node> owner) {
  std::uint64_t id = next_timer_id_++;
  // Remembered apart, because a handle whose node was freed looks the same as one that was never
  // set.
  bool has_owner = owner.valid();
  timers_.push_back({id, seconds, std::move(fn), std::move(owner), has_owner});
  return id;
}

void SceneTree::cancel_timer(std::uint64_t id) {
  std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

bool SceneTree::timer_pending(std::uint64_t id) const {
  return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
}

void SceneTree::call_deferred(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }

void SceneTree::queue_free(Node* node) {
  // The handle is made through shared_from_this, so the node must already be owned by a
  // shared_ptr.
  if (node) free_queue_.emplace_back(node);
}

void SceneTree::start() {
  if (started_) return;
  // Set before ready() so that a nested start() does nothing. Hooks have to be in place by now, as
  // ready() isn't tried again later.
  started_ = true;
  if (hooks_) hooks_->ready();
}

void SceneTree::frame(double delta) {
  start();
  for (std::size_t i = 0; i < pumps_.size(); ++i) pumps_[i]();
  layout_ui();
  // Input arrives before the tick, as the platform delivers it.
  std::vector<PointerEvent> pointer;
  // Swapped out first, so events pushed while these are dispatched wait for the next frame.
  pointer.swap(pending_pointer_);
  for (const auto& e : pointer) {
    dispatch_pointer(e);
    layout_ui();
  }
  std::vector<KeyEvent> keys;
  keys.swap(pending_keys_);
  for (const auto& e : keys) dispatch_key(e);

  if (hooks_) hooks_->tick(delta);

  // Animations: a tween added during this pass first runs next frame.
  std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
    // Holding a copy of the pointer keeps the tween alive if create_tween() reallocates the list
    // during advance().
    auto tw = tweens_[i];
    tw->advance(delta);
  }
  std::erase_if(tweens_, [](const auto& t) { return t->finished(); });

  // One-shot timers fire in the order they were made.
  std::vector<std::uint64_t> due;
  // Only ids are collected here, since callbacks may add or cancel timers. With 0.02 s left and
  // frames of 0.016 s, a timer keeps 0.004 s after the first frame and fires in the second.
  for (auto& t : timers_) {
    t.left -= delta;
    if (t.left <= 0) due.push_back(t.id);
  }
  for (std::uint64_t id : due) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers_.end()) continue;  // cancelled by an earlier timer
    Timer t = std::move(*it);
    // Erased before the call, so timer_pending() is already false inside the callback and changes
    // to the list can't disturb it.
    timers_.erase(it);
    if (t.has_owner && !t.owner.valid()) continue;
    if (t.fn) t.fn();
  }

  // Deferred calls come before freeing, so nodes they queue are freed in this same frame.
  run_deferred();
  free_queued();
  layout_ui();
  time_ += delta;
  ++frames_;
}

void SceneTree::run_deferred() {
  // Calls queued while the queue runs join its end and run in the same pass.
  for (std::size_t i = 0; i < deferred_.size(); ++i) {
    // Moved out because the call may append to deferred_ and reallocate it under the running
    // function.
    auto fn = std::move(deferred_[i]);
    if (fn) fn();
  }
  deferred_.clear();
}

void SceneTree::free_queued() {
  std::vector<Handle<Node>> queue;
  queue.swap(free_queue_);
  // Holds the detached subtrees until the loop ends, so a queued descendant of a queued node is
  // still alive when its turn comes.
  std::vector<std::shared_ptr<Node>> dying;
  for (auto& h : queue) {
    Node* n = h.get();
    // Skips nodes already gone, queued twice or detached meanwhile. A root has no parent and so
    // isn't freed this way.
    if (!n || !n->parent()) continue;
    dying.push_back(n->parent()->remove_child(n));
  }
  dying.clear();  // handles to the freed subtrees read as gone from here on
}

namespace {
void layout_layer(Node* n, Vec2 viewport) {
  for (const auto& child : n->children()) {
    if (auto* c = dynamic_cast<Control*>(child.get())) {
      // Only the outermost controls are placed against the viewport; from there layout_children()
      // takes over.
      c->set_rect(c->place_in({0, 0, viewport.x, viewport.y}));
      c->layout_children();
    } else if (dynamic_cast<CanvasLayer*>(child.get()) == nullptr) {
      layout_layer(child.get(), viewport);
    }
  }
}

void find_layers(Node* n, Vec2 viewport) {
  for (const auto& child : n->children()) {
    if (dynamic_cast<CanvasLayer*>(child.get())) {
      layout_layer(child.get(), viewport);
    } else if (!dynamic_cast<Control*>(child.get())) {
      find_layers(child.get(), viewport);
    }
  }
}

// Parents go in before their children and siblings in list order, which gives the drawing order. A
// hidden layer or control leaves out its whole subtree.
void collect(Node* n, std::vector<Control*>& out) {
  for (const auto& child : n->children()) {
    Node* c = child.get();
    if (auto* layer = dynamic_cast<CanvasLayer*>(c)) {
      if (!layer->visible) continue;
    } else if (auto* ctl = dynamic_cast<Control*>(c)) {
      if (!ctl->visible) continue;
      out.push_back(ctl);
    }
    collect(c, out);
  }
}

// A control is clipped by every scroll area it sits in.
bool inside_clip(const Control* c, Vec2 p) {
  for (const Node* n = c->parent(); n; n = n->parent()) {
    if (auto* s = dynamic_cast<const ScrollContainer*>(n); s && !s->rect().contains(p)) return false;
  }
  return true;
}

ScrollContainer* scroll_ancestor(const Control* c) {
  for (Node* n = c->parent(); n; n = n->parent()) {
    if (auto* s = dynamic_cast<ScrollContainer*>(n)) return s;
  }
  return nullptr;
}
}  // namespace

void SceneTree::layout_ui() {
  if (root_) find_layers(root_.get(), ui_size());
}

void SceneTree::visible_controls(std::vector<Control*>& out) const {
  out.clear();
  if (root_) collect(root_.get(), out);
}

Control* SceneTree::control_at(Vec2 p) const {
  visible_controls(scratch_controls_);
  // Backwards through drawing order, so the first match is the topmost. Controls whose filter
  // isn't Stop let the pointer through to what lies beneath.
  for (auto it = scratch_controls_.rbegin(); it != scratch_controls_.rend(); ++it) {
    Control* c = *it;
    if (c->mouse_filter != MouseFilter::Stop) continue;
    if (!c->rect().contains(p) || !inside_clip(c, p)) continue;
    return c;
  }
  return nullptr;
}

float SceneTree::ui_scale_for(Vec2 viewport) {
  float shorter = std::min(viewport.x, viewport.y);
  if (shorter <= 0) return 1.0f;
  // The shorter side decides: 1920x1080 gives 1.5, while 640x480 would give 0.67 and is raised to
  // 0.75.
  return std::clamp(shorter / 720.0f, 0.75f, 3.0f);
}

void SceneTree::dispatch_pointer(const PointerEvent& pixel_event) {
  // Updated before routing, so the held state is right even when a control consumes the event.
  if (pixel_event.is_left_press()) left_held_ = true;
  if (pixel_event.kind == PointerKind::Release && (pixel_event.is_touch() || pixel_event.button == 1)) left_held_ = false;
  // Controls see interface units; the game keeps window pixels, in which the camera projects.
  PointerEvent e = pixel_event;
  // At scale 1.5, window pixel (300, 150) becomes interface position (200, 100).
  e.position /= ui_scale_;
  e.relative /= ui_scale_;
  // Hover follows the mouse over every button.
  if (e.kind == PointerKind::Motion && !e.is_touch()) {
    visible_controls(scratch_controls_);
    Control* top = control_at(e.position);
    for (Control* c : scratch_controls_) {
      // The grabbing button is left out because it gets this event further down.
      if (auto* b = dynamic_cast<Button*>(c); b && b != pointer_grab_.get()) {
        PointerEvent away = e;
        // Buttons that aren't topmost are told the pointer is far away, so a covered one doesn't
        // take it to be over itself.
        if (b != top) away.position = Vec2(-1e9f, -1e9f);
        b->on_pointer(away);
      }
    }
  }

  Control* grab = pointer_grab_.get();
  // A new press ignores an old grab and picks its target afresh.
  if (grab && e.kind != PointerKind::Press) {
    // A drag that starts on a button inside a scroll area becomes a scroll.
    if (e.kind == PointerKind::Motion) {
      if (auto* b = dynamic_cast<Button*>(grab)) {
        if (ScrollContainer* s = scroll_ancestor(b)) {
          // Adds up travel in both directions, in interface units: moves of 4, -4 and 3 make 11
          // and pass the threshold.
          scroll_drag_ += std::abs(e.relative.y);
          if (scroll_drag_ > 10.0f) {
            b->cancel_press();
            // The scroll area never saw the real press, so it gets one made from this motion
            // before the motion itself arrives.
            PointerEvent press = e;
            press.kind = PointerKind::Press;
            press.button = 1;
            s->on_pointer(press);
            pointer_grab_ = Handle<Control>(static_cast<Control*>(s));
            grab = s;
          }
        }
      }
    }
    grab->on_pointer(e);
    if (e.kind == PointerKind::Release) pointer_grab_.reset();
    return;
  }
  if (e.kind == PointerKind::Wheel) {
    visible_controls(scratch_controls_);
    for (auto it = scratch_controls_.rbegin(); it != scratch_controls_.rend(); ++it) {
      // Wheel events look past other controls to the scroll area drawn last under the pointer.
      if (auto* s = dynamic_cast<ScrollContainer*>(*it); s && s->rect().contains(e.position)) {
        s->on_pointer(e);
        return;
      }
    }
  }
  // Motion and release without a grabbing control belong to whoever took the
  // press: the game, when no control did.
  if (e.kind == PointerKind::Motion || e.kind == PointerKind::Release) {
    if (hooks_) hooks_->unhandled_pointer(pixel_event);
    return;
  }
  Control* target = control_at(e.position);
  if (target) {
    if (e.kind == PointerKind::Press) {
      if (!target->wants_focus()) set_focus(nullptr);
      pointer_grab_ = Handle<Control>(target);
      scroll_drag_ = 0;
    }
    // control_at() picks Stop controls, so an event with a target normally ends here even if
    // on_pointer() declines it.
    if (target->on_pointer(e) || target->mouse_filter == MouseFilter::Stop) return;
  } else if (e.kind == PointerKind::Press) {
    set_focus(nullptr);
  }
  if (hooks_) hooks_->unhandled_pointer(pixel_event);
}

void SceneTree::dispatch_key(const KeyEvent& e) {
  // A focused control that is hidden gets no keys but keeps the focus.
  if (Control* f = focused(); f && f->is_visible_in_tree()) f->on_key(e);
}

Control* SceneTree::focused() const { return focus_.get(); }

void SceneTree::set_focus(Control* c) { focus_ = c ? Handle<Control>(c) : Handle<Control>(); }

}  // namespace engine
