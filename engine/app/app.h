#pragma once
// The frame loop around a scene tree: windowed (SDL + OpenGL) or headless.
#include <memory>

#include "engine/platform/platform.h"
#include "engine/scene/scene_tree.h"

namespace engine {

// Runs the tree in a window until the player closes it. Each frame: OS
// events, then the tree's frame (input to the interface first, the game's
// tick, animations, timers, deferred calls, freeing), then drawing.
// Without a window it says why on standard error and returns 1.
int run_windowed(SceneTree& tree, const WindowSettings& settings);

}  // namespace engine
