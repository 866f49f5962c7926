#pragma once
// One image pack of the registry: plain data.
#include <string>
#include <vector>

struct ImagePack {
  std::string id;
  std::string title;
  std::string folder;
  bool active = false;
  std::vector<std::string> image_paths;
  // Packs that are on while the saved active list is empty.
  bool default_on = false;
};
