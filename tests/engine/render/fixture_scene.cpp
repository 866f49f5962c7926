/*
 * Builds the scenes that the rendering tests draw: a rack of devices with lights, ports and
 * cables, optionally under a 2D interface, or a bare camera. Small builders create a node, fill it
 * in, hand it to its parent and return a raw pointer. The parent keeps the node, so the raw
 * pointers in Scene are usable only while its tree lives. make_rack_scene creates the tree first,
 * hangs the world beneath it, and adds the interface last.
 */
#include "tests/engine/render/fixture_scene.h"

#include <cmath>
#include <string>

#include "engine/image/texture.h"

namespace render_fixture {
namespace {

using namespace engine;

// Makes a fresh material on each call, so changing one node's material leaves the others alone. An
// alpha below 0.999 switches on transparency and draws back faces too: the rails at 0.72 become
// see-through, while the device faces at 1 stay opaque.
std::shared_ptr<Material> material(Color c, float metallic, float roughness) {
  auto m = std::make_shared<Material>();
  m->albedo = c;
  m->metallic = metallic;
  m->roughness = roughness;
  if (c.a < 0.999f) {
    m->transparent = true;
    m->cull_back_faces = false;
  }
  return m;
}

// pos is relative to parent, so the same call places parts inside a device, the rack or the world.
MeshInstance3D* box(Node* parent, const std::string& name, Vec3 size, Vec3 pos, std::shared_ptr<Material> m) {
  auto node = make_node<MeshInstance3D>(name);
  node->mesh = BoxMesh{size};
  node->material = std::move(m);
  node->set_position(pos);
  return parent->add_child(node);
}

// Uses one colour for both albedo and emission, so the light glows in its own colour.
MeshInstance3D* led(Node* parent, const std::string& name, Color c, float radius, Vec3 pos) {
  auto node = make_node<MeshInstance3D>(name);
  node->mesh = SphereMesh{radius, radius * 2, 16, 8};
  auto m = material(c, 0.0f, 0.25f);
  m->emission_enabled = true;
  m->emission = c;
  m->emission_energy = 0.85f;
  node->material = m;
  node->set_position(pos);
  return parent->add_child(node);
}

Label3D* text3d(Node* parent, const std::string& text, int font_size, float pixel_size, Vec3 pos, Color c) {
  auto node = make_node<Label3D>();
  node->text = text;
  node->font_size = font_size;
  node->pixel_size = pixel_size;
  node->color = c;
  node->h_align = HAlign::Left;
  node->v_align = VAlign::Center;
  node->set_position(pos);
  return parent->add_child(node);
}

// A cable piece from a to b: a cylinder along y turned onto the segment.
void cable(Node* parent, Vec3 a, Vec3 b, Color c) {
  auto node = make_node<MeshInstance3D>("Cable");
  Vec3 d = b - a;
  float length = glm::length(d);
  node->mesh = CylinderMesh{0.035f, 0.035f, length, 10};
  node->material = material(c, 0.1f, 0.45f);
  // The cylinder is centred on its own origin, so it is placed at the middle of the segment.
  node->set_position((a + b) * 0.5f);
  // Needs a and b to differ, because the direction is found by dividing by the distance between
  // them.
  Vec3 up{0, 1, 0}, dir = d / length;
  Vec3 axis = glm::cross(up, dir);
  float s = glm::length(axis);
  // s is the sine and the dot product the cosine of the angle between up and dir, so atan2 gives
  // the full range from 0 to 180 degrees. For a segment along +x the axis is (0, 0, -1) and the
  // angle 90 degrees. A vertical segment gives no usable axis and needs no turn, as a cylinder
  // looks the same upside down.
  if (s > 1e-5f) node->set_rotation_axis_angle(axis / s, std::atan2(s, glm::dot(up, dir)));
  parent->add_child(node);
}

std::shared_ptr<Texture> backdrop_texture() {
  // A soft diagonal gradient with a faint grid, standing in for a picture.
  const int w = 256, h = 160;
  // Four bytes per pixel, row after row: 256 * 160 * 4 = 163840 bytes.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Runs from 0 at the first pixel to just under 1 at the last, (255 + 159) / 416.
      float t = static_cast<float>(x + y) / static_cast<float>(w + h);
      bool grid = (x % 32 == 0) || (y % 32 == 0);
      std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
      // Red and blue rise along the diagonal while green falls, and grid pixels get 12 more. The
      // first pixel is (42, 102, 82). No channel can pass 142, so the casts to a byte never
      // overflow.
      p[0] = static_cast<std::uint8_t>(30 + 40 * t + (grid ? 12 : 0));
      p[1] = static_cast<std::uint8_t>(40 + 50 * (1 - t) + (grid ? 12 : 0));
      p[2] = static_cast<std::uint8_t>(70 + 60 * t + (grid ? 12 : 0));
      p[3] = 255;
    }
  }
  return std::make_shared<Texture>(w, h, std::move(px));
}

