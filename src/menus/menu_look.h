#pragma once
// Colours shared by the content menu's screens.
#include <memory>

#include "engine/math/types.h"
#include "engine/ui/control.h"

namespace menu_look {
// Opaque: the heading band, message line and completion panel beneath must
// not show through the text of a screen.
inline constexpr engine::Color kPanelBg{0.03f, 0.05f, 0.1f, 1.0f};
inline constexpr engine::Color kPanelBorder{0.4f, 0.7f, 1.0f, 0.85f};
inline constexpr engine::Color kCardBg{0.07f, 0.11f, 0.19f, 0.92f};
inline constexpr engine::Color kCardBorder{0.3f, 0.46f, 0.7f, 0.7f};
inline constexpr engine::Color kTitle{0.6f, 0.95f, 1.0f, 1.0f};
inline constexpr engine::Color kInfoText{0.82f, 0.88f, 0.96f, 1.0f};
inline constexpr engine::Color kActionBg{0.12f, 0.3f, 0.44f, 0.95f};
inline constexpr engine::Color kActionBorder{0.45f, 0.78f, 0.95f, 0.95f};
inline constexpr engine::Color kActivateBg{0.1f, 0.42f, 0.25f, 0.95f};
inline constexpr engine::Color kActivateBorder{0.45f, 0.9f, 0.6f, 0.95f};
inline constexpr engine::Color kDeactivateBg{0.42f, 0.14f, 0.14f, 0.95f};
inline constexpr engine::Color kDeactivateBorder{0.95f, 0.5f, 0.45f, 0.95f};
}  // namespace menu_look

// Empty room that takes an equal share of a column's spare height.
inline std::shared_ptr<engine::Control> menu_spacer() {
  auto spacer = engine::make_node<engine::Control>();
  spacer->mouse_filter = engine::MouseFilter::Pass;
  spacer->expand_v = true;
  return spacer;
}
