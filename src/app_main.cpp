// The game executable: the controller in a window. It takes no command line.
#include "engine/app/app.h"
#include "src/main.h"

int main() {
  auto game = engine::make_node<Main>();
  engine::SceneTree tree(game);
  tree.set_hooks(game.get());
  engine::WindowSettings settings;
  settings.title = "Spindrel";
  return engine::run_windowed(tree, settings);
}
