// A harbour city at night: three depths of towers with lit windows, a glow of
// light over them, and the whole skyline smeared into the water below.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/noise.hpp"
#include "core/rng.hpp"
#include "core/sky.hpp"
#include "core/stars.hpp"
#include "core/water.hpp"
#include "scenes/scenes.hpp"

namespace paint {
namespace {

// Two values switch parts off: a crown with cx0 == cx1 == 0 and a mast_top of 1e9 both fail every
// test in tower_at, so a plain tower needs no flag.
struct Tower {
  float x0, x1, top;           // main block, pixels
  float cx0, cx1, ctop;        // crown block (cx1 <= cx0 for none)
  float mast_x, mast_top;      // antenna (mast_top >= ctop for none)
  float cell_w, cell_h;        // window grid
  uint32_t id;
  float lit;                   // share of windows lit in this tower
};

struct Skyline {
  std::vector<Tower> towers;  // sorted by x0, touching or overlapping
  float haze = 0.f;
  float depth = 0.f;
};

}  // namespace

void paint_city(Canvas& c, const CityLook& L) {
  const float W = float(c.width), H = float(c.height);
  const float water = L.waterline * H;
  // Each random draw shifts all later ones, so adding or moving a draw in the loops below changes
  // the whole city for a given seed.
  Rng rng(L.seed);
  const Noise n(L.seed);

  std::vector<Skyline> lines(3);
  std::vector<std::pair<float, float>> masts;  // beacon positions
  // k = 0 is the farthest row (depth 0, haze 0.7, scale 0.6) and k = 2 the nearest (depth 1, haze
  // 0.05, scale 1.25).
  for (int k = 0; k < 3; ++k) {
    Skyline& s = lines[size_t(k)];
    s.depth = float(k) / 2.f;
    s.haze = mixf(0.7f, 0.05f, s.depth);
    float scale = mixf(0.6f, 1.25f, s.depth);
    float x = -rng.uniform(0.f, 40.f);
    // Ids feed the window hashes; starting each row 1000 apart keeps its light pattern from
    // repeating in another row.
    uint32_t id = uint32_t(k) * 1000u;
    while (x < W + 20.f) {
      Tower t{};
      float w = H * rng.uniform(0.03f, 0.075f) * scale;
      t.x0 = x;
      t.x1 = x + w;
      // A few towers stand far above the rest; downtown sits left of centre.
      float centre = std::exp(-std::pow((x / W - 0.42f) / 0.3f, 2.f));
      float tall = rng.chance(0.18f) ? rng.uniform(0.16f, 0.3f) : rng.uniform(0.04f, 0.13f);
      // Near the centre a tall = 0.3 tower in the far row reaches 0.3 * 0.6 * 1.3 * 1.25 = 0.29 of
      // H, and one in the near row about 0.44.
      float h = H * tall * scale * (0.6f + 0.7f * centre) * mixf(1.25f, 0.9f, s.depth);
      t.top = water - h;
      t.cx1 = t.cx0 = 0.f;
      t.mast_top = 1e9f;
      if (h > H * 0.12f && rng.chance(0.5f)) {
        float inset = w * rng.uniform(0.15f, 0.3f);
        t.cx0 = t.x0 + inset;
        t.cx1 = t.x1 - inset;
        t.ctop = t.top - H * rng.uniform(0.015f, 0.04f) * scale;
      } else {
        t.ctop = t.top;
      }
      if (h > H * 0.15f && rng.chance(0.45f)) {
        t.mast_x = 0.5f * (t.x0 + t.x1);
        t.mast_top = t.ctop - H * rng.uniform(0.03f, 0.07f) * scale;
        // The farthest row gets masts but no beacons.
        if (k > 0) masts.push_back({t.mast_x, t.mast_top});
      }
      t.cell_w = H * 0.0075f * scale * rng.uniform(0.85f, 1.3f);
      t.cell_h = t.cell_w * rng.uniform(1.2f, 1.6f);
      t.id = id++;
      t.lit = L.lit * rng.uniform(0.4f, 1.6f);
      s.towers.push_back(t);
      // The step is 0.75 to 1.05 widths, so neighbours overlap by up to a quarter or leave a slim
      // gap. x only grows, which keeps the towers sorted for the binary search in tower_at.
      x += w * rng.uniform(0.75f, 1.05f);
    }
  }
  const Sun moon{L.moon_x * W, L.moon_y * H, H * 0.03f, Rgb{2.2f, 2.1f, 1.9f}, Rgb{0.12f, 0.13f, 0.16f},
                 H * 0.3f, true};

  auto sky_at = [&](float x, float y) {
    // The glow is at full strength on the waterline and falls to 1/e at 0.12 H above it.
    Rgb col = L.sky.at(clamp01(y / water)) + L.glow * std::exp(-(water - y) / (H * 0.12f));
    if (L.moon) {
      col += moon.halo(x, y);
      float d = moon.disc_coverage(x, y);
      if (d > 0.f) col = lerp(col, moon.disc_colour(x, y, n), d);
    }
    return col;
  };

  // Returns true and the colour if a tower of this skyline covers the point.
  auto tower_at = [&](const Skyline& s, float x, float y, Rgb& out) {
    // Finds the first tower starting right of x; stepping back from it gives the candidates. Two
    // are enough: an overlap is at most 0.25 * 0.075 = 0.019 H * scale, less than the shortest
    // step, 0.75 * 0.03 = 0.0225.
    auto it = std::upper_bound(s.towers.begin(), s.towers.end(), x,
                               [](float v, const Tower& t) { return v < t.x0; });
    // Overlapping neighbours: the later tower is drawn in front.
    for (int back = 0; back < 2 && it != s.towers.begin(); ++back) {
      const Tower& t = *--it;
      bool body = x < t.x1 && y >= t.top;
      bool crown = x >= t.cx0 && x < t.cx1 && y >= t.ctop;
      bool mast = std::fabs(x - t.mast_x) < 1.2f && y >= t.mast_top;
      if (!body && !crown && !mast) continue;
      float up = clamp01((water - y) / (H * 0.35f));
      Rgb wall = L.facade * (0.8f + 0.5f * up) + L.glow * (0.05f * (1.f - up));
      if (body || crown) {
        // Above the main roof only the crown is hit, so its own edges and roof lay out the windows
        // there.
        float left = crown && !body ? t.cx0 : t.x0, right = crown && !body ? t.cx1 : t.x1;
        float roof = crown && !body ? t.ctop : t.top;
        // One side of each tower catches the city glow.
        if (x > left + (right - left) * 0.62f) wall *= 0.7f;
        float lx = x - left - t.cell_w * 0.6f, ly = y - roof - t.cell_h * 0.8f;
        // Only whole columns fit between the side margins: a 60 px wall with 8 px cells gives
        // floor(50.4 / 8) = 6.
        float cols = std::floor((right - left - t.cell_w * 1.2f) / t.cell_w);
        if (lx >= 0.f && ly >= 0.f && lx < cols * t.cell_w && y < water - t.cell_h * 0.5f) {
          int ix = int(lx / t.cell_w), iy = int(ly / t.cell_h);
          float fx = fract(lx / t.cell_w), fy = fract(ly / t.cell_h);
          // The lit pane is the middle of the cell; the rest stays wall.
          if (fx > 0.18f && fx < 0.82f && fy > 0.22f && fy < 0.78f) {
            // This hash leaves out the column, so a whole floor goes dark together and its lamps
            // share one brightness factor. The second hash decides each window.
            uint32_t floor_h = hash2(int(t.id), iy, L.seed);
            uint32_t h = hash3(int(t.id), ix, iy, L.seed);
            bool floor_on = hash_unit(floor_h) < 0.8f;
            if (floor_on && hash_unit(h) < t.lit) {
              float kind = hash_unit(hash32(h));
              Rgb lamp = kind < L.warm ? hex(0xffc27a) : (kind < L.warm + 0.2f ? hex(0xd8e8ff) : hex(0xa6f0e4));
              wall = lamp * (0.6f + 1.4f * hash_unit(hash32(h + 7u)) * hash_unit(floor_h * 3u + 1u));
            } else {
              wall = wall * 1.6f + L.glow * 0.05f;
            }
          }
        }
      }
      // Haze pulls the wall towards the sky at the same point, so the far row also picks up the
      // moon's light.
      out = lerp(wall, sky_at(x, y) * 0.7f + L.haze, s.haze);
      return true;
    }
    return false;
  };

  paint_pixels(c, 2, [&](float x, float y) {
    Rgb col;
    // Nearest row first: the first tower hit hides everything behind it.
    for (int k = 2; k >= 0; --k)
      if (tower_at(lines[size_t(k)], x, y, col)) return col;
    return sky_at(x, y);
  });
  StarStyle st;
  st.count = L.stars;
  st.faint = 0.03f;
  // The mask repeats the tower test on all three rows, so no star lands on a building or below the
  // waterline.
  scatter_stars(c, L.seed + 1u, st, [&](float x, float y) {
    Rgb dummy;
    bool city = tower_at(lines[0], x, y, dummy) || tower_at(lines[1], x, y, dummy) || tower_at(lines[2], x, y, dummy);
    return city || y > water ? 0.f : (1.f - smoothstep(0.2f, 0.8f, y / water));
  });
  // Beacons go on before reflect_water, so they are already on the canvas when the water is made
  // from it.
  for (auto [mx, my] : masts) add_light(c, mx, my, H * 0.0012f, Rgb{3.f, 0.15f, 0.08f});

  WaterStyle ws;
  ws.waterline = water;
  ws.seed = L.seed + 3u;
  ws.ripple_px = H * 0.007f;
  ws.wave_px = H * 0.004f;
  ws.streak_px = H * 0.03f;
  ws.wave_scale = 1.6f;
  ws.deep = L.facade * 0.5f;
  ws.tint = Rgb{0.8f, 0.85f, 0.95f};
  ws.reflect_far = 0.75f;
  ws.reflect_near = 0.5f;
  reflect_water(c, ws);
  bloom(c, 0.3f, H * 0.012f, 0.6f);
  bloom(c, 0.5f, H * 0.05f, 0.25f);
}

}  // namespace paint
