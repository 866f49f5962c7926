#pragma once
// Main: the one controller at the root of the running game. It owns every
// record list and every field of every subsystem; the subsystems are groups
// of its operations, each group in its own folder.
//
// Sections below, in order: constants; game state; 3D world; images; main
// screen; content menu; image preview; pointer; service client; then the
// operations of each subsystem.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/texture.h"
#include "engine/json/json.h"
#include "engine/math/types.h"
#include "engine/scene/camera.h"
#include "engine/scene/label3d.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/control.h"
#include "src/core/image_pack.h"
#include "src/rack/random.h"
#include "src/rack/records.h"

namespace engine {
class HttpClient;
enum class HttpResult;
}

class Main : public engine::Node, public engine::GameHooks {
 public:
  Main();
  ~Main() override;

  // ---- constants
  static constexpr std::int64_t CASH_START = 500;
  static constexpr std::int64_t WRONG_MOVE_DEBT = 10;
  static constexpr std::int64_t REMOVE_WRONG_DEVICE_DEBT = 25;
  static constexpr const char* SAVE_PATH = "user://spindrel_save.json";
  // Limits for values read from files and cloud saves: far beyond any game,
  // and low enough that the level's seed, reward and the cash sums never overflow.
  static constexpr std::int64_t MAX_LEVEL = 1'000'000'000'000;
  static constexpr std::int64_t MAX_MONEY = 1'000'000'000'000'000;
  static constexpr const char* WL_APP_SLUG = "spindrel";
  static constexpr const char* WL_API_BASE_DEFAULT = "https://wendlass.spindrel.games/wendlass/api/v1";
  static constexpr const char* WL_ACCOUNT_PATH = "user://wendlass_account.json";
  static constexpr const char* WL_DEVICE_PATH = "user://wendlass_device_id.txt";
  static constexpr const char* WL_DOWNLOADED_PACK_DIR = "user://server_packs";
  // The service's base URL: the default above, or SPINDREL_WL_API_BASE.
  std::string WL_API_BASE;

  // ---- game state
  LevelRandom rng;
  std::int64_t current_level = 1;
  std::int64_t highest_level = 1;
  std::int64_t money = CASH_START;
  std::int64_t debt_balance = 0;
  std::int64_t level_penalty = 0;
  std::int64_t base_reward = 250;
  bool level_completed = false;
  engine::Json completed_level_ids = engine::Json::array();  // texts, or numbers from a cloud save
  std::vector<DeviceData> devices;
  std::vector<PortData> ports;
  std::vector<CableData> cables;
  std::int64_t target_device_id = -1;
  std::int64_t selected_cable_id = -1;
  std::vector<std::int64_t> highlighted_port_ids;
  double fault_blink_time = 0.0;
  double message_timer = 0.0;

  // ---- 3D world
  engine::Handle<engine::Camera3D> camera;
  engine::Handle<engine::DirectionalLight3D> light;
  engine::Handle<engine::OmniLight3D> fill_light;
  engine::Handle<engine::Node3D> world_root;
  engine::Handle<engine::Node3D> rack_root;
  engine::Handle<engine::Node3D> cable_root;
  engine::Handle<engine::MeshInstance3D> background_mesh;
  std::shared_ptr<engine::Material> background_material;

  // ---- palettes
  std::vector<std::pair<std::string, engine::Color>> device_palette;
  std::vector<engine::Color> cable_palette;

  // ---- image packs and pictures
  std::vector<ImagePack> image_packs;
  std::vector<std::string> saved_active_pack_ids;
  std::vector<std::string> background_image_paths;
  std::shared_ptr<engine::Texture> active_background_texture;
  std::string current_level_image_path;
  std::vector<std::string> discovered_image_paths;
  std::vector<std::string> saved_gallery_paths;

