#include "src/main.h"

// The message line: one short text at a time, hidden after its duration.

void Main::_show_message(const std::string& text_value, double duration) {
  auto* label = message_label.get();
  if (!label) return;  // before the interface exists there is nowhere to say it
  label->text = text_value;
  label->visible = true;
  message_timer = duration;
}

void Main::_update_message_timer(double delta) {
  if (message_timer <= 0.0) return;
  message_timer -= delta;
  if (message_timer <= 0.0) {
    if (auto* label = message_label.get()) label->visible = false;
  }
}
