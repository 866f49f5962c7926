#include "engine/image/texture.h"

namespace engine {

Texture::~Texture() {
  if (gpu_id && gpu_release) gpu_release(gpu_id);
}

}  // namespace engine
