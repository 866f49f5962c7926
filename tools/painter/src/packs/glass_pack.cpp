// "Stained Glass": a pack players switch on themselves.
#include "catalog.hpp"
#include "scenes/scenes.hpp"

namespace paint {

void add_glass_pack(std::vector<Picture>& out) { (void)out; }

}  // namespace paint
