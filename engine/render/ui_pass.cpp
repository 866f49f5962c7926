#include "engine/render/ui_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/glyph_atlas.h"
#include "engine/render/shader_program.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"

namespace engine {
namespace {

enum Mode : int { kBox = 0, kText = 1, kPicture = 2 };

bool same_rect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool visible_style(const StyleBox& s) {
  return s.bg.a > 0 || (s.border_width > 0 && s.border_color.a > 0);
}

Rect inset(const Rect& r, const StyleBox& s) {
  return {r.x + s.margin_left, r.y + s.margin_top, std::max(0.0f, r.w - s.margin_left - s.margin_right),
          std::max(0.0f, r.h - s.margin_top - s.margin_bottom)};
}

}  // namespace

UiPass::~UiPass() {
  if (program_) gl::DeleteProgram(program_);
  if (buffer_) gl::DeleteBuffers(1, &buffer_);
  if (vao_) gl::DeleteVertexArrays(1, &vao_);
}

bool UiPass::init(bool gles) {
  program_ = build_program("ui.vert", "ui.frag", gles);
  if (!program_) return false;
  u_viewport_ = gl::GetUniformLocation(program_, "u_viewport");
  u_scale_ = gl::GetUniformLocation(program_, "u_scale");
  u_atlas_ = gl::GetUniformLocation(program_, "u_atlas");
  u_atlas_size_ = gl::GetUniformLocation(program_, "u_atlas_size");
  u_spread_ = gl::GetUniformLocation(program_, "u_spread");
  u_image_ = gl::GetUniformLocation(program_, "u_image");
  gl::GenVertexArrays(1, &vao_);
  gl::GenBuffers(1, &buffer_);
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, buffer_);
  const GLsizei stride = sizeof(Vertex);
  auto attrib = [&](GLuint loc, GLint n, std::size_t offset) {
    gl::EnableVertexAttribArray(loc);
    gl::VertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  };
  attrib(0, 2, offsetof(Vertex, position));
  attrib(1, 2, offsetof(Vertex, local));
  attrib(2, 2, offsetof(Vertex, half_size));
  attrib(3, 4, offsetof(Vertex, params));
  attrib(4, 4, offsetof(Vertex, fill));
  attrib(5, 4, offsetof(Vertex, border));
  gl::BindVertexArray(0);
  return true;
}

void UiPass::prepare(const SceneTree& tree, Vec2 viewport, GlyphAtlas& atlas, TextureCache& textures) {
  vertices_.clear();
  batches_.clear();
  ++frame_;
  viewport_ = viewport;
  scale_ = tree.ui_scale() > 0 ? tree.ui_scale() : 1.0f;
  time_ = tree.time();
  atlas_ = &atlas;
  font_ = atlas.font();
  textures_ = &textures;
  if (viewport.x <= 0 || viewport.y <= 0) return;
  tree.visible_controls(controls_);
  const Rect screen{0, 0, viewport.x / scale_, viewport.y / scale_};
  for (const Control* c : controls_) {
    Rect clip;
    bool clipped = clip_for(*c, clip);
    const Rect& r = c->rect();
    Rect area = clipped ? clip : screen;
    if (r.intersected(area).w <= 0 || r.intersected(area).h <= 0) continue;
    clip_ = clip;
    clipped_ = clipped;
    draw_control(*c);
  }
  // Labels that have not been drawn for a while are forgotten.
  if (frame_ % 256 == 0) {
    std::erase_if(line_cache_, [&](const auto& entry) { return entry.second.last_used + 256 < frame_; });
    std::erase_if(shown_cache_, [&](const auto& entry) { return entry.second.last_used + 256 < frame_; });
  }
}

bool UiPass::clip_for(const Control& c, Rect& out) const {
  bool clipped = false;
  for (const Node* n = c.parent(); n; n = n->parent()) {
    const auto* scroll = dynamic_cast<const ScrollContainer*>(n);
    if (!scroll) continue;
    out = clipped ? out.intersected(scroll->rect()) : scroll->rect();
    clipped = true;
  }
  return clipped;
}

