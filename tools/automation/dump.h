#pragma once
// The game's state as one JSON object: the automation driver's `dump`, and a
// readable record of what a test saw. Keys are only ever added, never renamed.
#include "engine/json/json.h"
#include "src/main.h"

namespace automation {

engine::Json dump_state(Main& game);

}  // namespace automation
