// Shared unit meshes drawn once per instance: the instance carries the node's
// transform, the mesh's own size and the material.
//
// Lighting is evaluated here, per vertex: a software rasteriser runs the
// fragment shader for every sample of a multisampled frame, and the scene is
// made of flat-faced boxes and small rounded parts, where per-vertex shading
// looks the same at a fraction of the cost.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_scale;     // xyz: size of the unit mesh, w: 1 when unshaded
layout(location = 8) in vec4 i_albedo;    // rgb (linear when lit, sRGB when unshaded), alpha
layout(location = 9) in vec4 i_emission;  // linear rgb times energy, w: metallic
layout(location = 10) in vec4 i_surface;  // x: roughness

uniform mat4 u_view_projection;
uniform vec3 u_camera_position;
uniform vec3 u_sun_direction;  // from the surface toward the sun
uniform vec3 u_sun_radiance;
uniform vec3 u_omni_position;
uniform vec3 u_omni_radiance;
uniform float u_omni_range;
uniform vec3 u_sky_ambient;
uniform vec3 u_ground_ambient;

out vec2 v_uv;
#ifdef TEXTURED
out vec3 v_diffuse;   // diffusely reflected light (sRGB colour when unshaded); the picture multiplies it per pixel
out vec3 v_specular;  // reflected light, emission included
#else
out vec3 v_color;     // the finished sRGB colour: nothing is left to do per pixel
#endif
flat out float v_alpha;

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
  float m = 1.0 - cos_theta;
  float m2 = m * m;
  return f0 + (1.0 - f0) * (m2 * m2 * m);
}

// Reinhard-style shoulder above 0.8 keeps bright emitters from clipping hard
// while leaving the ordinary range untouched.
vec3 tone_map(vec3 c) {
  vec3 over = max(c - 0.8, 0.0);
  return min(c, vec3(0.8)) + 0.2 * over / (over + 0.2);
}

// The finished colour of the untextured surfaces (and, for textured ones,
// the inputs of the per-pixel step in mesh.frag / unshaded.frag).
void emit(vec3 diffuse, vec3 specular, bool unshaded) {
#ifdef TEXTURED
  v_diffuse = diffuse;
  v_specular = specular;
#else
  v_color = unshaded ? diffuse : linear_to_srgb(tone_map(diffuse + specular));
#endif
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

// Adds one light's diffuse and specular parts. Light energy counts as "fully
// lit" for a white matte surface facing it, hence PI against Lambert's 1/PI.
void add_light(vec3 n, vec3 v, vec3 l, vec3 radiance, vec3 f0, float roughness, inout vec3 diffuse,
               inout vec3 specular) {
  float n_dot_l = dot(n, l);
  if (n_dot_l <= 0.0) return;
  vec3 h = normalize(v + l);
  float n_dot_v = max(dot(n, v), 1e-3);
  float n_dot_h = max(dot(n, h), 0.0);
  vec3 f = fresnel_schlick(max(dot(h, v), 0.0), f0);
  float d = distribution_ggx(n_dot_h, roughness * roughness);
  float g = geometry_smith(n_dot_v, n_dot_l, roughness);
  vec3 incoming = radiance * PI * n_dot_l;
  diffuse += (1.0 - f) / PI * incoming;
  specular += d * g * f / (4.0 * n_dot_v * n_dot_l + 1e-4) * incoming;
}

void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * vec4(a_position * i_scale.xyz, 1.0);
  gl_Position = u_view_projection * world;
  v_uv = a_uv;
  v_alpha = i_albedo.a;
  if (i_scale.w > 0.5) {  // unshaded: the colour as it is
    emit(i_albedo.rgb, vec3(0.0), true);
    return;
  }

  // The node transform is a rotation with uniform scale, so the per-axis
  // mesh size is the only part that needs the inverse-transpose treatment.
  vec3 n = normalize(mat3(model) * (a_normal / i_scale.xyz));
  vec3 v = normalize(u_camera_position - world.xyz);
  // Two-sided surfaces seen from behind are lit on the side we see.
  if (dot(n, v) < 0.0) n = -n;
  vec3 albedo = i_albedo.rgb;
  float metallic = clamp(i_emission.w, 0.0, 1.0);
  float roughness = clamp(i_surface.x, 0.05, 1.0);
  vec3 f0 = mix(vec3(0.04), albedo, metallic);

  vec3 diffuse = vec3(0.0), specular = vec3(0.0);
  add_light(n, v, u_sun_direction, u_sun_radiance, f0, roughness, diffuse, specular);
  vec3 to_omni = u_omni_position - world.xyz;
  float dist = length(to_omni);
  if (u_omni_range > 0.0 && dist < u_omni_range) {
    // Falls off with distance and fades smoothly to nothing at its range.
    float x = dist / u_omni_range;
    float window = max(1.0 - x * x * x * x, 0.0);
    float falloff = window * window / max(dist, 1e-4);
    add_light(n, v, to_omni / max(dist, 1e-4), u_omni_radiance * falloff, f0, roughness, diffuse, specular);
  }

  // A soft sky-and-ground ambient, with its reflection.
  vec3 ambient = mix(u_ground_ambient, u_sky_ambient, n.y * 0.5 + 0.5);
  vec3 f_ambient = environment_brdf(f0, roughness, max(dot(n, v), 0.0));
  vec3 r = reflect(-v, n);
  diffuse += ambient * (1.0 - f_ambient);
  specular += mix(u_ground_ambient, u_sky_ambient, r.y * 0.5 + 0.5) * f_ambient;

  emit(diffuse * albedo * (1.0 - metallic), specular + i_emission.rgb, false);
}