void UiPass::draw_control(const Control& c) {
  if (const auto* button = dynamic_cast<const Button*>(&c)) {
    draw_button(*button);
  } else if (const auto* edit = dynamic_cast<const LineEdit*>(&c)) {
    draw_line_edit(*edit);
  } else if (const auto* label = dynamic_cast<const Label*>(&c)) {
    draw_label(*label);
  } else if (const auto* panel = dynamic_cast<const Panel*>(&c)) {
    draw_box(panel->rect(), panel->style);
  } else if (const auto* picture = dynamic_cast<const TextureRect*>(&c)) {
    draw_picture(*picture);
  }
}

void UiPass::set_state(GLuint image) {
  if (!batches_.empty()) {
    const Batch& last = batches_.back();
    if (last.image == image && last.clipped == clipped_ && (!clipped_ || same_rect(last.clip, clip_))) return;
  }
  Batch b;
  b.first = static_cast<std::uint32_t>(vertices_.size());
  b.clip = clip_;
  b.clipped = clipped_;
  b.image = image;
  batches_.push_back(b);
}

void UiPass::push_quad(float x0, float y0, float x1, float y1, const Vertex& base, float l0x, float l0y, float l1x,
                       float l1y) {
  Vertex v[4] = {base, base, base, base};
  auto set = [](Vertex& vert, float x, float y, float lx, float ly) {
    vert.position[0] = x, vert.position[1] = y;
    vert.local[0] = lx, vert.local[1] = ly;
  };
  set(v[0], x0, y0, l0x, l0y);
  set(v[1], x1, y0, l1x, l0y);
  set(v[2], x1, y1, l1x, l1y);
  set(v[3], x0, y1, l0x, l1y);
  vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void UiPass::draw_box(const Rect& r, const StyleBox& style) {
  if (!visible_style(style) || r.w <= 0 || r.h <= 0) return;
  set_state(0);
  Vertex base{};
  float hw = r.w * 0.5f, hh = r.h * 0.5f;
  base.half_size[0] = hw, base.half_size[1] = hh;
  base.params[0] = std::max(0.0f, style.corner_radius);
  base.params[1] = std::max(0.0f, style.border_width);
  base.params[2] = kBox;
  base.fill[0] = style.bg.r, base.fill[1] = style.bg.g, base.fill[2] = style.bg.b, base.fill[3] = style.bg.a;
  base.border[0] = style.border_color.r, base.border[1] = style.border_color.g;
  base.border[2] = style.border_color.b, base.border[3] = style.border_color.a;
  // One pixel of room around the box for the anti-aliased edge.
  const float pad = 1.0f / scale_;
  push_quad(r.x - pad, r.y - pad, r.x + r.w + pad, r.y + r.h + pad, base, -hw - pad, -hh - pad, hw + pad, hh + pad);
}

void UiPass::draw_text_line(std::string_view line, float px, float x, float baseline, const Color& color) {
  if (!font_ || color.a <= 0 || line.empty()) return;
  set_state(0);
  Vertex base{};
  base.params[2] = kText;
  base.fill[0] = color.r, base.fill[1] = color.g, base.fill[2] = color.b, base.fill[3] = color.a;
  // Whole-pixel pen and baseline keep stems sharp.
  float pen = std::round(x * scale_) / scale_, base_y = std::round(baseline * scale_) / scale_;
  layout_line(*font_, *atlas_, line, px, pen, base_y, [&](const GlyphQuad& q) {
    push_quad(q.x0, q.y0, q.x1, q.y1, base, q.u0, q.v0, q.u1, q.v1);
  });
}

const std::vector<std::string>& UiPass::label_lines(const Label& label) {
  CachedLines& entry = line_cache_[&label];
  entry.last_used = frame_;
  float width = label.rect().w;
  if (entry.text != label.text || entry.width != width || entry.font_size != label.font_size ||
      entry.autowrap != label.autowrap || entry.lines.empty()) {
    entry.text = label.text;
    entry.width = width;
    entry.font_size = label.font_size;
    entry.autowrap = label.autowrap;
    entry.lines = label.lines();
  }
  return entry.lines;
}

const std::string& UiPass::shown_text(const LineEdit& edit) {
  CachedShown& entry = shown_cache_[&edit];
  entry.last_used = frame_;
  if (entry.text != edit.text || entry.secret != edit.secret) {
    entry.text = edit.text;
    entry.secret = edit.secret;
    entry.shown = edit.display_text();
  }
  return entry.shown;
}

void UiPass::draw_label(const Label& label) {
  draw_box(label.rect(), label.background);
  if (!font_ || label.text.empty()) return;
  const std::vector<std::string>& lines = label_lines(label);
  const float px = label.font_size;
  const float line_height = font_->line_height(px);
  const float ascent = font_->ascent(px), descent = font_->descent(px);
  const Rect r = inset(label.rect(), label.background);
  float total = line_height * static_cast<float>(lines.size());
  float top = label.v_align == VAlign::Top      ? r.y
              : label.v_align == VAlign::Center ? r.y + (r.h - total) * 0.5f
                                                : r.y + r.h - total;
  float in_line = (line_height - ascent - descent) * 0.5f;
  auto draw_all = [&](Vec2 offset, const Color& color) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      float width = font_->measure(lines[i], px);
      float x = label.h_align == HAlign::Left     ? r.x
                : label.h_align == HAlign::Center ? r.x + (r.w - width) * 0.5f
                                                  : r.x + r.w - width;
      float baseline = top + static_cast<float>(i) * line_height + in_line + ascent;
      draw_text_line(lines[i], px, x + offset.x, baseline + offset.y, color);
    }
  };
  if (label.shadow_color.a > 0) draw_all(label.shadow_offset, label.shadow_color);
  draw_all({0, 0}, label.color);
}

