// Unshaded surfaces (pictures, backdrops): colour times picture, no light.
// Both are sRGB values and go to the frame as they are: a backdrop covers the
// screen, and a software rasteriser pays for every operation here once per
// sample.
in vec2 v_uv;
#ifdef TEXTURED
in vec3 v_diffuse;  // the colour, sRGB
in vec3 v_specular;
#else
in vec3 v_color;
#endif
flat in float v_alpha;

uniform sampler2D u_texture;  // sRGB values

out vec4 o_color;

void main() {
#ifdef TEXTURED
  vec4 tex = texture(u_texture, v_uv);
  o_color = vec4(v_diffuse * tex.rgb, v_alpha * tex.a);
#else
  o_color = vec4(v_color, v_alpha);
#endif
}
