#pragma once
// The whole game booted headless against a chosen Wendlass base URL, with a
// CA file it trusts, and helpers that advance frames in real time until the
// service client is idle.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/files/files.h"
#include "tests/support/game_fixture.h"
#include "tools/automation/automation.h"

class ServiceFixture : public GameFixture {
 protected:
  void TearDown() override {
    GameFixture::TearDown();
    unsetenv("SPINDREL_WL_API_BASE");
    unsetenv("SPINDREL_WL_CA_FILE");
  }

  // Must come before boot(): the base and the CA are read at start-up.
  void point_at(const std::string& api_base, const std::string& ca_file) {
    setenv("SPINDREL_WL_API_BASE", api_base.c_str(), 1);
    if (ca_file.empty()) unsetenv("SPINDREL_WL_CA_FILE");
    else setenv("SPINDREL_WL_CA_FILE", ca_file.c_str(), 1);
  }

  // Frames in real time until no request runs and no download waits; false on timeout.
  bool wait_idle(double seconds = 15) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      frames(1);
      if (game->wl_pending_request.empty() && (game->wl_download_queue.empty() || game->wl_token.empty())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  // Presses a button of the content menu after scrolling it into view, as a
  // player would; false when the screen has no such button.
  bool press_in_menu(const std::string& label) {
    frames(1);
    engine::Button* button = automation::find_button(*tree, label);
    if (!button) return press(label);
    if (auto* scroll = game->content_menu_scroll.get()) scroll->ensure_visible(button->rect());
    frames(1);
    return press(label);
  }

  std::string message() const { return game->message_label ? game->message_label->text : std::string(); }

  engine::Json account_file() const {
    auto text = engine::files::read_text(Main::WL_ACCOUNT_PATH);
    return text ? engine::parse_json(*text) : engine::Json();
  }
};
