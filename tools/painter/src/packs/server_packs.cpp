// The sample packs the Wendlass service hands out as zip archives.
#include "catalog.hpp"
#include "scenes/scenes.hpp"

namespace paint {

void add_server_packs(std::vector<Picture>& out) { (void)out; }

}  // namespace paint
