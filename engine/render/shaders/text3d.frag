in vec2 v_uv;
in vec4 v_color;

uniform sampler2D u_atlas;
uniform vec2 u_atlas_size;
uniform float u_spread;

out vec4 o_color;

void main() {
  float value = texture(u_atlas, v_uv / u_atlas_size).r;
  float coverage = sdf_coverage(value, v_uv, u_spread);
  if (coverage <= 0.0) discard;
  o_color = vec4(v_color.rgb, v_color.a * coverage);
}
