#pragma once
// Interface controls, laid out in pixels from fractions of their parent's
// rectangle. A later-added control is drawn above and receives input first.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/label3d.h"
#include "engine/scene/node.h"
#include "engine/ui/style.h"

namespace engine {

class Texture;
struct PointerEvent;
struct KeyEvent;

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  Rect intersected(const Rect& o) const;
};

enum class MouseFilter { Stop, Pass };

// The layer that holds interface controls over the 3D view.
class CanvasLayer : public Node {
 public:
  using Node::Node;
  bool visible = true;
  const char* type_name() const override { return "CanvasLayer"; }
};

class Control : public Node {
 public:
  using Node::Node;

  bool visible = true;
  MouseFilter mouse_filter = MouseFilter::Stop;
  // Fractions of the parent's rectangle (0..1) for each edge, plus pixel offsets.
  float anchor_left = 0, anchor_top = 0, anchor_right = 0, anchor_bottom = 0;
  float offset_left = 0, offset_top = 0, offset_right = 0, offset_bottom = 0;
  Vec2 custom_min_size{0, 0};
  // Inside boxes: take an equal share of the spare room along the box's axis.
  bool expand_h = false;
  bool expand_v = false;
  float stretch_ratio = 1.0f;

  void set_anchors(float left, float top, float right, float bottom) {
    anchor_left = left, anchor_top = top, anchor_right = right, anchor_bottom = bottom;
  }
  void set_offsets(float left, float top, float right, float bottom) {
    offset_left = left, offset_top = top, offset_right = right, offset_bottom = bottom;
  }
  // Covers the whole parent.
  void set_full_rect() { set_anchors(0, 0, 1, 1), set_offsets(0, 0, 0, 0); }

  // When the content needs more room than the anchors give, grow evenly on
  // both sides (a panel centred on its anchors) instead of right and down.
  bool grow_centered = false;

  // Places the control inside `parent` by its anchors, offsets and minimum size.
  Rect place_in(const Rect& parent) const;

  // Rectangle on screen in pixels, set by the last layout pass.
  const Rect& rect() const { return rect_; }
  void set_rect(const Rect& r) { rect_ = r; }

  bool is_visible_in_tree() const;

  // Smallest size the control can take when given `width` (wrapping text
  // grows taller as it gets narrower).
  virtual Vec2 min_size_for_width(float width) const;
  Vec2 min_size() const { return min_size_for_width(-1); }
  // Places the children inside rect().
  virtual void layout_children();

  // Pointer and key handling; return true to consume.
  virtual bool on_pointer(const PointerEvent&) { return false; }
  virtual bool on_key(const KeyEvent&) { return false; }
  virtual bool wants_focus() const { return false; }

  const char* type_name() const override { return "Control"; }

 protected:
  Vec2 children_min_size(float width) const;
  Rect rect_;
};

// A styled box that places its children inside its content margins.
class Panel : public Control {
 public:
  using Control::Control;
  StyleBox style;
  Vec2 min_size_for_width(float width) const override;
  void layout_children() override;
  Rect content_rect() const;
  const char* type_name() const override { return "Panel"; }
};

class Label : public Control {
 public:
  Label(std::string name = {}) : Control(std::move(name)) { mouse_filter = MouseFilter::Pass; }
  std::string text;
  float font_size = 18;
  Color color{0.95f, 0.97f, 1.0f, 1.0f};
  HAlign h_align = HAlign::Left;
  VAlign v_align = VAlign::Top;
  bool autowrap = false;
  Color shadow_color{0, 0, 0, 0};
  Vec2 shadow_offset{1, 1};
  // Drawn behind the text when its background or border shows; its margins
  // pad the text.
  StyleBox background;

  Vec2 min_size_for_width(float width) const override;
  // Lines as drawn in the current rectangle (inside the background's margins).
  std::vector<std::string> lines() const;
  const char* type_name() const override { return "Label"; }

 private:
  // Layout asks every frame for the size of text that rarely changes, and
  // wrapping builds strings: the last answer is kept with what it came from,
  // so an idle frame measures nothing and allocates nothing.
  struct MeasuredSize {
    bool valid = false;
    std::string text;
    const void* font = nullptr;
    float font_size = 0, width = 0, margin_x = 0, margin_y = 0;
    bool autowrap = false;
    Vec2 size;
  };
  Vec2 measure_text(float width) const;
  mutable MeasuredSize measured_;
};

