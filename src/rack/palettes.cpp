/*
 * Supplies the rack's colour tables and finds a face colour by comparing kind names in order, so
 * the first match wins.
 */
#include "src/rack/palettes.h"

namespace rack {

std::vector<std::pair<std::string, engine::Color>> device_palette_table() {
  return {
      {"patch", {0.12f, 0.16f, 0.22f, 1.0f}},   {"switch", {0.08f, 0.12f, 0.18f, 1.0f}},
      {"firewall", {0.32f, 0.1f, 0.08f, 1.0f}}, {"server", {0.18f, 0.2f, 0.25f, 1.0f}},
      {"storage", {0.15f, 0.2f, 0.27f, 1.0f}},  {"ups", {0.09f, 0.09f, 0.11f, 1.0f}},
      {"pdu", {0.11f, 0.08f, 0.16f, 1.0f}},
  };
}

// Order matters: a network cable takes the entry at its id modulo the table size, so with these
// six colours cable 6 looks like cable 0.
std::vector<engine::Color> cable_palette_table() {
  return {
      {0.1f, 0.75f, 1.0f, 1.0f},  {1.0f, 0.85f, 0.12f, 1.0f}, {0.35f, 1.0f, 0.45f, 1.0f},
      {1.0f, 0.42f, 0.18f, 1.0f}, {0.85f, 0.55f, 1.0f, 1.0f}, {1.0f, 0.24f, 0.42f, 1.0f},
  };
}

engine::Color face_color_for_kind(const std::vector<std::pair<std::string, engine::Color>>& palette,
                                  const std::string& kind) {
  for (const auto& [name, color] : palette) {
    if (name == kind) return color;
  }
  return kFallbackFaceColor;
}

}  // namespace rack
