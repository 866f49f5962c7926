/*
 * Gives each test a private user folder and, on request, a running game whose input is queued and
 * then consumed by stepping frames. SetUp points the file layer, the font and the service address
 * at test values first, because start_only builds and starts the game from that environment. The
 * gesture methods and press all end in frames(), so their effect is visible when they return.
 * TearDown undoes the setup after the game is gone.
 */
#include "tests/support/game_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/files/files.h"
#include "engine/text/font.h"
#include "tools/automation/automation.h"

namespace fs = std::filesystem;

void GameFixture::SetUp() {
  std::random_device rd;
  fs::path dir = fs::temp_directory_path() / ("spindrel-test-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(dir);
  data_dir_ = dir.string();
  engine::files::set_user_dir(data_dir_);
  engine::files::set_resource_dir(SPINDREL_BINARY_DIR "/resources");
  engine::load_default_font();

  // The address keeps port 0, so the kernel picks a free port and getsockname reads it back.
  // Nothing accepts here: connections complete in the listen backlog and then wait.
  silent_service_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (silent_service_fd_ >= 0 && ::bind(silent_service_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::listen(silent_service_fd_, 16) == 0 &&
      ::getsockname(silent_service_fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    const std::string base = "https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/wendlass/api/v1";
    setenv("SPINDREL_WL_API_BASE", base.c_str(), 1);
  }
}

void GameFixture::TearDown() {
  // The tree goes first because it was given a raw hooks pointer into the game.
  tree.reset();
  game.reset();
  if (silent_service_fd_ >= 0) ::close(silent_service_fd_);
  silent_service_fd_ = -1;
  unsetenv("SPINDREL_WL_API_BASE");
  std::error_code ec;
  fs::remove_all(data_dir_, ec);
}

void GameFixture::start_only(engine::Vec2 viewport) {
  game = engine::make_node<Main>();
  tree = std::make_unique<engine::SceneTree>(game);
  tree->set_hooks(game.get());
  tree->set_viewport_size(viewport);
  tree->set_ui_scale(engine::SceneTree::ui_scale_for(viewport));
  tree->start();
}

void GameFixture::boot(int n, engine::Vec2 viewport) {
  start_only(viewport);
  frames(n);
}

void GameFixture::frames(int n, double dt) {
  for (int i = 0; i < n; ++i) tree->frame(dt);
}

void GameFixture::run_for(double seconds, double dt) {
  // The tolerance absorbs rounding: ten additions of 0.1 give slightly less than 1.0, so
  // run_for(1.0, 0.1) would otherwise run an eleventh frame.
  for (double t = 0; t < seconds - 1e-9; t += dt) tree->frame(dt);
}

void GameFixture::tap(engine::Vec2 p, bool touch) {
  automation::queue_tap(*tree, p, touch);
  frames(1);
}

void GameFixture::drag(engine::Vec2 from, engine::Vec2 delta, int steps, bool touch) {
  automation::queue_press(*tree, from, touch);
  frames(1);
  // A delta of {100, 0} in 10 steps sends ten motions of {10, 0}; with press and release that
  // makes 12 frames.
  engine::Vec2 step = delta / static_cast<float>(steps);
  engine::Vec2 p = from;
  for (int i = 0; i < steps; ++i) {
    p += step;
    automation::queue_motion(*tree, p, step, touch);
    frames(1);
  }
  automation::queue_release(*tree, p, touch);
  frames(1);
}

namespace {
engine::Vec2 or_fail(std::optional<engine::Vec2> p, const char* what, std::int64_t id) {
  if (!p) {
    // The failure is recorded without stopping the test, so the caller still needs a point, and
    // this one lies far outside the viewport.
    ADD_FAILURE() << what << " " << id << " is not on screen";
    return {-1000, -1000};
  }
  return *p;
}
}  // namespace

engine::Vec2 GameFixture::port_screen(std::int64_t id) { return or_fail(automation::port_screen(*game, id), "port", id); }
engine::Vec2 GameFixture::cable_screen(std::int64_t id) {
  return or_fail(automation::cable_screen(*game, id), "cable", id);
}
engine::Vec2 GameFixture::device_screen(std::int64_t id) {
  return or_fail(automation::device_screen(*game, id), "device", id);
}

bool GameFixture::press(const std::string& label) {
  engine::Button* b = automation::find_button(*tree, label);
  if (!b) {
    ADD_FAILURE() << "no visible, enabled button labelled '" << label << "'";
    return false;
  }
  tap(automation::control_center_px(*tree, *b));
  return true;
}
