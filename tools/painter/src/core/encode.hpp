#pragma once
// Turns a finished canvas into file bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "core/canvas.hpp"

namespace paint {

enum class Format { png, jpg, webp };

struct EncodeOptions {
  Format format = Format::jpg;
  int quality = 89;      // jpg / webp
  bool dither = true;    // off for flat poster art, so PNG can compress it
  uint32_t seed = 1;     // dither pattern
};

// Tone-maps, converts to sRGB and dithers to 8 bits a channel.
std::vector<uint8_t> to_srgb8(const Canvas& c, bool dither, uint32_t seed);

// Empty on failure.
std::vector<uint8_t> encode(const Canvas& c, const EncodeOptions& options);

}  // namespace paint
