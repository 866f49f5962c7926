#pragma once
// The pictures, packs and picture screens in the state dump.
#include "engine/json/json.h"
#include "src/main.h"

namespace automation {

// Adds the image, pack, content-menu and preview keys to `out`.
void dump_images_state(Main& game, engine::Json& out);
// Texts of the labels and buttons of one content-menu row, top to bottom.
engine::Json content_menu_row_texts(const engine::Node& row);
// The visible, enabled button labelled `label` in row `index` of the content menu; null if none.
engine::Button* content_menu_row_button(Main& game, std::size_t index, const std::string& label);

}  // namespace automation