  // ---- main screen
  engine::Handle<engine::CanvasLayer> ui_layer;
  engine::Handle<engine::Control> root_control;
  engine::Handle<engine::Panel> hud_panel;
  engine::Handle<engine::Label> title_label;
  engine::Handle<engine::Label> money_label;
  engine::Handle<engine::Label> instruction_label;
  engine::Handle<engine::Label> message_label;
  engine::Handle<engine::Panel> complete_panel;
  engine::Handle<engine::Label> complete_title_label;
  engine::Handle<engine::Label> complete_body_label;
  engine::Handle<engine::Button> restart_button;
  engine::Handle<engine::Button> previous_button;
  engine::Handle<engine::Button> next_button;
  engine::Handle<engine::Button> save_image_button;
  engine::Handle<engine::Button> view_image_button;
  engine::Handle<engine::Button> packs_button;
  engine::Handle<engine::Button> gallery_button;

  // ---- content menu
  engine::Handle<engine::Panel> content_menu_panel;
  engine::Handle<engine::Label> content_menu_title;
  engine::Handle<engine::ScrollContainer> content_menu_scroll;
  engine::Handle<engine::VBoxContainer> content_menu_vbox;

  // ---- image preview
  engine::Handle<engine::Panel> image_preview_panel;
  engine::Handle<engine::TextureRect> image_preview_texture;
  engine::Handle<engine::Label> image_preview_label;

  // ---- pointer
  bool dragging = false;
  bool drag_started = false;
  engine::Vec2 drag_start_pos{0, 0};
  engine::Vec2 last_pointer_pos{0, 0};
  double drag_total = 0.0;
  bool started_on_pickable = false;

  // ---- service client
  std::shared_ptr<engine::HttpClient> wl_http;  // the HTTP request facility "WendlassHTTP"
  std::string wl_token;
  std::string wl_email;
  std::string wl_display_name;
  std::string wl_device_id;
  std::string wl_pending_request;
  std::string wl_pending_pack_slug;
  std::vector<std::string> wl_download_queue;
  std::string wl_last_status = "Offline/local mode";
  std::int64_t wl_last_http_code = 0;
  std::string wl_last_route;
  std::string wl_last_url;
  std::string wl_last_method = "GET";
  engine::Json wl_last_payload = engine::Json::object();
  std::string wl_last_response_excerpt;
  bool wl_use_query_routes = false;

  // ---- engine hooks: start-up, the per-frame tick, pointer input
  void ready() override;
  void tick(double delta) override;
  void unhandled_pointer(const engine::PointerEvent& event) override;
  engine::SceneTree* scene_tree() const { return tree(); }

  // ==== game shell: level flow (src/level_flow.cpp, src/messages.cpp)
  void _finish_startup();
  void _start_level(std::int64_t level_num, bool force_restart = false);
  void _clear_rack();
  std::string _completed_key(std::int64_t level_num) const;
  bool _is_level_completed(std::int64_t level_num) const;
  void _mark_level_completed(std::int64_t level_num);
  void _show_completed_level_state();
  void _on_restart_pressed();
  void _on_previous_pressed();
  void _on_next_pressed();
  void _show_message(const std::string& text_value, double duration);
  void _update_message_timer(double delta);

  // ==== game shell: main screen (src/main_screen.cpp, src/ui_factories.cpp)
  void _build_ui();
  void _build_complete_panel(engine::Control* root);
  void _update_ui();
  std::shared_ptr<engine::Button> _make_button(const std::string& text_value);
  void _style_button(engine::Button* button, engine::Color bg, engine::Color border);
  void _style_action_button(engine::Button* button, engine::Color bg, engine::Color border);
  engine::StyleBox _make_style(engine::Color bg, int radius, engine::Color border, int border_width);

  // ==== rack: records and generator (src/rack/generator.cpp)
  void _generate_level(std::int64_t level_num);
  DeviceData* _get_device(std::int64_t id);
  PortData* _get_port(std::int64_t id);
  CableData* _get_cable(std::int64_t id);
  std::vector<std::string> _device_kinds_for_count(std::int64_t count) const;
  std::string _name_for_device(const std::string& kind, std::int64_t index) const;
  std::int64_t _port_count_for_device(const std::string& kind, std::int64_t level_num) const;
  void _create_ports_for_device(DeviceData& dev, std::int64_t count);
  std::string _port_kind_for_device(const std::string& kind) const;
  void _create_level_cables(std::int64_t level_num);
  std::int64_t _find_free_port_on_device(std::int64_t device_id, const std::string& kind);
  std::int64_t _find_random_free_non_faulty_port(const std::string& kind);
  std::int64_t _find_random_free_port_by_kind(const std::string& kind);
  void _create_cable(std::int64_t a_port_id, std::int64_t b_port_id, const std::string& kind);

