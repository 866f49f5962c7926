#pragma once
// The rack's colour tables: device faces by kind, and network cables by id.
#include <string>
#include <utility>
#include <vector>

#include "engine/math/types.h"

namespace rack {

// Face colour of a device kind that has no palette entry.
inline constexpr engine::Color kFallbackFaceColor{0.18f, 0.2f, 0.24f, 1.0f};
// Every power cable has this colour; network cables take the cable palette.
inline constexpr engine::Color kPowerCableColor{1.0f, 0.78f, 0.16f, 1.0f};

std::vector<std::pair<std::string, engine::Color>> device_palette_table();
std::vector<engine::Color> cable_palette_table();

// The kind's face colour, or the fallback for a kind the palette lacks.
engine::Color face_color_for_kind(const std::vector<std::pair<std::string, engine::Color>>& palette,
                                  const std::string& kind);

}  // namespace rack