class Button : public Control {
 public:
  using Control::Control;
  enum class Look { Normal, Hovered, Pressed, Disabled };
  std::string text;
  float font_size = 18;
  bool disabled = false;
  StyleBox styles[4];
  bool has_style[4] = {true, true, true, false};
  Color font_colors[4] = {{0.95f, 0.97f, 1, 1}, {1, 1, 1, 1}, {0.9f, 0.95f, 1, 1}, {0.6f, 0.6f, 0.6f, 0.6f}};
  std::function<void()> on_pressed;
  // In a crowded row the button may get less room than its text needs; the
  // text is then drawn smaller to fit instead of pushing the row off screen.
  bool shrink_text = false;

  Look look() const;
  // The font size the text is drawn at in the current rectangle.
  float text_px() const;
  const StyleBox& current_style() const;
  Color current_font_color() const;
  bool is_hovered() const { return hovered_; }
  bool is_held() const { return held_; }
  // Forgets a press in progress (a scroll area took the drag over).
  void cancel_press() { held_ = false; }
  // Simulates a full click (used by the automation driver).
  void press() {
    if (!disabled && on_pressed) on_pressed();
  }

  Vec2 min_size_for_width(float width) const override;
  bool on_pointer(const PointerEvent&) override;
  const char* type_name() const override { return "Button"; }

 private:
  bool hovered_ = false;
  bool held_ = false;
  int held_finger_ = -1;
};

class LineEdit : public Control {
 public:
  using Control::Control;
  std::string text;
  std::string placeholder;
  bool secret = false;
  float font_size = 18;
  StyleBox style;
  StyleBox focus_style;
  Color font_color{0.95f, 0.97f, 1, 1};
  Color placeholder_color{0.6f, 0.65f, 0.72f, 0.8f};
  std::function<void(const std::string&)> on_text_changed;
  std::function<void()> on_submitted;

  // Caret position in bytes into `text` (always on a code point boundary).
  std::size_t caret() const { return caret_; }
  void set_caret(std::size_t c);
  bool has_focus() const;
  void grab_focus();
  // Text as shown (dots in secret mode).
  std::string display_text() const;
  void insert_text(std::string_view utf8);

  Vec2 min_size_for_width(float width) const override;
  bool on_pointer(const PointerEvent&) override;
  bool on_key(const KeyEvent&) override;
  bool wants_focus() const override { return true; }
  const char* type_name() const override { return "LineEdit"; }

 private:
  std::size_t caret_ = 0;
};

// Vertical or horizontal stack with a fixed gap; children marked to expand
// share the spare room equally (by stretch ratio).
class BoxContainer : public Control {
 public:
  BoxContainer(std::string name, bool vertical) : Control(std::move(name)), vertical_(vertical) {
    mouse_filter = MouseFilter::Pass;
  }
  float separation = 4;
  bool vertical() const { return vertical_; }
  Vec2 min_size_for_width(float width) const override;
  void layout_children() override;
  const char* type_name() const override { return vertical_ ? "VBoxContainer" : "HBoxContainer"; }

 private:
  bool vertical_;
  // Lists reused by every layout pass, so an idle frame allocates nothing.
  mutable std::vector<Control*> measure_kids_;
  std::vector<Control*> layout_kids_;
  std::vector<float> sizes_;
};

class VBoxContainer : public BoxContainer {
 public:
  VBoxContainer(std::string name = {}) : BoxContainer(std::move(name), true) {}
};
class HBoxContainer : public BoxContainer {
 public:
  HBoxContainer(std::string name = {}) : BoxContainer(std::move(name), false) {}
};

// A vertical scroll area for one child that is as wide as the area.
class ScrollContainer : public Control {
 public:
  using Control::Control;
  float scroll_y() const { return scroll_y_; }
  void set_scroll_y(float y);
  float max_scroll() const;
  // Scrolls so that `child_rect` (screen pixels) is fully in view.
  void ensure_visible(const Rect& child_rect);
  Vec2 min_size_for_width(float width) const override;
  void layout_children() override;
  bool on_pointer(const PointerEvent&) override;
  const char* type_name() const override { return "ScrollContainer"; }

 private:
  float scroll_y_ = 0;
  float content_height_ = 0;
  bool dragging_ = false;
  float drag_travel_ = 0;
};

// Shows a texture scaled to fit inside, aspect kept, centred.
class TextureRect : public Control {
 public:
  TextureRect(std::string name = {}) : Control(std::move(name)) { mouse_filter = MouseFilter::Pass; }
  std::shared_ptr<Texture> texture;
  Color modulate{1, 1, 1, 1};
  std::function<void(const PointerEvent&)> on_gui_input;
  // The part of rect() that the picture covers.
  Rect picture_rect() const;
  bool on_pointer(const PointerEvent&) override;
  const char* type_name() const override { return "TextureRect"; }
};

}  // namespace engine