void UiPass::draw_button(const Button& button) {
  const StyleBox& style = button.current_style();
  draw_box(button.rect(), style);
  if (!font_ || button.text.empty()) return;
  const float px = button.text_px();
  Rect content = inset(button.rect(), style);
  const float line_height = font_->line_height(px);
  const float ascent = font_->ascent(px), descent = font_->descent(px);
  int count = for_each_line(button.text, [](std::string_view, int) {});
  float top = content.y + (content.h - line_height * static_cast<float>(count)) * 0.5f;
  Color color = button.current_font_color();
  for_each_line(button.text, [&](std::string_view line, int i) {
    float width = font_->measure(line, px);
    float baseline = top + static_cast<float>(i) * line_height + (line_height - ascent - descent) * 0.5f + ascent;
    draw_text_line(line, px, content.x + (content.w - width) * 0.5f, baseline, color);
  });
}

void UiPass::draw_line_edit(const LineEdit& edit) {
  bool focused = edit.has_focus();
  const StyleBox& style = focused && visible_style(edit.focus_style) ? edit.focus_style : edit.style;
  draw_box(edit.rect(), style);
  if (!font_) return;
  const float px = edit.font_size;
  Rect content = inset(edit.rect(), style);
  if (content.w <= 0 || content.h <= 0) return;
  const float ascent = font_->ascent(px), descent = font_->descent(px);
  float baseline = content.y + (content.h - ascent - descent) * 0.5f + ascent;

  const std::string& shown = shown_text(edit);
  // The caret sits after as many characters of the shown text as there are
  // before it in the real text (secret mode shows one dot per character).
  std::size_t before = 0;
  for (std::size_t i = 0; i < edit.caret() && i < edit.text.size();) {
    next_code_point(edit.text, i);
    ++before;
  }
  std::size_t cut = 0;
  for (std::size_t n = 0; n < before && cut < shown.size(); ++n) next_code_point(shown, cut);
  float caret_x = font_->measure(std::string_view(shown).substr(0, cut), px);
  float caret_w = std::max(1.0f, std::round(px * scale_ / 14.0f)) / scale_;
  float scroll = std::max(0.0f, caret_x + caret_w - content.w);

  // Text and caret stay inside the box, and inside any scroll area around it.
  Rect saved = clip_;
  bool saved_clipped = clipped_;
  clip_ = clipped_ ? clip_.intersected(content) : content;
  clipped_ = true;
  if (shown.empty()) {
    draw_text_line(edit.placeholder, px, content.x, baseline, edit.placeholder_color);
  } else {
    draw_text_line(shown, px, content.x - scroll, baseline, edit.font_color);
  }
  bool caret_on = std::fmod(time_, 1.0) < 0.6;  // blinks once a second
  if (focused && caret_on) {
    StyleBox caret;
    caret.bg = edit.font_color;
    float x = std::round((content.x + caret_x - scroll) * scale_) / scale_;
    draw_box({x, baseline - ascent, caret_w, ascent + descent}, caret);
  }
  clip_ = saved;
  clipped_ = saved_clipped;
}

