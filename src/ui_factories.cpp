/*
 * Builds the style boxes and font colours of buttons from a background and a border colour. Both
 * styling methods share the normal, hovered and pressed looks and differ in how they treat a
 * disabled button. The button factory applies the standard styling first and adjusts the side
 * margins afterwards.
 */
#include "src/main.h"

// Shared looks for panels and buttons, used by every screen.

namespace {
const engine::Color kButtonText{0.94f, 0.96f, 1.0f, 1.0f};
const engine::Color kDisabledBg{0.32f, 0.33f, 0.36f, 0.45f};
const engine::Color kDisabledBorder{1.0f, 1.0f, 1.0f, 0.12f};
const engine::Color kDisabledText{0.75f, 0.76f, 0.78f, 0.5f};
const engine::Color kStandardBg{0.1f, 0.17f, 0.3f, 0.92f};
const engine::Color kStandardBorder{0.42f, 0.64f, 0.96f, 0.9f};
constexpr int kButtonRadius = 14;
constexpr int kButtonBorder = 1;
}  // namespace

// Leaves the disabled look alone, because the two callers treat it differently.
void Main::_set_button_looks(engine::Button& button, engine::Color bg, engine::Color border) {
  using Look = engine::Button::Look;
  // Hovered lightens, pressed darkens the background; alpha stays.
  button.styles[static_cast<int>(Look::Normal)] = _make_style(bg, kButtonRadius, border, kButtonBorder);
  button.styles[static_cast<int>(Look::Hovered)] =
      _make_style(bg.lightened(0.1f), kButtonRadius, border.lightened(0.12f), kButtonBorder);
  button.styles[static_cast<int>(Look::Pressed)] = _make_style(bg.darkened(0.12f), kButtonRadius, border, kButtonBorder);
}

// Margins grow with the radius but have a floor: radius 14 gives 14 and 14 / 2 + 2 = 9, while
// radius 4 gives the minimums 10 and 6.
engine::StyleBox Main::_make_style(engine::Color bg, int radius, engine::Color border, int border_width) {
  engine::StyleBox s;
  s.bg = bg;
  s.corner_radius = static_cast<float>(radius);
  s.border_color = border;
  s.border_width = static_cast<float>(border_width);
  // Content keeps clear of rounded corners.
  s.set_margins(static_cast<float>(std::max(10, radius)), static_cast<float>(std::max(6, radius / 2 + 2)));
  return s;
}

void Main::_style_button(engine::Button* button, engine::Color bg, engine::Color border) {
  if (!button) return;
  using Look = engine::Button::Look;
  _set_button_looks(*button, bg, border);
  button->styles[static_cast<int>(Look::Disabled)] =
      _make_style(kDisabledBg, kButtonRadius, kDisabledBorder, kButtonBorder);
  // Sets every flag, so a button that was styled as an action button before gets its disabled look
  // back.
  for (bool& has : button->has_style) has = true;
  button->font_colors[static_cast<int>(Look::Normal)] = kButtonText;
  button->font_colors[static_cast<int>(Look::Hovered)] = kButtonText;
  button->font_colors[static_cast<int>(Look::Pressed)] = kButtonText;
  button->font_colors[static_cast<int>(Look::Disabled)] = kDisabledText;
}

// Changes only the disabled flag; the flags of the other looks stay as an earlier styling, such as
// the one in _make_button, left them.
void Main::_style_action_button(engine::Button* button, engine::Color bg, engine::Color border) {
  if (!button) return;
  using Look = engine::Button::Look;
  _set_button_looks(*button, bg, border);
  // No disabled look of its own: a disabled action button keeps its normal look.
  button->has_style[static_cast<int>(Look::Disabled)] = false;
  button->font_colors[static_cast<int>(Look::Normal)] = kButtonText;
  button->font_colors[static_cast<int>(Look::Hovered)] = engine::Color(1, 1, 1, 1);
  button->font_colors[static_cast<int>(Look::Pressed)] = engine::Color(0.72f, 0.85f, 1.0f, 1.0f);
  button->font_colors[static_cast<int>(Look::Disabled)] = kButtonText;
}

namespace {
// Button text is centred; narrow side margins leave it room in crowded rows.
void narrow_side_margins(engine::Button* button) {
  for (auto& style : button->styles) style.margin_left = style.margin_right = 8;
}
}  // namespace

std::shared_ptr<engine::Button> Main::_make_button(const std::string& text_value) {
  auto button = engine::make_node<engine::Button>();
  button->text = text_value;
  button->font_size = 19;
  // No minimum width: the button takes its width from the row, and the text shrinks when that is
  // too little.
  button->custom_min_size = {0, 48};
  button->expand_h = true;
  button->shrink_text = true;
  _style_button(button.get(), kStandardBg, kStandardBorder);
  // Has to follow the styling, which assigns whole new style boxes. Styling the button again later
  // brings back the margins from _make_style.
  narrow_side_margins(button.get());
  return button;
}
