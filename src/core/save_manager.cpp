/*
 * Turns a failed read or a non-object value into an empty object, so callers cannot tell a missing
 * file from one holding {}.
 */
#include "src/core/save_manager.h"

#include "engine/files/files.h"

engine::Json SaveManager::load_json(const std::string& path) {
  auto text = engine::files::read_text(path);
  if (!text) return engine::Json::object();
  engine::Json data = engine::parse_json(*text);
  if (!data.is_object()) return engine::Json::object();
  return data;
}

bool SaveManager::save_json(const std::string& path, const engine::Json& data) {
  return engine::files::write_atomic(path, engine::dump_json_tabs(data));
}
