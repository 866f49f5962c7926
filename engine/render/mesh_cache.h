#pragma once
// GPU buffers of the unit shapes, made once per distinct shape on first use.
// Mesh instances never get buffers of their own.
#include <memory>
#include <vector>

#include "engine/render/gl_api.h"
#include "engine/render/unit_meshes.h"

namespace engine {

// What one instance carries to the mesh shader (attribute locations 3 to 10).
struct MeshInstanceData {
  float model[16];
  float scale[4];     // unit-mesh size xyz, w: 1 when unshaded
  float albedo[4];    // rgb (linear when lit, sRGB when unshaded), alpha
  float emission[4];  // linear rgb times energy, w: metallic
  float surface[4];   // x: roughness
};

struct GpuMesh {
  UnitMeshKey key;
  GLuint vao = 0;
  GLuint vbo = 0;
  GLsizei vertex_count = 0;
};

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The buffers for `key`, made now if this is the first use. The returned
  // pointer stays valid until the cache is destroyed.
  const GpuMesh* get(const UnitMeshKey& key);

  // Points the instance attributes of `mesh` at `byte_offset` in `instance_buffer`.
  static void bind_instances(const GpuMesh& mesh, GLuint instance_buffer, std::size_t byte_offset);

 private:
  std::vector<std::unique_ptr<GpuMesh>> meshes_;
};

}  // namespace engine
