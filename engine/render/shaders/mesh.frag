// Physically based shading with one sun, one point light and a soft
// sky/ground ambient, so dark hardware still reads against a dark backdrop.
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
flat in vec4 v_albedo;
flat in vec4 v_emission;
flat in vec2 v_surface;

uniform vec3 u_camera_position;
uniform vec3 u_sun_direction;  // from the surface toward the sun
uniform vec3 u_sun_radiance;
uniform vec3 u_omni_position;
uniform vec3 u_omni_radiance;
uniform float u_omni_range;
uniform vec3 u_sky_ambient;
uniform vec3 u_ground_ambient;
uniform sampler2D u_texture;  // sRGB texture, read back in linear light

out vec4 o_color;

const float PI = 3.14159265;

float distribution_ggx(float n_dot_h, float a) {
  float a2 = a * a;
  float d = n_dot_h * n_dot_h * (a2 - 1.0) + 1.0;
  return a2 / (PI * d * d);
}

float geometry_smith(float n_dot_v, float n_dot_l, float roughness) {
  float k = (roughness + 1.0) * (roughness + 1.0) / 8.0;
  float gv = n_dot_v / (n_dot_v * (1.0 - k) + k);
  float gl = n_dot_l / (n_dot_l * (1.0 - k) + k);
  return gv * gl;
}

vec3 fresnel_schlick(float cos_theta, vec3 f0) {
  return f0 + (1.0 - f0) * pow(1.0 - cos_theta, 5.0);
}

vec3 shade_light(vec3 n, vec3 v, vec3 l, vec3 radiance, vec3 diffuse, vec3 f0, float roughness) {
  float n_dot_l = max(dot(n, l), 0.0);
  if (n_dot_l <= 0.0) return vec3(0.0);
  vec3 h = normalize(v + l);
  float n_dot_v = max(dot(n, v), 1e-3);
  float n_dot_h = max(dot(n, h), 0.0);
  float a = roughness * roughness;
  vec3 f = fresnel_schlick(max(dot(h, v), 0.0), f0);
  vec3 specular = distribution_ggx(n_dot_h, a) * geometry_smith(n_dot_v, n_dot_l, roughness) * f /
                  (4.0 * n_dot_v * n_dot_l + 1e-4);
  vec3 kd = (1.0 - f);
  // Light energy counts as "fully lit" for a white matte surface facing it,
  // hence the factor PI against the 1/PI of the Lambert term.
  return (kd * diffuse / PI + specular) * radiance * PI * n_dot_l;
}

// How much of the surroundings a surface reflects, averaged over its
// roughness (Karis' fit of the split-sum lookup). Rough dark plastic stays
// dark at grazing angles instead of turning into a mirror of the sky.
vec3 environment_brdf(vec3 f0, float roughness, float n_dot_v) {
  const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
  const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
  vec4 r = roughness * c0 + c1;
  float a004 = min(r.x * r.x, exp2(-9.28 * n_dot_v)) * r.x + r.y;
  vec2 ab = vec2(-1.04, 1.04) * a004 + r.zw;
  return f0 * ab.x + ab.y;
}

// Reinhard-style shoulder above 0.8 keeps bright emitters from clipping hard
// while leaving the ordinary range untouched.
vec3 tone_map(vec3 c) {
  vec3 over = max(c - 0.8, 0.0);
  return min(c, vec3(0.8)) + 0.2 * over / (over + 0.2);
}

void main() {
  vec4 tex = texture(u_texture, v_uv);
  vec3 albedo = v_albedo.rgb * tex.rgb;
  float alpha = v_albedo.a * tex.a;
  if (v_surface.y > 0.5) {
    o_color = vec4(linear_to_srgb(albedo), alpha);
    return;
  }
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(u_camera_position - v_world);
  float metallic = clamp(v_emission.w, 0.0, 1.0);
  float roughness = clamp(v_surface.x, 0.05, 1.0);
  vec3 diffuse = albedo * (1.0 - metallic);
  vec3 f0 = mix(vec3(0.04), albedo, metallic);

  vec3 color = shade_light(n, v, u_sun_direction, u_sun_radiance, diffuse, f0, roughness);

  vec3 to_omni = u_omni_position - v_world;
  float dist = length(to_omni);
  if (u_omni_range > 0.0 && dist < u_omni_range) {
    // Falls off with distance and fades smoothly to nothing at its range.
    float x = dist / u_omni_range;
    float window = max(1.0 - x * x * x * x, 0.0);
    float falloff = window * window / max(dist, 1e-4);
    color += shade_light(n, v, to_omni / max(dist, 1e-4), u_omni_radiance * falloff, diffuse, f0, roughness);
  }

  float up = n.y * 0.5 + 0.5;
  vec3 ambient = mix(u_ground_ambient, u_sky_ambient, up);
  float n_dot_v = max(dot(n, v), 0.0);
  vec3 f_ambient = environment_brdf(f0, roughness, n_dot_v);
  vec3 r = reflect(-v, n);
  vec3 reflected = mix(u_ground_ambient, u_sky_ambient, r.y * 0.5 + 0.5);
  color += ambient * diffuse * (1.0 - f_ambient) + reflected * f_ambient;

  color += v_emission.rgb;
  o_color = vec4(linear_to_srgb(tone_map(color)), alpha);
}
