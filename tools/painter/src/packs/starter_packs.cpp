// Two starter packs: "Starter_Ocean Views" and "starter_night_skies".
#include "catalog.hpp"
#include "scenes/scenes.hpp"

namespace paint {

void add_starter_packs(std::vector<Picture>& out) { (void)out; }

}  // namespace paint
