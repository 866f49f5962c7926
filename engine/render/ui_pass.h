#pragma once
// The interface half of a frame: panels, buttons and inputs as anti-aliased
// rounded boxes, text from the SDF atlas, pictures, each clipped to the
// scroll areas it sits in. Controls are laid out in interface units; the
// tree's interface scale maps them to pixels. One vertex buffer, refilled each frame; storage is
// reused, so a steady screen allocates nothing.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/gl_api.h"
#include "engine/ui/control.h"

namespace engine {

class SceneTree;
class GlyphAtlas;
class TextureCache;
class Font;

class UiPass {
 public:
  UiPass() = default;
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  bool init(bool gles);
  void prepare(const SceneTree& tree, Vec2 viewport, GlyphAtlas& atlas, TextureCache& textures);
  void draw(GLuint atlas_texture, const GlyphAtlas& atlas);

  std::size_t vertex_count() const { return vertices_.size(); }

 private:
  struct Vertex {
    float position[2];
    float local[2];
    float half_size[2];
    float params[4];  // corner radius, border width, mode
    float fill[4];
    float border[4];
  };
  // A run of vertices drawn with one clip rectangle and one picture.
  struct Batch {
    std::uint32_t first = 0;
    Rect clip;
    bool clipped = false;
    GLuint image = 0;
  };
  struct CachedLines {
    std::string text;
    float width = 0;
    float font_size = 0;
    bool autowrap = false;
    std::uint64_t last_used = 0;
    std::vector<std::string> lines;
  };

  struct CachedShown {
    std::string text;
    bool secret = false;
    std::uint64_t last_used = 0;
    std::string shown;
  };

  void draw_control(const Control& c);
  void draw_box(const Rect& r, const StyleBox& style);
  void draw_text_line(std::string_view line, float px, float x, float baseline, const Color& color);
  void draw_label(const Label& label);
  void draw_button(const Button& button);
  void draw_line_edit(const LineEdit& edit);
  void draw_picture(const TextureRect& picture);
  void set_state(GLuint image);
  void push_quad(float x0, float y0, float x1, float y1, const Vertex& base, float l0x, float l0y, float l1x,
                 float l1y);
  const std::vector<std::string>& label_lines(const Label& label);
  const std::string& shown_text(const LineEdit& edit);
  bool clip_for(const Control& c, Rect& out) const;

  GLuint program_ = 0;
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
  std::size_t capacity_ = 0;
  GLint u_viewport_ = -1, u_scale_ = -1, u_atlas_ = -1, u_atlas_size_ = -1, u_spread_ = -1, u_image_ = -1;

  Vec2 viewport_{0, 0};  // pixels
  float scale_ = 1;      // pixels per interface unit
  double time_ = 0;
  GlyphAtlas* atlas_ = nullptr;
  Font* font_ = nullptr;
  TextureCache* textures_ = nullptr;
  std::vector<Control*> controls_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  // Laid-out text kept between frames, so a steady screen makes no strings.
  std::unordered_map<const Label*, CachedLines> line_cache_;
  std::unordered_map<const LineEdit*, CachedShown> shown_cache_;
  std::uint64_t frame_ = 0;
  Rect clip_;            // clip of the control being drawn
  bool clipped_ = false;
};

}  // namespace engine
