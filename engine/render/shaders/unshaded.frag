// Unshaded surfaces (pictures, backdrops): colour times texture, no light.
// A shader of its own: a backdrop covers the screen, so every operation
// here is paid for each of its samples.
in vec2 v_uv;
in vec3 v_diffuse;  // the colour
in vec3 v_specular;
flat in float v_alpha;

uniform sampler2D u_texture;  // sRGB texture, read back in linear light

out vec4 o_color;

void main() {
#ifdef TEXTURED
  vec4 tex = texture(u_texture, v_uv);
#else
  const vec4 tex = vec4(1.0);  // sampling a white texture would cost as much as a real one
#endif
  o_color = vec4(linear_to_srgb(v_diffuse * tex.rgb), v_alpha * tex.a);
}
