/*
 * Builds PNG and BMP files byte by byte in memory and writes them to disk, so tests get real
 * pictures without an image library. The encoders read pixels row by row from the top left. The
 * two picture writers paint a red and blue split, encode it and hand the bytes to write_bytes,
 * which creates the parent folders first.
 */
#include "tests/images/picture_files.h"

#include <array>
#include <filesystem>
#include <fstream>

namespace test_pictures {

namespace {
// Works bit by bit on the reflected CRC-32 that PNG uses. Because the value is inverted on entry
// and on exit, an earlier result can be passed as crc to carry on over more data.
std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG fields and the zlib checksum have the highest byte first; BMP fields and stored block
// lengths use put_le instead.
void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}
void put_le(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The length counts the body alone, but the checksum covers the type and the body, so both are
// joined before crc32 runs. Four characters of type are read.
void put_chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
  put_be32(out, static_cast<std::uint32_t>(body.size()));
  std::vector<std::uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  out.insert(out.end(), typed.begin(), typed.end());
  put_be32(out, crc32(typed.data(), typed.size()));
}
}  // namespace

// With an odd width the middle column goes right: width 5 gives two left and three right pixels.
std::vector<Rgb> split_pixels(int width, int height, Rgb left, Rgb right) {
  std::vector<Rgb> px;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) px.push_back(x < width / 2 ? left : right);
  return px;
}

// pixels must hold at least width * height entries, since they are indexed without a check.
std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<Rgb>& pixels) {
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < width; ++x) {
      const Rgb& p = pixels[static_cast<std::size_t>(y) * width + x];
      raw.insert(raw.end(), {p.r, p.g, p.b});
    }
  }
  // zlib stream of stored (uncompressed) blocks.
  std::vector<std::uint8_t> z = {0x78, 0x01};
  std::size_t pos = 0;
  // A stored block has a 16-bit length, so the data is cut at 65535 bytes: 70000 bytes become a
  // block of 65535 with flag 0 and one of 4465 with flag 1. The test comes last in the loop so
  // that empty data still gets its final block.
  do {
    std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    put_le(z, static_cast<std::uint32_t>(n), 2);
    // Deflate wants the length's complement after it: 10 is written as 0x000A and then 0xFFF5.
    put_le(z, static_cast<std::uint32_t>(~n & 0xFFFF), 2);
    z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
    pos += n;
  } while (pos < raw.size());
  std::uint32_t a = 1, b = 0;
  // This is Adler-32 over the raw rows, not over the blocks. The order matters, as b adds the a
  // just updated.
  for (std::uint8_t c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
  put_be32(z, (b << 16) | a);

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<std::uint8_t> ihdr;
  put_be32(ihdr, static_cast<std::uint32_t>(width));
  put_be32(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  put_chunk(out, "IHDR", ihdr);
  put_chunk(out, "IDAT", z);
  put_chunk(out, "IEND", {});
  return out;
}

std::vector<std::uint8_t> encode_bmp(int width, int height, const std::vector<Rgb>& pixels) {
  // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16.
  int row = (width * 3 + 3) & ~3;
  // The pixels start after a 14-byte file header and a 40-byte info header.
  std::uint32_t size = 54 + static_cast<std::uint32_t>(row * height);
  std::vector<std::uint8_t> out = {'B', 'M'};
  put_le(out, size, 4);
  put_le(out, 0, 4);
  put_le(out, 54, 4);
  put_le(out, 40, 4);
  put_le(out, static_cast<std::uint32_t>(width), 4);
  // A positive height tells readers that the rows run from the bottom up, which the loop below
  // follows.
  put_le(out, static_cast<std::uint32_t>(height), 4);
  put_le(out, 1, 2);
  put_le(out, 24, 2);
  put_le(out, 0, 4);
  put_le(out, static_cast<std::uint32_t>(row * height), 4);
  put_le(out, 2835, 4);
  put_le(out, 2835, 4);
  put_le(out, 0, 4);
  put_le(out, 0, 4);
  for (int y = height - 1; y >= 0; --y) {  // bottom row first
    for (int x = 0; x < width; ++x) {
      const Rgb& p = pixels[static_cast<std::size_t>(y) * width + x];
      out.insert(out.end(), {p.b, p.g, p.r});
    }
    for (int pad = width * 3; pad < row; ++pad) out.push_back(0);
  }
  return out;
}

// An existing file is replaced. Binary mode keeps line-feed bytes inside a picture from being
// translated on Windows.
void write_bytes(const std::string& real_path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(real_path).parent_path());
  std::ofstream f(real_path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_text(const std::string& real_path, const std::string& text) {
  write_bytes(real_path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void write_png(const std::string& real_path, int width, int height) {
  write_bytes(real_path, encode_png(width, height, split_pixels(width, height, {208, 32, 32}, {32, 64, 224})));
}

void write_bmp(const std::string& real_path, int width, int height) {
  write_bytes(real_path, encode_bmp(width, height, split_pixels(width, height, {208, 32, 32}, {32, 64, 224})));
}

std::string fixture_path(const std::string& name) { return SPINDREL_SOURCE_DIR "/tests/images/fixtures/" + name; }

}  // namespace test_pictures
