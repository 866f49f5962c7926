// Unshaded surfaces (pictures, backdrops): colour times picture, no light.
// Both are sRGB values and go to the frame as they are: a backdrop covers the
// screen, and a software rasteriser pays for every operation here once per
// sample.
in vec2 v_uv;
in vec3 v_diffuse;  // the colour, sRGB
in vec3 v_specular;
flat in float v_alpha;

uniform sampler2D u_texture;  // sRGB values

out vec4 o_color;

void main() {
#ifdef TEXTURED
  vec4 tex = texture(u_texture, v_uv);
#else
  const vec4 tex = vec4(1.0);  // sampling a white texture would cost as much as a real one
#endif
  o_color = vec4(v_diffuse * tex.rgb, v_alpha * tex.a);
}
