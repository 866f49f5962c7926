// Shared unit meshes drawn once per instance: the instance carries the node's
// transform, the mesh's own size and the material.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_scale;     // xyz: size of the unit mesh, w: 1 when unshaded
layout(location = 8) in vec4 i_albedo;    // linear rgb, alpha
layout(location = 9) in vec4 i_emission;  // linear rgb times energy, w: metallic
layout(location = 10) in vec4 i_surface;  // x: roughness

uniform mat4 u_view_projection;

out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
flat out vec4 v_albedo;
flat out vec4 v_emission;
flat out vec2 v_surface;  // roughness, unshaded

void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * vec4(a_position * i_scale.xyz, 1.0);
  // The node transform is a rotation with uniform scale, so the per-axis
  // mesh size is the only part that needs the inverse-transpose treatment.
  v_normal = mat3(model) * (a_normal / i_scale.xyz);
  v_world = world.xyz;
  v_uv = a_uv;
  v_albedo = i_albedo;
  v_emission = i_emission;
  v_surface = vec2(i_surface.x, i_scale.w);
  gl_Position = u_view_projection * world;
}
