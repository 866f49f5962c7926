#pragma once
// Stand-alone reader and writer of JSON object files, by the progress file's
// rules: reading never fails, writing is whole or not at all.
#include <string>

#include "engine/json/json.h"

class SaveManager {
 public:
  // The object in the file; an empty object when the file is missing,
  // unreadable or not a JSON object.
  static engine::Json load_json(const std::string& path);
  // Writes `data` TAB-indented with its keys in ascending order. The old file
  // stays whole until the new one is complete; false when nothing was written.
  static bool save_json(const std::string& path, const engine::Json& data);
};