StyleBox style(Color bg, float radius, Color border, float border_width, float margin) {
  StyleBox s;
  s.bg = bg;
  s.corner_radius = radius;
  s.border_color = border;
  s.border_width = border_width;
  s.set_margins(margin);
  return s;
}

Label* label(Node* parent, const std::string& text, float size, Color c, HAlign align) {
  auto l = make_node<Label>();
  l->text = text;
  l->font_size = size;
  l->color = c;
  l->h_align = align;
  l->shadow_color = {0, 0, 0, 0.55f};
  l->shadow_offset = {1, 1};
  return parent->add_child(l);
}

Button* button(Node* parent, const std::string& text) {
  auto b = make_node<Button>(text);
  b->text = text;
  b->expand_h = true;
  b->custom_min_size = {0, 48};
  Color bg{0.1f, 0.16f, 0.28f, 0.92f}, border{0.35f, 0.5f, 0.8f, 1};
  // Slots 0 to 2 are one blue as it is, lightened and darkened. Slot 3 is a faded grey and also
  // has its has_style flag set here.
  b->styles[0] = style(bg, 14, border, 1, 8);
  b->styles[1] = style(bg.lightened(0.1f), 14, border.lightened(0.12f), 1, 8);
  b->styles[2] = style(bg.darkened(0.12f), 14, border, 1, 8);
  b->styles[3] = style({0.3f, 0.3f, 0.3f, 0.5f}, 14, {1, 1, 1, 0.12f}, 1, 8);
  b->has_style[3] = true;
  return parent->add_child(b);
}

