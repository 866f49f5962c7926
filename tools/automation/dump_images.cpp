/*
 * Adds the picture state to the dump and lets a caller reach the content menu row by row. Both the
 * dumped rows and the button lookup number rows through the same filter, so an index read from the
 * dump finds the same row until the menu changes.
 */
#include "tools/automation/dump_images.h"

namespace automation {

using engine::Json;

namespace {
// A hidden control ends the descent, which drops its whole subtree; nodes that are not controls
// are passed through.
void collect_texts(const engine::Node& node, Json& out) {
  if (auto* c = dynamic_cast<const engine::Control*>(&node); c && !c->visible) return;
  if (auto* l = dynamic_cast<const engine::Label*>(&node)) out.push_back(l->text);
  if (auto* b = dynamic_cast<const engine::Button*>(&node)) out.push_back(b->text);
  for (const auto& child : node.children()) collect_texts(*child, out);
}

// Returns the first match in depth-first order. A hidden or disabled button with the right text
// does not end the search.
engine::Button* find_in(engine::Node& node, const std::string& label) {
  if (auto* b = dynamic_cast<engine::Button*>(&node); b && b->text == label && !b->disabled && b->is_visible_in_tree())
    return b;
  for (const auto& child : node.children())
    if (auto* b = find_in(*child, label)) return b;
  return nullptr;
}

// Rows still in the list but on their way out (a screen just rebuilt) are skipped.
std::vector<engine::Node*> live_rows(Main& g) {
  // The pointers are borrowed from the container and must not be kept across a rebuild of the
  // menu.
  std::vector<engine::Node*> rows;
  if (auto* vbox = g.content_menu_vbox.get()) {
    for (const auto& child : vbox->children())
      if (!child->is_queued_for_deletion()) rows.push_back(child.get());
  }
  return rows;
}

// Null means there is no such button, which a reader can tell apart from one that is merely
// disabled.
Json button_state(const engine::Handle<engine::Button>& b) {
  if (!b) return nullptr;
  return Json{{"text", b->text}, {"disabled", b->disabled}};
}
}  // namespace

Json content_menu_row_texts(const engine::Node& row) {
  Json texts = Json::array();
  collect_texts(row, texts);
  return texts;
}

engine::Button* content_menu_row_button(Main& g, std::size_t index, const std::string& label) {
  auto rows = live_rows(g);
  // Counts live rows only: if the first of three children is queued for deletion, index 0 means
  // the second child and index 2 gives null.
  if (index >= rows.size()) return nullptr;
  return find_in(*rows[index], label);
}

void dump_images_state(Main& g, Json& out) {
  out["current_level_image_path"] = g.current_level_image_path;
  out["background_image_paths"] = g.background_image_paths;
  out["discovered_image_paths"] = g.discovered_image_paths;
  out["saved_gallery_paths"] = g.saved_gallery_paths;
  out["saved_active_pack_ids"] = g.saved_active_pack_ids;
  Json packs = Json::array();
  for (const auto& p : g.image_packs) {
    packs.push_back({{"id", p.id}, {"title", p.title}, {"folder", p.folder}, {"active", p.active},
                     {"image_count", p.image_paths.size()}});
  }
  out["image_packs"] = std::move(packs);
  Json rows = Json::array();
  // A row without visible texts still adds an empty array, which keeps the later indices aligned.
  for (engine::Node* row : live_rows(g)) rows.push_back(content_menu_row_texts(*row));
  out["content_menu"] = {{"visible", g.content_menu_panel && g.content_menu_panel->visible},
                         {"title", g.content_menu_title ? g.content_menu_title->text : std::string()},
                         {"rows", std::move(rows)}};
  out["image_preview"] = {{"visible", g.image_preview_panel && g.image_preview_panel->visible},
                          {"title", g.image_preview_label ? g.image_preview_label->text : std::string()}};
  out["view_image_button"] = button_state(g.view_image_button);
  out["save_image_button"] = button_state(g.save_image_button);
}

}  // namespace automation