void UiPass::draw_picture(const TextureRect& picture) {
  if (!picture.texture || picture.modulate.a <= 0) return;
  GLuint id = textures_->get(picture.texture);
  if (!id) return;
  Rect r = picture.picture_rect();
  if (r.w <= 0 || r.h <= 0) return;
  set_state(id);
  Vertex base{};
  base.params[2] = kPicture;
  const Color& m = picture.modulate;
  base.fill[0] = m.r, base.fill[1] = m.g, base.fill[2] = m.b, base.fill[3] = m.a;
  push_quad(r.x, r.y, r.x + r.w, r.y + r.h, base, 0, 0, 1, 1);
}

void UiPass::draw(GLuint atlas_texture, const GlyphAtlas& atlas) {
  if (vertices_.empty()) return;
  std::size_t bytes = vertices_.size() * sizeof(Vertex);
  gl::BindBuffer(GL_ARRAY_BUFFER, buffer_);
  if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl::UseProgram(program_);
  gl::Uniform2f(u_viewport_, viewport_.x / scale_, viewport_.y / scale_);
  gl::Uniform1f(u_scale_, scale_);
  gl::Uniform1i(u_image_, 0);
  gl::Uniform1i(u_atlas_, 1);
  float size = static_cast<float>(atlas.size());
  gl::Uniform2f(u_atlas_size_, size, size);
  gl::Uniform1f(u_spread_, static_cast<float>(GlyphAtlas::kSpread));
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, atlas_texture);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindVertexArray(vao_);

  for (std::size_t i = 0; i < batches_.size(); ++i) {
    const Batch& b = batches_[i];
    std::uint32_t end = i + 1 < batches_.size() ? batches_[i + 1].first : static_cast<std::uint32_t>(vertices_.size());
    if (end <= b.first) continue;
    if (b.clipped) {
      float x0 = std::floor(b.clip.x * scale_), y0 = std::floor(b.clip.y * scale_);
      float x1 = std::ceil((b.clip.x + b.clip.w) * scale_), y1 = std::ceil((b.clip.y + b.clip.h) * scale_);
      gl::Enable(GL_SCISSOR_TEST);
      gl::Scissor(static_cast<GLint>(x0), static_cast<GLint>(viewport_.y - y1), static_cast<GLsizei>(x1 - x0),
                  static_cast<GLsizei>(y1 - y0));
    } else {
      gl::Disable(GL_SCISSOR_TEST);
    }
    gl::BindTexture(GL_TEXTURE_2D, b.image ? b.image : textures_->white());
    gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(end - b.first));
  }
  gl::Disable(GL_SCISSOR_TEST);
  gl::BindVertexArray(0);
}

}  // namespace engine
