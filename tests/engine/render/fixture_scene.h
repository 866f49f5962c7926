#pragma once
// A small scene that exercises every part of the renderer: lit and
// translucent boxes, spheres that glow, cylinders, an unshaded picture,
// 3D text, and an interface with panels, labels, buttons, an input, a
// scroll area and a picture. Used by the windowed tests, the viewer and the
// frame benchmark.
#include <memory>

#include "engine/scene/camera.h"
#include "engine/scene/label3d.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/control.h"

namespace render_fixture {

struct Scene {
  std::unique_ptr<engine::SceneTree> tree;
  engine::Camera3D* camera = nullptr;
  engine::MeshInstance3D* lit_box = nullptr;          // an opaque, lit face
  engine::MeshInstance3D* translucent_box = nullptr;  // alpha 0.5 over the backdrop
  engine::Label3D* label3d = nullptr;
  engine::Panel* panel = nullptr;  // the heading band
  engine::Label* panel_label = nullptr;
  engine::LineEdit* line_edit = nullptr;
  engine::ScrollContainer* scroll = nullptr;
};

// `devices` rows of hardware (each with lights and ports), cables between
// them, and the interface when `with_interface`.
Scene make_rack_scene(int devices = 5, bool with_interface = true);

// Just a camera and nothing else: the clear-only frame.
Scene make_empty_scene();

}  // namespace render_fixture
