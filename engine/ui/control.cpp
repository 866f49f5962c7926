/*
 * Lays out the interface's controls and handles their pointer and key input. Sizes are asked for
 * from the parent down through min_size_for_width and combined on the way back; then a parent sets
 * each child's rectangle before calling its layout_children, which reads that rectangle. Pointer
 * handlers test against the rectangles of the last layout and return whether the event was taken.
 * Text sizes come from the default font, with fallbacks when there is none. A negative width in a
 * size request means the width is not known yet.
 */
#include "engine/ui/control.h"

#include <algorithm>
#include <cmath>

#include "engine/image/texture.h"
#include "engine/input/events.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"

namespace engine {

// Rectangles that don't meet give a zero size, never a negative one: spans 0 to 10 and 20 to 30
// give x0 = 20, x1 = 10 and width 0.
Rect Rect::intersected(const Rect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// One hidden control or canvas layer among the ancestors is enough to hide this one; nodes of
// other kinds are passed over.
bool Control::is_visible_in_tree() const {
  for (const Node* n = this; n; n = n->parent()) {
    if (auto* c = dynamic_cast<const Control*>(n); c && !c->visible) return false;
    if (auto* l = dynamic_cast<const CanvasLayer*>(n); l && !l->visible) return false;
  }
  return true;
}

Vec2 Control::children_min_size(float width) const {
  Vec2 m{0, 0};
  // Takes the largest child on each axis, not the sum, since these children share the same area.
  for (const auto& child : children()) {
    auto* c = dynamic_cast<Control*>(child.get());
    if (!c || !c->visible) continue;
    m = glm::max(m, c->min_size_for_width(width));
  }
  return m;
}

Vec2 Control::min_size_for_width(float) const { return custom_min_size; }

// Anchors are fractions of the parent and offsets are pixels added to them. With a parent 800 wide
// at 0, both side anchors at 0.5 and offsets -100 and 100, the control spans 300 to 500.
Rect Control::place_in(const Rect& parent) const {
  Rect r;
  r.x = parent.x + parent.w * anchor_left + offset_left;
  r.y = parent.y + parent.h * anchor_top + offset_top;
  float x1 = parent.x + parent.w * anchor_right + offset_right;
  float y1 = parent.y + parent.h * anchor_bottom + offset_bottom;
  Vec2 m = min_size_for_width(x1 - r.x);
  r.w = std::max(x1 - r.x, m.x);
  r.h = std::max(y1 - r.y, m.y);
  // Without this, growth to the minimum size goes right and down. Centred, it is split: a span of
  // 300 to 500 with a minimum of 260 starts at 270. The right-hand side still reads the old r.x.
  if (grow_centered) {
    r.x -= (r.w - (x1 - r.x)) * 0.5f;
    r.y -= (r.h - (y1 - r.y)) * 0.5f;
  }
  return r;
}

// Hidden children are placed as well here, unlike in the box and scroll containers.
void Control::layout_children() {
  for (const auto& child : children()) {
    auto* c = dynamic_cast<Control*>(child.get());
    if (!c) continue;
    c->set_rect(c->place_in(rect_));
    c->layout_children();
  }
}

// ---- Panel

Rect Panel::content_rect() const {
  return {rect_.x + style.margin_left, rect_.y + style.margin_top,
          std::max(0.0f, rect_.w - style.margin_left - style.margin_right),
          std::max(0.0f, rect_.h - style.margin_top - style.margin_bottom)};
}

Vec2 Panel::min_size_for_width(float width) const {
  float mx = style.margin_left + style.margin_right, my = style.margin_top + style.margin_bottom;
  // The margins come off before the children are asked and are added back to their answer. An
  // unknown width is passed on as -1, because clamping would turn it into a real width of 0.
  Vec2 inner = children_min_size(width < 0 ? -1 : std::max(0.0f, width - mx));
  return glm::max(custom_min_size, inner + Vec2(mx, my));
}

void Panel::layout_children() {
  Rect inner = content_rect();
  for (const auto& child : children()) {
    auto* c = dynamic_cast<Control*>(child.get());
    if (!c) continue;
    c->set_rect(inner);
    c->layout_children();
  }
}

// ---- Label

Vec2 Label::min_size_for_width(float width) const {
  Font* font = default_font();
  if (!font) return custom_min_size;
  float mx = background.margin_left + background.margin_right;
  float my = background.margin_top + background.margin_bottom;
  // A wrapping label's width does not matter when it gets none.
  float keyed_width = autowrap ? std::max(0.0f, width) : 0.0f;
  // The last measurement is reused while all its inputs are unchanged. Anything new that
  // measure_text reads must also be added to this comparison, or labels keep a stale size.
  const MeasuredSize& m = measured_;
  if (!(m.valid && m.font == font && m.font_size == font_size && m.width == keyed_width && m.margin_x == mx &&
        m.margin_y == my && m.autowrap == autowrap && m.text == text)) {
    measured_.size = measure_text(width);
    measured_.text = text;
    measured_.font = font;
    measured_.font_size = font_size;
    measured_.width = keyed_width;
    measured_.margin_x = mx;
    measured_.margin_y = my;
    measured_.autowrap = autowrap;
    measured_.valid = true;
  }
  return glm::max(custom_min_size, measured_.size);
}

// Needs a default font; min_size_for_width checks for one before calling.
Vec2 Label::measure_text(float width) const {
  Font* font = default_font();
  float mx = background.margin_left + background.margin_right;
  float my = background.margin_top + background.margin_bottom;
  float line_h = font->line_height(font_size);
  if (autowrap) {
    // A wrapping label can shrink to nothing in width; its height follows the width it gets.
    if (width <= 0) return Vec2(mx, line_h + my);
    // At least 1, because wrap takes a width of 0 or less as no wrapping at all.
    auto ls = font->wrap(text, font_size, std::max(1.0f, width - mx));
    return Vec2(mx, line_h * static_cast<float>(ls.size()) + my);
  }
  auto ls = font->wrap(text, font_size, 0);
  float w = 0;
  for (const auto& l : ls) w = std::max(w, font->measure(l, font_size));
  // Rounded up so the label is not a fraction narrower than its text: a line of 41.3 with margins
  // of 8 gives 50.
  return Vec2(std::ceil(w) + mx, line_h * static_cast<float>(ls.size()) + my);
}

std::vector<std::string> Label::lines() const {
  Font* font = default_font();
  if (!font) return {text};
  float inner = rect_.w - background.margin_left - background.margin_right;
  // Uses the same inner width rule as measure_text, so the number of lines matches the measured
  // height when the label gets the width it was measured for.
  return font->wrap(text, font_size, autowrap ? std::max(1.0f, inner) : 0);
}

// ---- Button

Button::Look Button::look() const {
  if (disabled) return Look::Disabled;
  // Dragging off a held button drops the pressed look, and coming back restores it.
  if (held_ && hovered_) return Look::Pressed;
  if (hovered_) return Look::Hovered;
  return Look::Normal;
}

// The look's number indexes the style and colour arrays, so their order must follow the enum. A
// look without a style of its own uses slot 0.
const StyleBox& Button::current_style() const {
  int i = static_cast<int>(look());
  if (!has_style[i]) i = 0;
  return styles[i];
}

Color Button::current_font_color() const { return font_colors[static_cast<int>(look())]; }

Vec2 Button::min_size_for_width(float) const {
  Font* font = default_font();
  const StyleBox& s = styles[0];
  Vec2 text_size{0, 0};
  // With shrink_text the text asks for no width, so it can't widen the button; text_px makes it
  // smaller instead.
  if (font) text_size = {shrink_text ? 0.0f : font->measure(text, font_size), font->line_height(font_size)};
  return glm::max(custom_min_size, text_size + Vec2(s.margin_left + s.margin_right + 16, s.margin_top + s.margin_bottom + 8));
}

float Button::text_px() const {
  Font* font = default_font();
  if (!shrink_text || !font || text.empty()) return font_size;
  const StyleBox& s = current_style();
  float room = rect_.w - s.margin_left - s.margin_right - 4;
  float widest = 0;
  for (const auto& line : font->wrap(text, font_size, 0)) widest = std::max(widest, font->measure(line, font_size));
  if (widest <= room || widest <= 0) return font_size;
  // Width grows linearly with size, so one division is enough: size 20 with a widest line of 100
  // and room for 80 gives 16. The floor of 6 wins even if the text then runs over.
  return std::max(6.0f, font_size * std::max(room, 0.0f) / widest);
}

bool Button::on_pointer(const PointerEvent& e) {
  bool inside = rect_.contains(e.position);
  switch (e.kind) {
    case PointerKind::Motion:
      // A mouse hovers at any time, but a finger only while it holds the button. Motion during a
      // hold is taken even outside the rectangle.
      if (!e.is_touch()) hovered_ = inside;
      if (held_ && e.is_touch()) hovered_ = inside;
      return held_ || inside;
    case PointerKind::Press:
      if (!inside) return false;
      if (!e.is_left_press()) return true;  // other buttons are swallowed, not acted on
      if (disabled) return true;
      held_ = true;
      held_finger_ = e.is_touch() ? e.finger : -1;
      if (e.is_touch()) hovered_ = true;
      return true;
    case PointerKind::Release: {
      if (!held_) return inside;
      // Letting go of another mouse button does not end the hold.
      if (!e.is_touch() && e.button != 1) return true;
      // The state is reset before the handler runs, since the button may be gone afterwards;
      // nothing after the call may touch a member. Released outside, or disabled meanwhile, the
      // hold ends without firing.
      held_ = false;
      if (e.is_touch()) hovered_ = false;
      if (inside && !disabled && on_pressed) {
        // The handler may rebuild the screen and free this button; copy it first.
        auto fn = on_pressed;
        fn();
      }
      return true;
    }
    case PointerKind::Wheel:
      return false;
  }
  return false;
}

// ---- LineEdit

namespace {
// Steps back over UTF-8 continuation bytes (10xxxxxx) to the start of the character before i. In a
// one-byte letter followed by a three-byte character, 4 goes to 1.
std::size_t prev_boundary(const std::string& s, std::size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}
// The forward counterpart: from 1 in that same string it goes to 4. At the end it stays there.
std::size_t next_boundary(const std::string& s, std::size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}
}  // namespace

// The caret is a byte offset where the string gets cut, so it is limited to the text's length and
// moved back to the start of a character.
void LineEdit::set_caret(std::size_t c) {
  c = std::min(c, text.size());
  while (c > 0 && c < text.size() && (static_cast<unsigned char>(text[c]) & 0xC0) == 0x80) --c;
  caret_ = c;
}

bool LineEdit::has_focus() const {
  SceneTree* t = tree();
  return t && t->focused() == this;
}

// The tree holds the focus, so outside a tree this does nothing.
void LineEdit::grab_focus() {
  if (SceneTree* t = tree()) t->set_focus(this);
}

std::string LineEdit::display_text() const {
  if (!secret) return text;
  std::string dots;
  for (std::size_t i = 0; i < text.size();) {
    next_code_point(text, i);
    // A bullet takes three bytes whatever it replaces, so caret_ does not index this string: after
    // one ASCII letter the caret is 1 but the bullets reach byte 3.
    dots += "\xE2\x80\xA2";  // a bullet per character
  }
  return dots;
}

void LineEdit::insert_text(std::string_view utf8) {
  std::string clean;
  for (char ch : utf8) {
    if (ch == '\n' || ch == '\r' || ch == '\t') continue;  // single line
    clean += ch;
  }
  if (clean.empty()) return;
  // caret_ must not be past the end, or std::string::insert throws; call set_caret after replacing
  // the text with a shorter one.
  text.insert(caret_, clean);
  caret_ += clean.size();
  if (on_text_changed) on_text_changed(text);
}

Vec2 LineEdit::min_size_for_width(float) const {
  Font* font = default_font();
  float h = font ? font->line_height(font_size) : font_size;
  return glm::max(custom_min_size, Vec2(80, h + style.margin_top + style.margin_bottom + 12));
}

bool LineEdit::on_pointer(const PointerEvent& e) {
  if (!rect_.contains(e.position)) return false;
  if (e.is_left_press()) {
    grab_focus();
    // The caret goes to the end wherever in the field the press landed.
    caret_ = text.size();
  }
  return e.kind != PointerKind::Wheel;
}

bool LineEdit::on_key(const KeyEvent& e) {
  bool changed = false;
  switch (e.key) {
    case Key::None:
      // insert_text reports the change itself, so these cases return early and on_text_changed is
      // not called twice.
      insert_text(e.text);
      return true;
    case Key::Paste:
      insert_text(e.text);
      return true;
    case Key::Backspace:
      if (caret_ > 0) {
        std::size_t p = prev_boundary(text, caret_);
        text.erase(p, caret_ - p);
        caret_ = p;
        changed = true;
      }
      break;
    case Key::Delete:
      if (caret_ < text.size()) {
        text.erase(caret_, next_boundary(text, caret_) - caret_);
        changed = true;
      }
      break;
    case Key::Left: caret_ = prev_boundary(text, caret_); break;
    case Key::Right: caret_ = next_boundary(text, caret_); break;
    case Key::Home: caret_ = 0; break;
    case Key::End: caret_ = text.size(); break;
    case Key::Enter:
      if (on_submitted) on_submitted();
      break;
    default: return false;
  }
  // Moving the caret is not a change, and neither is Backspace at the start or Delete at the end.
  if (changed && on_text_changed) on_text_changed(text);
  return true;
}

// ---- Boxes

Vec2 BoxContainer::min_size_for_width(float width) const {
  Vec2 total{0, 0};
  int count = 0;
  // A member, so its memory is reused between calls. Layout has a list of its own, which measuring
  // therefore can't overwrite.
  std::vector<Control*>& kids = measure_kids_;
  kids.clear();
  for (const auto& child : children()) {
    auto* c = dynamic_cast<Control*>(child.get());
    if (c && c->visible) kids.push_back(c);
  }
  // Along the box's direction sizes add up, with a gap between neighbours; across it the largest
  // counts.
  if (vertical_) {
    for (Control* c : kids) {
      Vec2 m = c->min_size_for_width(width);
      total.x = std::max(total.x, m.x);
      total.y += m.y;
      ++count;
    }
    if (count > 1) total.y += separation * static_cast<float>(count - 1);
  } else {
    // Width-dependent children (wrapping labels) are measured at an equal share.
    float share = -1;
    if (width > 0 && !kids.empty()) {
      // Gaps come off first: 320 wide with three children and a separation of 10 gives (320 - 20)
      // / 3 = 100 each.
      share = (width - separation * static_cast<float>(kids.size() - 1)) / static_cast<float>(kids.size());
    }
    for (Control* c : kids) {
      Vec2 m = c->min_size_for_width(share);
      total.y = std::max(total.y, m.y);
      total.x += m.x;
      ++count;
    }
    if (count > 1) total.x += separation * static_cast<float>(count - 1);
  }
  return glm::max(custom_min_size, total);
}

void BoxContainer::layout_children() {
  std::vector<Control*>& kids = layout_kids_;
  kids.clear();
  for (const auto& child : children()) {
    auto* c = dynamic_cast<Control*>(child.get());
    if (c && c->visible) kids.push_back(c);
  }
  if (kids.empty()) return;
  float gaps = separation * static_cast<float>(kids.size() - 1);
  if (vertical_) {
    std::vector<float>& heights = sizes_;
    heights.clear();
    float used = gaps, ratio_sum = 0;
    for (Control* c : kids) {
      heights.push_back(c->min_size_for_width(rect_.w).y);
      used += heights.back();
      if (c->expand_v) ratio_sum += c->stretch_ratio;
    }
    // Expanding children get their minimum plus a share of what is left. With height 310, two
    // children of 50, a gap of 10 and ratios 1 and 3, the spare 200 splits into 50 and 150, giving
    // 100 and 200. When the minimums don't fit, spare is 0 and the children run past the bottom.
    float spare = std::max(0.0f, rect_.h - used);
    float y = rect_.y;
    for (std::size_t i = 0; i < kids.size(); ++i) {
      float h = heights[i];
      if (kids[i]->expand_v && ratio_sum > 0) h += spare * kids[i]->stretch_ratio / ratio_sum;
      kids[i]->set_rect({rect_.x, y, rect_.w, h});
      kids[i]->layout_children();
      y += h + separation;
    }
  } else {
    // Children that expand share the width left after the fixed ones, equally
    // by ratio, but never below their own minimum.
    float fixed = gaps, ratio_sum = 0;
    std::vector<float>& widths = sizes_;
    widths.assign(kids.size(), 0.0f);
    for (std::size_t i = 0; i < kids.size(); ++i) {
      // No width is offered here, so a wrapping label answers with just its margins or its custom
      // minimum; it needs expand_h or that minimum to get room for text.
      widths[i] = kids[i]->min_size_for_width(-1).x;
      if (kids[i]->expand_h) {
        ratio_sum += kids[i]->stretch_ratio;
      } else {
        fixed += widths[i];
      }
    }
    float room = std::max(0.0f, rect_.w - fixed);
    // Also guards the division: when the ratios add up to 0, expanding children keep their
    // measured width.
    if (ratio_sum > 0) {
      for (std::size_t i = 0; i < kids.size(); ++i) {
        if (kids[i]->expand_h) widths[i] = room * kids[i]->stretch_ratio / ratio_sum;
      }
    }
    float x = rect_.x;
    for (std::size_t i = 0; i < kids.size(); ++i) {
      // Height is asked for at the final width, because wrapped text gets taller as it gets
      // narrower.
      float h = kids[i]->expand_v ? rect_.h : std::max(rect_.h, kids[i]->min_size_for_width(widths[i]).y);
      kids[i]->set_rect({x, rect_.y, widths[i], std::min(h, std::max(rect_.h, h))});
      kids[i]->layout_children();
      x += widths[i] + separation;
    }
  }
}

// ---- ScrollContainer

float ScrollContainer::max_scroll() const { return std::max(0.0f, content_height_ - rect_.h); }

// The limit uses the content height of the last layout, and the children move only at the next
// layout_children.
void ScrollContainer::set_scroll_y(float y) { scroll_y_ = std::clamp(y, 0.0f, max_scroll()); }

// `r` is in laid-out coordinates, with the present scroll already applied. For a view from 100 to
// 300, a rectangle from 290 to 320 scrolls by 20 more. `r` is read before the new layout, which
// could change it if it belongs to a child.
void ScrollContainer::ensure_visible(const Rect& r) {
  if (r.y < rect_.y) {
    set_scroll_y(scroll_y_ - (rect_.y - r.y));
  } else if (r.y + r.h > rect_.y + rect_.h) {
    set_scroll_y(scroll_y_ + (r.y + r.h - rect_.y - rect_.h));
  }
  layout_children();
}

// The content's size is not passed on, so a parent can make the view smaller than what it holds.
Vec2 ScrollContainer::min_size_for_width(float) const { return custom_min_size; }

void ScrollContainer::layout_children() {
  content_height_ = 0;
  for (const auto& child : children()) {
    auto* c = dynamic_cast<Control*>(child.get());
    if (!c || !c->visible) continue;
    // Content shorter than the view is stretched to fill it, while content_height_ keeps the true
    // height so that no scrolling arises from it.
    float h = std::max(rect_.h, c->min_size_for_width(rect_.w).y);
    content_height_ = std::max(content_height_, c->min_size_for_width(rect_.w).y);
    // Comes after the height is known and before the child is placed, so content that shrank is
    // not left scrolled past its end: in a view of 200, a scroll of 300 falls to 150 when the
    // content drops to 350.
    scroll_y_ = std::clamp(scroll_y_, 0.0f, max_scroll());
    c->set_rect({rect_.x, rect_.y - scroll_y_, rect_.w, h});
    c->layout_children();
  }
}

bool ScrollContainer::on_pointer(const PointerEvent& e) {
  bool inside = rect_.contains(e.position);
  switch (e.kind) {
    case PointerKind::Wheel:
      if (!inside) return false;
      set_scroll_y(scroll_y_ - e.wheel_y * 48.0f);
      layout_children();
      return true;
    case PointerKind::Press:
      if (!inside) return false;
      // A press of another kind ends a drag in progress.
      dragging_ = e.is_left_press();
      drag_travel_ = 0;
      return true;
    case PointerKind::Motion:
      if (!dragging_) return inside;
      // Adds up distance without direction, so moving 10 down and 10 back counts as 20.
      drag_travel_ += std::abs(e.relative.y);
      // The content follows the pointer: moving up by 10 raises the scroll by 10.
      set_scroll_y(scroll_y_ - e.relative.y);
      layout_children();
      return true;
    case PointerKind::Release:
      // The drag ends wherever the release happens, even outside the view.
      dragging_ = false;
      return inside;
  }
  return false;
}

// ---- TextureRect

Rect TextureRect::picture_rect() const {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {rect_.x, rect_.y, 0, 0};
  float sx = rect_.w / static_cast<float>(texture->width());
  float sy = rect_.h / static_cast<float>(texture->height());
  // The smaller scale keeps the proportions and fits both sides: a 200 by 100 picture in a 100 by
  // 100 area is drawn 100 by 50, 25 down from the top.
  float s = std::min(sx, sy);
  float w = static_cast<float>(texture->width()) * s, h = static_cast<float>(texture->height()) * s;
  return {rect_.x + (rect_.w - w) * 0.5f, rect_.y + (rect_.h - h) * 0.5f, w, h};
}

bool TextureRect::on_pointer(const PointerEvent& e) {
  if (!rect_.contains(e.position)) return false;
  // The handler sees the event whatever the filter; the filter only decides whether it counts as
  // taken.
  if (on_gui_input) on_gui_input(e);
  return mouse_filter == MouseFilter::Stop;
}

}  // namespace engine
