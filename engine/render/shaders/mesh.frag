// Lit surfaces: the lighting arrives from the vertex shader. Untextured ones
// arrive finished; textured ones still need the picture, the tone curve and
// the sRGB encoding per pixel.
in vec2 v_uv;
#ifdef TEXTURED
in vec3 v_diffuse;
in vec3 v_specular;
#else
in vec3 v_color;
#endif
flat in float v_alpha;

uniform sampler2D u_texture;  // sRGB values

out vec4 o_color;

// The same curve as in mesh.vert.
vec3 tone_map(vec3 c) {
  vec3 over = max(c - 0.8, 0.0);
  return min(c, vec3(0.8)) + 0.2 * over / (over + 0.2);
}

void main() {
#ifdef TEXTURED
  vec4 tex = texture(u_texture, v_uv);
  tex.rgb *= tex.rgb;  // close enough to linear light for a tint; lit pictures are rare
  vec3 color = v_diffuse * tex.rgb + v_specular;
  o_color = vec4(linear_to_srgb(tone_map(color)), v_alpha * tex.a);
#else
  o_color = vec4(v_color, v_alpha);
#endif
}
