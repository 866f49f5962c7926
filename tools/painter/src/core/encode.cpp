/*
 * Turns linear float pixels into 8-bit sRGB and then into PNG, JPEG or WebP bytes in memory.
 * encode first calls to_srgb8, so tone mapping and dithering are the same for all three formats.
 * Each encoder then fills one output vector, which stays or becomes empty when a step fails.
 */
#include "core/encode.hpp"

#include <stb_image_write.h>
#include <webp/encode.h>

#include <cmath>

#include "core/rng.hpp"

namespace paint {

std::vector<uint8_t> to_srgb8(const Canvas& c, bool dither, uint32_t seed) {
  std::vector<uint8_t> out(size_t(c.width) * size_t(c.height) * 3);
  for_each_band(c.height, c.threads, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < c.width; ++x) {
        Rgb p = tonemap(c.at(x, y));
        float ch[3] = {p.r, p.g, p.b};
        for (int k = 0; k < 3; ++k) {
          float v = linear_to_srgb(clamp01(ch[k])) * 255.f;
          // The noise depends on position, channel and seed alone, so the bytes are the same
          // however the rows are split among threads.
          if (dither) {
            // Triangular noise of one step hides the 8-bit steps of slow gradients.
            uint32_t h = hash3(x, y, k, seed);
            v += hash_unit(h) - hash_unit(hash32(h ^ 0x5bd1e995u));
          }
          // Dither can push a value just outside the byte range: 0 with noise of -0.8 rounds to
          // -1. Without the clamp it would wrap to 255.
          long q = std::lround(v);
          out[(size_t(y) * size_t(c.width) + size_t(x)) * 3 + size_t(k)] = uint8_t(q < 0 ? 0 : (q > 255 ? 255 : q));
        }
      }
  });
  return out;
}

namespace {
// The stb writers may hand over their output in several chunks, so each is added at the end of the
// vector passed as ctx.
void append(void* ctx, void* data, int size) {
  auto* v = static_cast<std::vector<uint8_t>*>(ctx);
  auto* p = static_cast<uint8_t*>(data);
  v->insert(v->end(), p, p + size);
}
}  // namespace

std::vector<uint8_t> encode(const Canvas& c, const EncodeOptions& o) {
  std::vector<uint8_t> rgb = to_srgb8(c, o.dither, o.seed);
  std::vector<uint8_t> out;
  switch (o.format) {
    case Format::png:
      // A failed write may already have appended bytes; clearing them keeps the rule that empty
      // means failure.
      if (!stbi_write_png_to_func(append, &out, c.width, c.height, 3, rgb.data(), c.width * 3)) out.clear();
      break;
    case Format::jpg:
      if (!stbi_write_jpg_to_func(append, &out, c.width, c.height, 3, rgb.data(), o.quality)) out.clear();
      break;
    case Format::webp: {
      // Tuned for smooth skies: the photo preset, the slowest search, and the
      // encoder's own dithering so that lossy coding brings back no bands.
      WebPConfig config;
      WebPPicture picture;
      if (!WebPConfigPreset(&config, WEBP_PRESET_PHOTO, float(o.quality)) || !WebPPictureInit(&picture)) break;
      config.method = 6;
      config.preprocessing = 2;
      config.use_sharp_yuv = 1;
      picture.width = c.width;
      picture.height = c.height;
      WebPMemoryWriter writer;
      WebPMemoryWriterInit(&writer);
      picture.writer = WebPMemoryWrite;
      picture.custom_ptr = &writer;
      // The steps run in this order and stop at the first failure, leaving out empty. The clean-up
      // below runs either way, after the bytes have been copied from the writer's memory.
      if (WebPValidateConfig(&config) && WebPPictureImportRGB(&picture, rgb.data(), c.width * 3) &&
          WebPEncode(&config, &picture))
        out.assign(writer.mem, writer.mem + writer.size);
      WebPPictureFree(&picture);
      WebPMemoryWriterClear(&writer);
      break;
    }
  }
  return out;
}

}  // namespace paint
