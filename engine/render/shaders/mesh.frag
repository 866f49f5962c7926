// Lit surfaces: the lighting arrives from the vertex shader; per pixel only
// the picture, the tone curve and the sRGB encoding remain.
in vec2 v_uv;
in vec3 v_diffuse;
in vec3 v_specular;
flat in float v_alpha;

uniform sampler2D u_texture;  // sRGB values

out vec4 o_color;

// Reinhard-style shoulder above 0.8 keeps bright emitters from clipping hard
// while leaving the ordinary range untouched.
vec3 tone_map(vec3 c) {
  vec3 over = max(c - 0.8, 0.0);
  return min(c, vec3(0.8)) + 0.2 * over / (over + 0.2);
}

void main() {
#ifdef TEXTURED
  vec4 tex = texture(u_texture, v_uv);
  tex.rgb *= tex.rgb;  // close enough to linear light for a tint; lit pictures are rare
#else
  const vec4 tex = vec4(1.0);  // sampling a white texture would cost as much as a real one
#endif
  vec3 color = v_diffuse * tex.rgb + v_specular;
  o_color = vec4(linear_to_srgb(tone_map(color)), v_alpha * tex.a);
}