// Fills in the panel, panel_label, line_edit and scroll pointers of s. They stay null in a scene
// built without the interface.
void build_interface(Scene& s, Node* root) {
  auto layer = root->add_child(make_node<CanvasLayer>("UI"));
  auto* screen = layer->add_child(make_node<Control>("RootControl"));
  screen->set_full_rect();
  screen->mouse_filter = MouseFilter::Pass;

  auto* hud = screen->add_child(make_node<Panel>("HUD"));
  // Anchors are fractions of the parent in the order left, top, right, bottom, and offsets are
  // added to them. This band spans the width less 24 on each side and is 100 tall.
  hud->set_anchors(0, 0, 1, 0);
  hud->set_offsets(24, 12, -24, 112);
  hud->style = style({0.03f, 0.05f, 0.09f, 0.78f}, 20, {0.3f, 0.45f, 0.7f, 0.9f}, 2, 10);
  auto* rows = hud->add_child(make_node<VBoxContainer>("Rows"));
  rows->separation = 3;
  s.panel = hud;
  s.panel_label = label(rows, "Spindrel  \xE2\x80\xA2  Level 7", 26, {1, 1, 1, 1}, HAlign::Center);
  label(rows, "Cash $500  \xE2\x80\xA2  Reward +$272  \xE2\x80\xA2  Debt -$0  \xE2\x80\xA2  Next $0", 18,
        {0.55f, 0.95f, 0.65f, 1}, HAlign::Center);
  auto* wrap = label(rows, "Tap a cable, then tap a free port to reroute it. Remove the blinking red device.", 16,
                     {0.8f, 0.86f, 0.95f, 1}, HAlign::Center);
  wrap->autowrap = true;

  auto* bar = screen->add_child(make_node<HBoxContainer>("BottomBar"));
  bar->set_anchors(0, 1, 1, 1);
  // Both vertical anchors sit at the bottom edge, so the negative offsets reach upwards: the bar
  // is 50 tall, just enough for the buttons' minimum of 48, and ends 12 above the edge.
  bar->set_offsets(24, -62, -24, -12);
  bar->separation = 10;
  for (const char* t : {"Prev", "Restart", "Next", "Packs", "Gallery", "Account"}) button(bar, t);
  // Index 5 is "Account", the last name in the list above. Adding or reordering names changes
  // which button is disabled. The cast holds because the bar contains only buttons.
  static_cast<Button*>(bar->children()[5].get())->disabled = true;

  // A side card with an input and a scroll area that cuts off its last rows.
  auto* card = screen->add_child(make_node<Panel>("Card"));
  card->set_anchors(1, 0, 1, 0);
  card->set_offsets(-300, 130, -24, 420);
  card->style = style({0.05f, 0.07f, 0.12f, 0.9f}, 16, {0.4f, 0.55f, 0.85f, 1}, 1, 12);
  auto* column = card->add_child(make_node<VBoxContainer>("Column"));
  column->separation = 8;
  auto edit = make_node<LineEdit>("Name");
  edit->text = "rack-07";
  edit->placeholder = "Name";
  edit->custom_min_size = {0, 36};
  edit->style = style({0.02f, 0.03f, 0.05f, 1}, 8, {0.3f, 0.4f, 0.6f, 1}, 1, 8);
  edit->focus_style = style({0.02f, 0.03f, 0.05f, 1}, 8, {0.5f, 0.75f, 1, 1}, 2, 8);
  s.line_edit = column->add_child(edit);
  auto scroll = make_node<ScrollContainer>("List");
  scroll->custom_min_size = {0, 150};
  // Takes up the height left in the card below the input, with 150 as the least.
  scroll->expand_v = true;
  s.scroll = column->add_child(scroll);
  auto* list = s.scroll->add_child(make_node<VBoxContainer>("Items"));
  list->separation = 6;
  for (int i = 0; i < 9; ++i) {
    auto* row = list->add_child(make_node<Panel>("Row"));
    row->style = style({0.1f, 0.14f, 0.22f, 1}, 8, {0, 0, 0, 0}, 0, 6);
    label(row, "Pack " + std::to_string(i + 1) + "  \xE2\x80\xA2  12 images", 16, {0.9f, 0.93f, 1, 1}, HAlign::Left);
  }

  auto* picture = screen->add_child(make_node<TextureRect>("Thumb"));
  picture->set_anchors(0, 0, 0, 0);
  // 160 by 100, the same 1.6 proportion as the 256 by 160 texture, so the picture is not
  // stretched.
  picture->set_offsets(24, 130, 184, 230);
  picture->texture = backdrop_texture();
}

}  // namespace

