#pragma once
// Small real picture files for tests: PNG (zlib stored blocks) and BMP
// written by hand, and sample JPEG, WebP and SVG files kept as fixtures.
#include <cstdint>
#include <string>
#include <vector>

namespace test_pictures {

struct Rgb {
  std::uint8_t r, g, b;
};

// A picture whose left half is `left` and right half `right`.
std::vector<Rgb> split_pixels(int width, int height, Rgb left, Rgb right);
std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<Rgb>& pixels);
std::vector<std::uint8_t> encode_bmp(int width, int height, const std::vector<Rgb>& pixels);

// Writes a PNG of that size (a red/blue split) at a real file-system path.
void write_png(const std::string& real_path, int width, int height);
void write_bmp(const std::string& real_path, int width, int height);
void write_bytes(const std::string& real_path, const std::vector<std::uint8_t>& bytes);
void write_text(const std::string& real_path, const std::string& text);

// The committed sample files (16x12 jpg/webp, 40x30 svg, red left, blue right).
std::string fixture_path(const std::string& name);

}  // namespace test_pictures
