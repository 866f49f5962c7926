/*
 * Builds the widgets drawn over the rack and keeps their texts in step with the game state.
 * _build_ui creates the tree once from ready, after the progress is loaded, and stores handles to
 * the widgets that other code changes later. Button presses come back as calls on Main, and
 * _update_ui writes the current level, cash, debt and target into the stored labels. A change to
 * those fields shows on screen after the next _update_ui call.
 */
#include <cmath>

#include "src/main.h"

// The main screen over the rack: heading band, message line, bottom bar and
// the completion panel. The band and the message line let taps through.

namespace {
using engine::Color;

// The fourth component is alpha; it is below 1 in each of these, so what lies behind stays faintly
// visible.
const Color kBandBg{0.03f, 0.05f, 0.09f, 0.72f};
const Color kBandBorder{0.35f, 0.55f, 0.85f, 0.55f};
const Color kMessageBg{0.02f, 0.04f, 0.08f, 0.8f};
const Color kPanelBg{0.03f, 0.05f, 0.1f, 0.9f};
const Color kPanelBorder{0.4f, 0.7f, 1.0f, 0.85f};
const Color kViewBg{0.1f, 0.32f, 0.68f, 0.95f};
const Color kViewBorder{0.5f, 0.75f, 1.0f, 0.95f};
const Color kSaveBg{0.1f, 0.46f, 0.26f, 0.95f};
const Color kSaveBorder{0.45f, 0.9f, 0.6f, 0.95f};

std::shared_ptr<engine::Label> make_band_label(const std::string& text, float size, Color color) {
  auto label = engine::make_node<engine::Label>();
  label->text = text;
  label->font_size = size;
  label->color = color;
  label->h_align = engine::HAlign::Center;
  label->mouse_filter = engine::MouseFilter::Pass;
  label->shadow_color = Color(0, 0, 0, 0.6f);
  return label;
}
}  // namespace

void Main::_build_ui() {
  auto layer = engine::make_node<engine::CanvasLayer>("UI");
  ui_layer = add_child(layer);

  auto root = engine::make_node<engine::Control>("RootControl");
  // The root covers the whole window, so it has to pass the pointer on for taps to reach the rack.
  root->set_full_rect();
  root->mouse_filter = engine::MouseFilter::Pass;
  root_control = layer->add_child(root);

  // Heading band across the top.
  auto hud = engine::make_node<engine::Panel>("HUD");
  hud->style = _make_style(kBandBg, 20, kBandBorder, 2);
  hud->mouse_filter = engine::MouseFilter::Pass;
  // Anchors are fractions of the parent and offsets are added to them: in a window 1000 wide the
  // band runs from 20 to 980. Top and bottom share one position, which leaves the height to the
  // content.
  hud->set_anchors(0.02f, 0.0f, 0.98f, 0.0f);
  hud->set_offsets(0, 10, 0, 10);
  hud_panel = root->add_child(hud);
  auto stack = engine::make_node<engine::VBoxContainer>();
  stack->separation = 3;
  stack->mouse_filter = engine::MouseFilter::Pass;
  hud->add_child(stack);
  title_label = stack->add_child(make_band_label("Spindrel", 26, Color(0.96f, 0.98f, 1.0f, 1.0f)));
  auto cash = make_band_label("Cash $0", 18, Color(0.55f, 0.95f, 0.7f, 1.0f));
  cash->autowrap = true;  // narrow windows take the cash line on two lines rather than off screen
  money_label = stack->add_child(cash);
  auto instruction = make_band_label(
      "Tap a cable, then tap a free port to reroute it. Remove the blinking red device.", 16,
      Color(0.78f, 0.85f, 0.95f, 1.0f));
  instruction->autowrap = true;
  instruction_label = stack->add_child(instruction);

  // Message line just below the band, one centred line.
  auto message = make_band_label("", 18, Color(1.0f, 0.93f, 0.7f, 1.0f));
  message->name = "Message";
  message->autowrap = true;  // one line, unless the window is too narrow for it
  message->v_align = engine::VAlign::Center;
  message->visible = false;
  message->set_anchors(0.1f, 0.0f, 0.9f, 0.0f);
  // 152 is measured from the window's top, not from the band, so a change to the band's height
  // needs this adjusted too.
  message->set_offsets(0, 152, 0, 152);
  message->background = _make_style(kMessageBg, 16, Color(0, 0, 0, 0), 0);
  message_label = root->add_child(message);

  // Bottom bar with six buttons sharing its width.
  auto bar = engine::make_node<engine::HBoxContainer>("BottomBar");
  bar->separation = 10;
  bar->mouse_filter = engine::MouseFilter::Pass;
  bar->set_anchors(0.02f, 1.0f, 0.98f, 1.0f);
  // Both vertical anchors sit on the bottom edge, giving a bar 50 high: in a window 720 high it
  // spans 658 to 708.
  bar->set_offsets(0, -62, 0, -12);
  root->add_child(bar);
  struct Entry {
    const char* label;
    // Null when no handle to the button is kept, as for Account.
    engine::Handle<engine::Button>* field;
    void (Main::*handler)();
  };
  const Entry entries[] = {
      {"Prev", &previous_button, &Main::_on_previous_pressed},
      {"Restart", &restart_button, &Main::_on_restart_pressed},
      {"Next", &next_button, &Main::_on_next_pressed},
      {"Packs", &packs_button, &Main::_on_packs_pressed},
      {"Gallery", &gallery_button, &Main::_on_gallery_pressed},
      {"Account", nullptr, &Main::_on_account_pressed},
  };
  for (const Entry& e : entries) {
    auto button = _make_button(e.label);
    // Copied out because the table is local to this function and is gone by the time a button is
    // pressed.
    auto handler = e.handler;
    button->on_pressed = [this, handler] { (this->*handler)(); };
    engine::Button* raw = bar->add_child(button);
    if (e.field) *e.field = raw;
  }

  _build_complete_panel(root.get());
  _build_content_menu_panel();
  _build_image_preview_panel();
}

