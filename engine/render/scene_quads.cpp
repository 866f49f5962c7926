#include "engine/render/scene_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/glyph_atlas.h"
#include "engine/render/text_layout.h"
#include "engine/scene/label3d.h"
#include "engine/text/font.h"

// The scene pass's quads: the glyphs of 3D labels, placed in the scene by
// their node, and the camera-facing halos around bright emitters. Both are
// built on the CPU into one vertex stream each frame.

namespace engine {

void ScenePass::add_glow(const Mat4& model, Vec3 half_size, Vec3 emitted) {
  // Only bright emitters glow, and only compact ones: a halo is round, so a
  // long glowing cable would get a blob in its middle.
  const float luminance = glm::dot(emitted, Vec3(0.2126f, 0.7152f, 0.0722f));
  const float strength = std::min(luminance - 0.25f, 3.0f);
  if (strength <= 0) return;
  float node_scale = glm::length(Vec3(model[0]));
  Vec3 e = half_size * node_scale;
  float largest = std::max({e.x, e.y, e.z});
  float second = e.x + e.y + e.z - largest - std::min({e.x, e.y, e.z});
  if (largest > 2.5f * second) return;

  Vec3 hue = emitted / std::max({emitted.x, emitted.y, emitted.z, 1e-4f});
  const float k = 0.55f * std::sqrt(strength);
  const float c[4] = {std::sqrt(hue.x) * k, std::sqrt(hue.y) * k, std::sqrt(hue.z) * k, 1.0f};
  // A camera-facing square, brought forward so the surface the emitter sits
  // on does not cut it.
  Vec3 centre = Vec3(model[3]);
  Vec3 right{view_[0][0], view_[1][0], view_[2][0]};
  Vec3 up{view_[0][1], view_[1][1], view_[2][1]};
  Vec3 toward = glm::normalize(camera_position_ - centre);
  float radius = largest * 3.2f;
  centre += toward * largest * 1.1f;
  auto corner = [&](float u, float v) {
    Vec3 p = centre + right * (u * radius) + up * (v * radius);
    return TextVertex{{p.x, p.y, p.z}, {u, v}, {c[0], c[1], c[2], c[3]}};
  };
  TextVertex a = corner(-1, -1), b = corner(1, -1), cc = corner(1, 1), d = corner(-1, 1);
  glows_.insert(glows_.end(), {a, b, cc, a, cc, d});
}

void ScenePass::add_label(const Label3D& label) {
  Font* font = atlas_->font();
  if (!font || label.text.empty() || label.font_size <= 0) return;
  const float px = static_cast<float>(label.font_size);
  const float unit = label.pixel_size;
  const Mat4 model = label.global_matrix();
  const float line_height = font->line_height(px);
  const float ascent = font->ascent(px);
  const float descent = font->descent(px);
  int lines = 1 + static_cast<int>(std::count(label.text.begin(), label.text.end(), '\n'));
  float total = line_height * static_cast<float>(lines);
  // Font pixels, y down, from the node's origin to the top of the block.
  float top = label.v_align == VAlign::Top ? 0.0f : label.v_align == VAlign::Center ? -total * 0.5f : -total;
  float in_line = (line_height - ascent - descent) * 0.5f;  // the glyph box sits in the middle of its line
  const Color c = label.color;
  const std::size_t first = text_.size();

  for_each_line(label.text, [&](std::string_view line, int index) {
    float width = font->measure(line, px);
    float x = label.h_align == HAlign::Left ? 0.0f : label.h_align == HAlign::Center ? -width * 0.5f : -width;
    float baseline = top + static_cast<float>(index) * line_height + in_line + ascent;
    layout_line(*font, *atlas_, line, px, x, baseline, [&](const GlyphQuad& q) {
      auto corner = [&](float fx, float fy, float u, float v) {
        glm::vec4 p = model * glm::vec4(fx * unit, -fy * unit, 0.0f, 1.0f);
        return TextVertex{{p.x, p.y, p.z}, {u, v}, {c.r, c.g, c.b, c.a}};
      };
      TextVertex a = corner(q.x0, q.y1, q.u0, q.v1), b = corner(q.x1, q.y1, q.u1, q.v1),
                 cc = corner(q.x1, q.y0, q.u1, q.v0), d = corner(q.x0, q.y0, q.u0, q.v0);
      text_.insert(text_.end(), {a, b, cc, a, cc, d});
    });
  });
  if (text_.size() == first) return;
  Item item;
  item.kind = Kind::Text;
  item.index = static_cast<std::uint32_t>(first);
  item.count = static_cast<std::uint32_t>(text_.size() - first);
  item.depth = -(view_ * glm::vec4(Vec3(model[3]), 1.0f)).z;
  items_.push_back(item);
}

}  // namespace engine