  // ==== rack: scene (src/rack/scene.cpp)
  void _build_world();
  engine::Node3D* _create_device_node(DeviceData& dev);
  std::shared_ptr<engine::MeshInstance3D> _make_led(engine::Color color_value, float radius);
  std::shared_ptr<engine::MeshInstance3D> _create_port_node(PortData& port);
  void _create_rack_rails(float width, float height);
  std::shared_ptr<engine::MeshInstance3D> _make_box(const std::string& name_value, engine::Vec3 size,
                                                    engine::Vec3 pos, engine::Color color_value);
  std::shared_ptr<engine::Material> _make_material(engine::Color color_value, float metallic, float roughness);
  void _fit_rack_to_camera(float rack_width, float rack_height);

  // ==== rack: cables (src/rack/cables.cpp)
  std::vector<engine::Vec3> _cable_path_points(const CableData& cable);
  std::shared_ptr<engine::MeshInstance3D> _make_cylinder_between(engine::Vec3 p1, engine::Vec3 p2, float radius,
                                                                 engine::Color color_value);
  std::shared_ptr<engine::Node3D> _create_cable_node(const CableData& cable);
  void _rebuild_cable_nodes();

  // ==== rack: pointer and picking (src/rack/pointer.cpp, src/rack/picking.cpp)
  // ---- section: pointer ----
  void _begin_pointer(engine::Vec2 position);
  void _update_pointer_drag(engine::Vec2 position, engine::Vec2 relative);
  void _end_pointer(engine::Vec2 position);
  void _rotate_rack(engine::Vec2 relative);
  void _handle_tap(engine::Vec2 screen_pos);
  bool _has_pickable_near_screen(engine::Vec2 screen_pos);
  std::int64_t _pick_port(engine::Vec2 screen_pos, float max_dist);
  std::int64_t _pick_cable(engine::Vec2 screen_pos, float max_dist);
  std::int64_t _pick_device(engine::Vec2 screen_pos, float max_dist);
  float _distance_point_to_segment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) const;

  // ==== rack: rerouting and removal (src/rack/rules.cpp)
  void _update_port_visuals();
  // ---- section: rules ----
  void _select_cable(std::int64_t cable_id);
  void _try_reroute_selected_cable(std::int64_t new_port_id);
  std::string _choose_endpoint_to_move(const CableData& cable, const PortData& new_port);
  void _try_remove_device(std::int64_t device_id);
  std::int64_t _count_connected_ports(const DeviceData& dev);
  void _shake_device(DeviceData& dev);
  void _remove_device_visual(DeviceData& dev);
  void _add_debt(std::int64_t amount, const std::string& reason);

  // ==== rack: completion and economy (src/rack/completion.cpp)
  void _update_fault_blink();
  // ---- section: completion ----
  void _remove_faulty_device_and_complete(DeviceData& dev);
  void _reveal_image_animation();
  void _complete_level();
  // A level change while the completion sequence waits on its timers settles
  // the removed level at once (once), so nothing of it reaches the new level.
  void _settle_pending_completion();
  // A cloud save replacing the progress drops a completion still under way:
  // it belongs to the progress being replaced.
  void _abandon_pending_completion();
  // The completion sequence under way: its level and its two one-shot timers.
  bool completion_pending = false;
  std::int64_t completion_level = 0;
  std::uint64_t completion_reveal_timer = 0;
  std::uint64_t completion_settle_timer = 0;

  // ==== images (src/images/)
  void _scan_background_images();
  void _apply_level_background(std::int64_t level_num);
  void _sync_background_to_camera();
  void _build_image_preview_panel();
  void _update_save_image_button();
  void _update_view_image_button();
  void _on_view_current_image_pressed();
  void _on_save_current_image_pressed();
  // ---- section: images ----
  // Packaged textures already decoded and still in use, by image path; a
  // packaged picture shown again (a restart, the gallery) is not decoded twice.
  std::vector<std::pair<std::string, std::weak_ptr<engine::Texture>>> packaged_textures;

  // registry (src/images/packs.cpp)
  std::vector<std::string> _collect_image_paths(const std::string& dir_path) const;
  void _add_image_pack(const std::string& pack_id, const std::string& title, const std::string& folder,
                       bool default_on, const std::vector<std::string>& paths);
  void _apply_pack_active_state(ImagePack& pack, const std::string& pack_id);
  void _refresh_active_background_image_paths();
  static std::string _clean_pack_id(const std::string& value);
  void _normalize_saved_pack_ids();
  static std::vector<std::string> _normalize_pack_id_list(const engine::Json& source);
  static std::string _title_from_pack_id(const std::string& pack_id);
  ImagePack* _get_pack(const std::string& pack_id);
  void _on_toggle_pack_pressed(const std::string& pack_id);
  std::int64_t _active_pack_count() const;
  std::vector<std::string> _current_active_pack_ids() const;
  // background (src/images/background.cpp, src/images/textures.cpp)
  // `max_side` > 0 allows a reduced decode (thumbnails).
  std::shared_ptr<engine::Texture> _load_texture_compat(const std::string& path, int max_side = 0);
  // Several pictures at once, decoded in parallel, in the order of `paths` (null where one does not load).
  std::vector<std::shared_ptr<engine::Texture>> _load_textures_compat(const std::vector<std::string>& paths,
                                                                      int max_side = 0);
  std::shared_ptr<engine::Texture> _packaged_texture_in_use(const std::string& path) const;
  void _remember_packaged_texture(const std::string& path, const std::shared_ptr<engine::Texture>& texture,
                                  int max_side);
  static engine::Color _fallback_background_color(std::int64_t level_num);
  // gallery and preview (src/images/gallery.cpp, src/images/preview.cpp)
  void _mark_current_image_discovered();
  void _show_gallery_menu();
  // `thumbnail`: the row's picture when already loaded (null: it did not load); loaded here when absent.
  void _add_gallery_row(const std::string& path,
                        std::optional<std::shared_ptr<engine::Texture>> thumbnail = std::nullopt);
  void _on_remove_gallery_image(const std::string& path);
  std::shared_ptr<engine::Texture> _load_gallery_texture(const std::string& path, int max_side = 0);
  std::vector<std::shared_ptr<engine::Texture>> _load_gallery_textures(const std::vector<std::string>& paths,
                                                                       int max_side = 0);
  void _show_image_preview(const std::string& path);
  void _close_image_preview();

  // ==== persistence (src/persistence/)
  void _load_progress();
  void _save_progress();
  // ---- section: persistence ----
  static engine::Json _variant_to_array(const engine::Json& value);
  // The progress file's object, built from the current fields.
  engine::Json _progress_data() const;

  // ==== menus (src/menus/)
  void _build_content_menu_panel();
  void _on_packs_pressed();
  void _on_gallery_pressed();
  void _on_account_pressed();
  // ---- section: menus ----
  // content menu (src/menus/content_menu.cpp)
  void _open_content_menu(const std::string& title);
  void _close_content_menu();
  void _add_menu_info(const std::string& text_value);
  void _add_small_menu_button(engine::HBoxContainer* parent, const std::string& text_value,
                              std::function<void()> target);
  // packs screen (src/menus/packs_menu.cpp)
  void _show_packs_menu();
  void _add_pack_row(const ImagePack& pack);

  // ==== service client (src/service/)
  void _wl_setup();
  // ---- section: service ----
  // The HTTP request facility's node in the scene tree, "WendlassHTTP".
  engine::Handle<engine::Node> wl_http_node;
  // The facility's own code for the last completion, shown in "Network error %d".
  int wl_last_raw_result = 0;
  // Time limit of one service request, in seconds.
  static constexpr double WL_REQUEST_TIMEOUT_SECONDS = 30.0;
  // Limits of one pack install, so a hostile archive cannot fill the disk.
  static constexpr std::uint64_t WL_PACK_MAX_UNPACKED_BYTES = 1ull << 30;
  static constexpr std::size_t WL_PACK_MAX_ENTRIES = 20000;
  // The limits in force (tests lower them).
  std::uint64_t wl_pack_max_unpacked_bytes = WL_PACK_MAX_UNPACKED_BYTES;
  std::size_t wl_pack_max_entries = WL_PACK_MAX_ENTRIES;
  static constexpr const char* WL_DOWNLOAD_DIR = "user://downloads";
  // Protected token storage, when the platform has one (src/service/token_vault.h).
  std::shared_ptr<class WlTokenVault> wl_token_vault;
  bool wl_vault_usable = false;          // the storage answered this run
  bool wl_vault_lookup_pending = false;  // the start-up lookup has not answered yet
  bool wl_first_request_waiting = false; // the first request waits for that lookup
  std::uint64_t wl_account_revision = 0; // bumped by every account write; stale answers are dropped
  static constexpr double WL_VAULT_WAIT_SECONDS = 5.0;

  // request channel (src/service/channel.cpp, src/service/completion.cpp)
  void _wl_request(const std::string& route, const std::string& method, const engine::Json& payload,
                   const std::string& pending_tag, const std::string& pack_slug = "");
  void _on_wl_request_completed(engine::HttpResult result, std::int64_t status_code,
                                const std::vector<std::string>& headers, const std::vector<std::uint8_t>& body);
  void _wl_check_health();
  std::vector<std::string> _wl_headers(bool json_body = false) const;
  std::string _wl_build_url(const std::string& route) const;
  std::string _wl_route_mode_label() const;
  std::string _wl_result_to_text(engine::HttpResult result, int raw_code = 0) const;
  std::string _wl_excerpt(const std::string& text, std::size_t max_length = 220) const;
  bool _wl_should_retry_with_query_route(std::int64_t status_code, const std::string& body_text,
                                         const std::string& pending_tag) const;
  bool _wl_retry_last_request_with_query_route(const std::string& reason);
  static std::string _wl_percent_encode(const std::string& text);

  // account (src/service/account.cpp, src/service/account_forms.cpp)
  void _load_wl_account();
  void _save_wl_account();
  void _clear_wl_account();
  std::string _wl_get_or_create_device_id();
  void _wl_login_from_fields(const engine::LineEdit* email_input, const engine::LineEdit* password_input);
  void _wl_register_from_register_fields(const engine::LineEdit* display_name_input,
                                         const engine::LineEdit* email_input,
                                         const engine::LineEdit* password_input,
                                         const engine::LineEdit* confirm_input,
                                         const engine::LineEdit* birthday_input);
  void _wl_logout();
  void _wl_handle_login_response(const engine::Json& answer);
  void _wl_first_request();

  // pack library and downloads (src/service/library.cpp, src/service/pack_install.cpp)
  void _wl_sync_library();
  void _wl_apply_library(const engine::Json& answer);
  void _wl_fetch_packs_catalog();
  void _wl_apply_pack_catalog(const engine::Json& answer);
  void _wl_queue_pack_download(const std::string& slug);
  void _wl_start_next_pack_download();
  void _wl_install_pack_zip(const std::string& slug, const std::vector<std::uint8_t>& archive);
  bool _wl_is_usable_slug(const std::string& slug) const;

  // cloud save (src/service/cloud_save.cpp)
  engine::Json _wl_build_save_payload();
  void _wl_upload_cloud_save();
  void _wl_download_cloud_save();
  void _wl_apply_cloud_save(const engine::Json& answer);

  // account screens (src/menus/account_screen.cpp, src/menus/account_register.cpp)
  void _show_account_menu();
  void _show_register_menu(const std::string& email = "", const std::string& password = "");
  void _wl_show_register_menu_prefill(const engine::LineEdit* email_input, const engine::LineEdit* password_input);
  engine::Color _wl_account_status_color() const;
  void _add_wl_status_card(const std::string& title, const std::string& detail, engine::Color accent);
  void _add_wl_server_card();
  void _add_wl_sign_in_form();
  void _add_wl_cloud_tools();
  void _add_wl_library_summary();
  void _add_wl_debug_summary();
  void _add_wl_section(const std::string& title, const std::string& body);
  std::shared_ptr<engine::LineEdit> _wl_make_input(const std::string& placeholder, bool secret);
};
