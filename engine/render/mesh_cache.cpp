/*
 * Turns unit-shape vertices into static GPU buffers and prepares them for instanced drawing. get()
 * records the per-vertex layout in the shape's vertex array; bind_instances() must then run before
 * a draw, since only it gives the per-instance attributes a buffer and an offset.
 */
#include "engine/render/mesh_cache.h"

#include <cstddef>

namespace engine {

// The GL context must still be current here, as the deletes go through it.
MeshCache::~MeshCache() {
  for (const auto& m : meshes_) {
    gl::DeleteBuffers(1, &m->vbo);
    gl::DeleteVertexArrays(1, &m->vao);
  }
}

const GpuMesh* MeshCache::get(const UnitMeshKey& key) {
  for (const auto& m : meshes_)
    if (m->key == key) return m.get();

  std::vector<MeshVertex> vertices = build_unit_mesh(key);
  auto owned = std::make_unique<GpuMesh>();
  GpuMesh* mesh = owned.get();
  mesh->key = key;
  mesh->vertex_count = static_cast<GLsizei>(vertices.size());
  gl::GenVertexArrays(1, &mesh->vao);
  gl::GenBuffers(1, &mesh->vbo);
  gl::BindVertexArray(mesh->vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, mesh->vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  // Divisor 1 advances these once per instance rather than per vertex; the vertex array remembers
  // it, so it is set once.
  for (GLuint loc = 3; loc <= 10; ++loc) {
    gl::EnableVertexAttribArray(loc);
    gl::VertexAttribDivisor(loc, 1);
  }
  gl::BindVertexArray(0);
  meshes_.push_back(std::move(owned));
  return mesh;
}

void MeshCache::bind_instances(const GpuMesh& mesh, GLuint instance_buffer, std::size_t byte_offset) {
  gl::BindVertexArray(mesh.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, instance_buffer);
  const GLsizei stride = sizeof(MeshInstanceData);
  for (GLuint i = 0; i < 8; ++i) {
    // Eight groups of four floats cover MeshInstanceData: i = 4 gives byte 64, where scale begins,
    // read at location 7.
    std::size_t offset = byte_offset + i * 4 * sizeof(float);
    gl::VertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  }
}

}  // namespace engine
