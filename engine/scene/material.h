#pragma once
// Surface looks. Every object whose look changes owns a material of its own.
#include <memory>

#include "engine/math/types.h"

namespace engine {

class Texture;

struct Material {
  Color albedo{1, 1, 1, 1};
  float metallic = 0.0f;
  float roughness = 1.0f;
  bool emission_enabled = false;
  Color emission{0, 0, 0, 1};
  float emission_energy = 1.0f;
  // Blended by alpha and drawn after the opaque objects, back to front.
  bool transparent = false;
  // Back faces are skipped unless this is false.
  bool cull_back_faces = true;
  // Unshaded: albedo times texture, no lighting.
  bool unshaded = false;
  std::shared_ptr<Texture> texture;
};

}  // namespace engine
