#include "src/main.h"

#include <cstdlib>

#include "engine/net/http_client_fwd.h"

Main::Main() : engine::Node("Main") {
  const char* base = std::getenv("SPINDREL_WL_API_BASE");
  WL_API_BASE = (base && *base) ? base : WL_API_BASE_DEFAULT;
}

Main::~Main() = default;

void Main::ready() {
  // Start-up, in a fixed order; the last step and the service's first
  // request are deferred to the end of the first frame.
  _load_progress();
  _build_world();
  _build_ui();
  _wl_setup();
  scene_tree()->call_deferred([this] { _finish_startup(); });
}

void Main::tick(double delta) {
  fault_blink_time += delta;
  _update_fault_blink();
  _update_message_timer(delta);
  _sync_background_to_camera();
}
