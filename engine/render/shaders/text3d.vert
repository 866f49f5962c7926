// Glyph quads of 3D labels, already placed in the scene by the renderer.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;  // atlas texels
layout(location = 2) in vec4 a_color;

uniform mat4 u_view_projection;

out vec2 v_uv;
out vec4 v_color;

void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_view_projection * vec4(a_position, 1.0);
}
