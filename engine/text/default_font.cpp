/*
 * Loads the packaged font from the resource directory and installs it as the shared default,
 * unless one is already set.
 */
#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/text/font.h"

namespace engine {

void load_default_font() {
  if (default_font()) return;
  std::string path = files::resource_dir() + "/fonts/DejaVuSans.ttf";
  auto font = Font::load(path);
  if (!font) {
    warn_once("font", "font not found at " + path + "; text will not be shown");
    return;
  }
  set_default_font(std::move(font));
}

}  // namespace engine
