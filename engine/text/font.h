#pragma once
// The game's font: metrics for layout (available headless) and glyph outlines
// for the renderer's signed-distance-field atlas, made on demand.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct GlyphMetrics {
  float advance = 0;  // at kBaseSize pixels
};

class Font {
 public:
  // Metrics are kept at this size and scaled linearly.
  static constexpr float kBaseSize = 64.0f;

  static std::shared_ptr<Font> load(const std::string& path);
  ~Font();

  float ascent(float px) const { return ascent_ * px / kBaseSize; }
  float descent(float px) const { return descent_ * px / kBaseSize; }  // positive, below the baseline
  float line_height(float px) const { return line_height_ * px / kBaseSize; }
  float advance(char32_t cp, float px) const;
  float measure(std::string_view utf8, float px) const;
  // Splits at line breaks, then wraps words to `width` (no wrapping when width <= 0).
  std::vector<std::string> wrap(std::string_view utf8, float px, float width) const;

  // The FreeType face, for the renderer's glyph rasteriser (an FT_Face).
  void* ft_face() const { return face_; }

 private:
  Font() = default;
  const GlyphMetrics& glyph(char32_t cp) const;

  void* library_ = nullptr;
  void* face_ = nullptr;
  float ascent_ = 0, descent_ = 0, line_height_ = 0;
  mutable std::unordered_map<char32_t, GlyphMetrics> cache_;
  mutable GlyphMetrics ascii_[128];
  mutable bool ascii_ready_[128] = {};
};

// Decodes one code point and advances `i`; invalid bytes read as U+FFFD.
char32_t next_code_point(std::string_view s, std::size_t& i);

// The font every label uses; null when none could be loaded (text is then skipped).
Font* default_font();
void set_default_font(std::shared_ptr<Font> font);
// Loads the packaged font as the default font; says once on standard error
// when it is missing (text is then skipped, nothing else changes).
void load_default_font();

}  // namespace engine
