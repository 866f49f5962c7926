/*
 * Takes a snapshot of the game by copying its fields into one JSON object: plain values first,
 * then devices, ports and cables, then the rack, the labels, the pictures, the service client and
 * the scene tree. Most values are read as they stand, but port screen positions are projected
 * during the call and so depend on the rack and camera at that moment. Objects that may be absent
 * are checked first and leave their keys in place with null, false or empty values.
 */
#include "tools/automation/dump.h"

#include "tools/automation/automation.h"
#include "tools/automation/dump_images.h"

namespace automation {

using engine::Json;

namespace {
Json vec3(engine::Vec3 v) { return Json::array({v.x, v.y, v.z}); }
Json color(engine::Color c) { return Json::array({c.r, c.g, c.b, c.a}); }

// Recurses depth first and keeps the order of the children; a leaf gets an empty array, so a
// reader can walk the result without testing for the key.
Json scene_node(const engine::Node& n) {
  Json children = Json::array();
  for (const auto& c : n.children()) children.push_back(scene_node(*c));
  return Json{{"name", n.name}, {"children", std::move(children)}};
}

// A missing label and a label without text both come out as an empty string.
std::string label_text(const engine::Handle<engine::Label>& l) { return l ? l->text : std::string(); }
}  // namespace

Json dump_state(Main& g) {
  Json out = Json::object();
  out["current_level"] = g.current_level;
  out["highest_level"] = g.highest_level;
  out["money"] = g.money;
  out["debt_balance"] = g.debt_balance;
  out["level_penalty"] = g.level_penalty;
  out["base_reward"] = g.base_reward;
  out["level_completed"] = g.level_completed;
  out["target_device_id"] = g.target_device_id;
  out["selected_cable_id"] = g.selected_cable_id;
  out["highlighted_port_ids"] = g.highlighted_port_ids;
  out["completed_level_ids"] = g.completed_level_ids;

  Json devices = Json::array();
  for (const auto& d : g.devices) {
    devices.push_back({{"id", d.id}, {"name", d.name}, {"kind", d.kind}, {"pos", vec3(d.pos)},
                       {"size", vec3(d.size)}, {"port_ids", d.port_ids}, {"is_faulty", d.is_faulty},
                       {"removed", d.removed}});
  }
  out["devices"] = std::move(devices);

  Json ports = Json::array();
  // Ids tie the lists together: device_id leads to the device, and connected_cable_id to the
  // cable, with a negative value for a free port.
  for (const auto& p : g.ports) {
    // Becomes null when the port cannot be projected, so a reader has to check for an array before
    // indexing it.
    auto screen = port_screen(g, p.id);
    ports.push_back({{"id", p.id}, {"device_id", p.device_id}, {"name", p.name}, {"kind", p.kind},
                     {"local_pos", vec3(p.local_pos)}, {"world_pos", vec3(p.world_pos)},
                     {"connected_cable_id", p.connected_cable_id},
                     {"screen", screen ? Json::array({screen->x, screen->y}) : Json(nullptr)}});
  }
  out["ports"] = std::move(ports);

  Json cables = Json::array();
  for (const auto& c : g.cables) {
    cables.push_back({{"id", c.id}, {"a_port_id", c.a_port_id}, {"b_port_id", c.b_port_id}, {"kind", c.kind},
                      {"color_value", color(c.color_value)}, {"selected", c.selected}});
  }
  out["cables"] = std::move(cables);

  if (auto* rack = g.rack_root.get()) {
    out["rack"] = {{"position", vec3(rack->position())}, {"rotation_degrees", vec3(rack->rotation_degrees())},
                   {"scale", rack->scale()}, {"visible", rack->visible}};
  } else {
    out["rack"] = nullptr;
  }

  // The visible flags are each control's own; a hidden parent does not turn them false.
  out["ui"] = {{"title", label_text(g.title_label)},
               {"money", label_text(g.money_label)},
               {"instruction", label_text(g.instruction_label)},
               {"message", label_text(g.message_label)},
               {"message_visible", g.message_label && g.message_label->visible},
               {"complete_panel_visible", g.complete_panel && g.complete_panel->visible},
               {"complete_title", label_text(g.complete_title_label)},
               {"complete_body", label_text(g.complete_body_label)}};
  // Writes its keys straight into the same object, so they sit at the top level beside the others
  // and must not share a name with them.
  dump_images_state(g, out);
  // The service client; whether a token is held, never the token itself.
  out["wl_last_status"] = g.wl_last_status;
  out["wl_last_http_code"] = g.wl_last_http_code;
  out["wl_last_url"] = g.wl_last_url;
  out["wl_last_response_excerpt"] = g.wl_last_response_excerpt;
  out["wl_use_query_routes"] = g.wl_use_query_routes;
  // Tells only that a token is stored, not that the service still accepts it.
  out["wl_signed_in"] = !g.wl_token.empty();
  out["wl_email"] = g.wl_email;
  out["wl_display_name"] = g.wl_display_name;
  out["wl_pending_request"] = g.wl_pending_request;
  out["wl_download_queue"] = g.wl_download_queue;
  // Main is itself a node and becomes the root here, so only it and its descendants are listed.
  out["scene"] = scene_node(g);
  return out;
}

}  // namespace automation