// lit_box is set only with three or more devices and label3d only with at least one; otherwise
// they stay null.
Scene make_rack_scene(int devices, bool with_interface) {
  Scene s;
  auto root = make_node<Node>("Root");
  Node* root_raw = root.get();
  s.tree = std::make_unique<SceneTree>(root);
  auto* world = root_raw->add_child(make_node<Node3D>("World"));

  auto camera = make_node<Camera3D>("Camera");
  camera->set_position({0, 0.05f, 9.25f});
  camera->fov_degrees = 50;
  // The camera joins the tree before it is made current.
  s.camera = world->add_child(camera);
  s.tree->set_current_camera(s.camera);

  auto backdrop = make_node<MeshInstance3D>("Backdrop");
  // 16 by 10 matches the texture's proportion, and the quad stands behind the rack at z -1.35.
  backdrop->mesh = QuadMesh{{16, 10}};
  auto bm = std::make_shared<Material>();
  bm->unshaded = true;
  bm->cull_back_faces = false;
  bm->albedo = {0.55f, 0.6f, 0.7f, 1};
  bm->texture = backdrop_texture();
  backdrop->material = bm;
  backdrop->set_position({0, 0, -1.35f});
  world->add_child(backdrop);

  auto* rack = world->add_child(make_node<Node3D>("Rack"));
  rack->set_position({0, -0.3f, 0});
  rack->set_rotation_degrees({0, -5, 0});

  const float width = 4.35f;
  const Color palette[] = {{0.12f, 0.16f, 0.22f, 1}, {0.08f, 0.12f, 0.18f, 1}, {0.18f, 0.2f, 0.25f, 1},
                           {0.15f, 0.2f, 0.27f, 1},  {0.32f, 0.1f, 0.08f, 1}};
  const char* names[] = {"PATCH PANEL", "CORE SWITCH", "SERVER 02", "STORAGE 03", "SERVER 04"};
  float heights[16];
  float total = 0;
  // Stores each height without its 0.08 gap but sums both. Five devices give 3.82 + 0.40 = 4.22,
  // so y starts at 2.11 and the rack is centred on zero.
  for (int i = 0; i < devices; ++i) total += (heights[i % 16] = (i % 3 == 0) ? 0.62f : 0.86f) + 0.08f;
  float y = total / 2;
  std::vector<Vec3> port_points;
  for (int i = 0; i < devices; ++i) {
    float h = heights[i % 16];
    // Half the height and half the gap are taken off before placing a device and again after it.
    // The first one lands at 2.11 - 0.31 - 0.04 = 1.76, and after the fifth y is -2.11.
    y -= h / 2 + 0.04f;
    auto* holder = rack->add_child(make_node<Node3D>("Device_" + std::to_string(i)));
    holder->set_position({0, y, 0});
    auto* face = box(holder, "Face", {width, h, 0.23f}, {0, 0, 0.02f}, material(palette[i % 5], 0.05f, 0.82f));
    if (i == 2) s.lit_box = face;
    // Sticks out 0.04 past the face on every side. That is half the gap, so the plates of
    // neighbouring devices meet.
    box(holder, "BackPlate", {width + 0.08f, h + 0.08f, 0.05f}, {0, 0, -0.04f},
        material({0.03f, 0.04f, 0.06f, 0.88f}, 0, 0.9f));
    auto* name = text3d(holder, names[i % 5], 52, 0.0058f, {-0.35f * width, 0.19f * h, 0.155f},
                        {0.88f, 0.94f, 1.0f, 1.0f});
    if (i == 0) s.label3d = name;
    for (int k = 0; k < 5; ++k)
      led(holder, "StatusLED_" + std::to_string(k), {0.12f, 0.95f, 0.24f, 1}, 0.055f,
          {0.38f * width + 0.13f * static_cast<float>(k) - 0.5f, 0.22f * h, 0.17f});
    // Only the last device is marked as faulty, whatever the number of devices.
    if (i == devices - 1) {
      led(holder, "FaultLight", {1.0f, 0.05f, 0.02f, 1}, 0.085f, {0.39f * width, -0.2f * h, 0.19f});
      text3d(holder, "FAULT", 48, 0.0055f, {0.24f * width, -0.2f * h, 0.18f}, {1.0f, 0.22f, 0.16f, 1});
    }
    for (int p = 0; p < 8; ++p) {
      Vec3 pos{-0.3f * width + 0.16f * static_cast<float>(p), -0.18f * h, 0.19f};
      box(holder, "Port", {0.105f, 0.075f, 0.045f}, pos, material({0.02f, 0.025f, 0.035f, 1}, 0, 0.55f));
      // pos is relative to the device, so adding y turns it into rack coordinates, the space the
      // cables are built in. This works because holders are only shifted vertically, not turned.
      port_points.push_back(pos + Vec3(0, y, 0));
    }
    y -= h / 2 + 0.04f;
  }
  const Color rail{0.02f, 0.025f, 0.035f, 0.72f};
  box(rack, "LeftRail", {0.1f, total + 0.26f, 0.32f}, {-width / 2 - 0.12f, 0, -0.02f}, material(rail, 0, 0.84f));
  box(rack, "RightRail", {0.1f, total + 0.26f, 0.32f}, {width / 2 + 0.12f, 0, -0.02f}, material(rail, 0, 0.84f));
  // Wide enough to end flush with the outer edges of the side rails: (4.35 + 0.34) / 2 = 2.345,
  // which is also 2.175 + 0.12 + 0.05.
  box(rack, "TopRail", {width + 0.34f, 0.1f, 0.32f}, {0, total / 2 + 0.12f, -0.02f}, material(rail, 0, 0.84f));
  box(rack, "BottomRail", {width + 0.34f, 0.1f, 0.32f}, {0, -total / 2 - 0.12f, -0.02f}, material(rail, 0, 0.84f));

  // A see-through panel in front of the backdrop, beside the rack.
  s.translucent_box = box(world, "Glass", {1.0f, 1.4f, 0.2f}, {3.6f, 1.2f, 0.4f},
                          material({0.35f, 0.6f, 1.0f, 0.5f}, 0.0f, 0.3f));

  auto* cables = rack->add_child(make_node<Node3D>("Cables"));
  const Color cable_colors[] = {{0.95f, 0.55f, 0.1f, 1}, {0.2f, 0.6f, 1.0f, 1}, {0.9f, 0.85f, 0.2f, 1},
                                {0.8f, 0.3f, 0.9f, 1}};
  // Each device has 8 ports, so 9 further on is usually the next device, one port over. Five
  // devices give 40 points and c runs from 0 to 30, making 7 cables. Adding 9 on the left, rather
  // than subtracting it from the unsigned size, keeps a rack with fewer ports from wrapping
  // around; it simply gets no cables.
  for (std::size_t c = 0; c + 9 < port_points.size(); c += 5) {
    Vec3 a = port_points[c] + Vec3(0, 0, 0.05f), b = port_points[c + 9] + Vec3(0, 0, 0.05f);
    // The two middle points stand 0.25 further forward, so a cable leaves one port, runs in front
    // of the rack and returns to the other in three straight pieces.
    Vec3 mid_a = a + Vec3(0, -0.1f, 0.25f), mid_b = b + Vec3(0, 0.1f, 0.25f);
    Color col = cable_colors[(c / 5) % 4];
    cable(cables, a, mid_a, col);
    cable(cables, mid_a, mid_b, col);
    cable(cables, mid_b, b, col);
  }

  auto sun = make_node<DirectionalLight3D>("MainLight");
  sun->set_rotation_degrees({-35, -25, 0});
  sun->energy = 2.0f;
  // Both lights hang from the world, so the rack's 5 degree turn does not move them.
  world->add_child(sun);
  auto fill = make_node<OmniLight3D>("FillLight");
  fill->set_position({0, 1.5f, 4.0f});
  fill->energy = 1.4f;
  fill->range = 9.0f;
  world->add_child(fill);

  if (with_interface) build_interface(s, root_raw);
  // Returning the struct hands over ownership of the tree but does not move the nodes, so the raw
  // pointers stay valid.
  return s;
}

// Sets only tree and camera. The other pointers stay null, and the camera keeps its default
// placement.
Scene make_empty_scene() {
  Scene s;
  auto root = make_node<Node>("Root");
  s.tree = std::make_unique<SceneTree>(root);
  auto camera = make_node<Camera3D>("Camera");
  s.camera = root->add_child(camera);
  s.tree->set_current_camera(s.camera);
  return s;
}

}  // namespace render_fixture