void Main::_build_complete_panel(engine::Control* root) {
  auto panel = engine::make_node<engine::Panel>("CompletePanel");
  panel->visible = false;
  panel->style = _make_style(kPanelBg, 24, kPanelBorder, 3);
  // Margins come after the style assignment, which would otherwise overwrite them.
  panel->style.set_margins(28, 22);
  // Centred on the middle of the screen, as tall as its content.
  panel->set_anchors(0.22f, 0.5f, 0.78f, 0.5f);
  // The width is 56% of the window, so the 360 minimum takes over below about 643. The height
  // starts at zero on the middle line and grows both ways.
  panel->set_offsets(0, 0, 0, 0);
  panel->custom_min_size = {360, 0};
  panel->grow_centered = true;
  complete_panel = root->add_child(panel);

  auto stack = engine::make_node<engine::VBoxContainer>();
  stack->separation = 12;
  panel->add_child(stack);

  auto title = engine::make_node<engine::Label>();
  title->text = "Rack Restored";
  title->font_size = 30;
  title->h_align = engine::HAlign::Center;
  title->color = Color(0.6f, 0.95f, 1.0f, 1.0f);
  complete_title_label = stack->add_child(title);

  // Left empty here; _show_completed_level_state fills it before showing the panel.
  auto body = engine::make_node<engine::Label>();
  body->font_size = 19;
  body->autowrap = true;
  body->h_align = engine::HAlign::Center;
  complete_body_label = stack->add_child(body);

  auto view = _make_button("View Image");
  _style_button(view.get(), kViewBg, kViewBorder);
  view->on_pressed = [this] { _on_view_current_image_pressed(); };
  view_image_button = stack->add_child(view);

  auto save = _make_button("Save Image");
  _style_button(save.get(), kSaveBg, kSaveBorder);
  save->on_pressed = [this] { _on_save_current_image_pressed(); };
  save_image_button = stack->add_child(save);

  auto next = _make_button("Next Rack");
  // Same handler as the bar's Next. While this panel is visible the handler does not refuse, so it
  // can open a level beyond highest_level.
  next->on_pressed = [this] { _on_next_pressed(); };
  stack->add_child(next);
}

void Main::_update_ui() {
  // Carried debt plus this level's penalty, summed for display; neither field is changed.
  std::int64_t current_debt = debt_balance + level_penalty;
  // Half the debt, taken down toward negative infinity.
  auto next_debt = static_cast<std::int64_t>(std::floor(static_cast<double>(current_debt) * 0.5));
  if (auto* t = title_label.get()) t->text = "Spindrel  \u2022  Level " + std::to_string(current_level);
  if (auto* m = money_label.get()) {
    m->text = "Cash $" + std::to_string(money) + "  \u2022  Reward +$" + std::to_string(base_reward) +
              "  \u2022  Debt -$" + std::to_string(current_debt) + "  \u2022  Next $" + std::to_string(next_debt);
  }
  // With the target at -1, as _clear_rack leaves it, or with no matching record, the instruction
  // keeps its previous text.
  if (target_device_id >= 0) {
    if (DeviceData* dev = _get_device(target_device_id)) {
      if (auto* i = instruction_label.get()) {
        i->text = "Target: " + dev->name +
                  ". Tap cables, reroute to glowing free ports, then tap the blinking device.";
      }
    }
  }
}
