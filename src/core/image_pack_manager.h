#pragma once
// Stand-alone helpers for image files, without state: which names are
// pictures, and the pictures directly inside one folder.
#include <string>
#include <vector>

class ImagePackManager {
 public:
  // True when the text after the last "." is png, jpg, jpeg, webp, bmp or
  // svg, in any case.
  static bool is_image_file(const std::string& path);
  // Image paths directly inside `dir_path` (sub-folders are not entered),
  // each once, sorted; empty when the folder cannot be opened.
  static std::vector<std::string> collect_image_paths(const std::string& dir_path);
  // The name an entry stands for: "a.png.import" and "a.png.remap" stand for
  // "a.png"; other names for themselves.
  static std::string companion_target(const std::string& name);
};
