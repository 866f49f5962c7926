// The service client's costs: a pack of 200 pictures (50 MB archive)
// downloaded and installed through the game's channel from the local
// Wendlass server, beside curl and unzip doing the same (the floor); and
// what polling the channel costs a frame, idle and with a request in flight.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/files/files.h"
#include "engine/net/http_client.h"
#include "engine/text/font.h"
#include "src/main.h"
#include "tests/service/wendlass_process.h"

namespace fs = std::filesystem;

namespace {

// Names the pack everywhere it matters: the server's folder, the catalog entry, the download query
// and the game's install folder. These have to agree.
constexpr const char* kSlug = "starter-bench-pictures";
constexpr int kPictures = 200;
constexpr std::size_t kPictureBytes = 250 * 1024;  // incompressible: 200 x 250 KiB = 50 MB

// Holds the server and its files for the two download benchmarks. `ok` stays false if any setup
// step fails, and the benchmarks then skip themselves with an error.
struct BenchWorld {
  fs::path dir;
  WendlassProcess server;
  std::string cert, key;
  bool ok = false;

  BenchWorld() {
    // The random suffix keeps runs at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("spindrel-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "packs" / kSlug);
    cert = (dir / "cert.pem").string();
    key = (dir / "key.pem").string();
    const std::string openssl = "openssl req -x509 -newkey rsa:2048 -nodes -keyout " + key + " -out " + cert +
                                " -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 "
                                ">/dev/null 2>&1";
    if (std::system(openssl.c_str()) != 0) return;
    // A fixed seed gives the same pictures on every run, so timings compare like with like.
    std::mt19937 random(7);
    std::string picture(kPictureBytes, '\0');
    for (int i = 0; i < kPictures; ++i) {
      // Each byte keeps the low 8 bits of one draw. Random bytes hardly shrink in a zip, so the
      // archive stays near its full size.
      for (char& c : picture) c = static_cast<char>(random());
      engine::files::write_whole((dir / "packs" / kSlug / ("pic" + std::to_string(i) + ".png")).string(), picture);
    }
    engine::files::write_whole((dir / "packs" / "catalog.json").string(),
                               std::string(R"({"apps":["spindrel"],"packs":[{"slug":")") + kSlug +
                                   R"(","title":"Bench","app":"spindrel","free":true,"min_age":0}]})");
    // start() is tried only when the server binary was built.
    ok = WendlassProcess::built() && server.start(dir.string(), (dir / "packs").string(), cert, key);
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~BenchWorld() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// Built on the first call and shared from then on, so a run that selects only the polling
// benchmark never pays for the pictures or the server.
BenchWorld& world() {
  static BenchWorld w;
  return w;
}

// The game headless, pointed at `api_base`, after its first frame.
struct Game {
  // Members are destroyed in reverse order, so the tree, which was given a raw hooks pointer to
  // `main`, goes first.
  std::shared_ptr<Main> main;
  std::unique_ptr<engine::SceneTree> tree;
  explicit Game(const std::string& user_dir, const std::string& api_base, const std::string& ca) {
    fs::create_directories(user_dir);
    // The user folder and both environment variables are set before Main is built, so it cannot
    // start up with other values.
    engine::files::set_user_dir(user_dir);
    setenv("SPINDREL_WL_API_BASE", api_base.c_str(), 1);
    setenv("SPINDREL_WL_CA_FILE", ca.c_str(), 1);
    main = engine::make_node<Main>();
    tree = std::make_unique<engine::SceneTree>(main);
    tree->set_hooks(main.get());
    tree->frame(1.0 / 60);
  }
  // Frames until `done`, sleeping a little between frames as a real frame loop would.
  template <class Pred>
  bool run_until(Pred done, double seconds = 60) {
    // The predicate is tested after a frame, so a request queued just before the call gets one
    // frame first. Game time advances 1/60 s per frame however short the real wait is, while the
    // limit counts real time. The result is false on timeout.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      tree->frame(1.0 / 60);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }
};

void BM_PackDownloadAndInstall(benchmark::State& state) {
  BenchWorld& w = world();
  if (!w.ok) {
    state.SkipWithError("wendlass-server not built or did not start");
    return;
  }
  Game game((w.dir / "user").string(), w.server.api_base(), w.cert);
  // Startup may have a request of its own under way; registering waits until the channel is free.
  game.run_until([&] { return game.main->wl_pending_request.empty(); });
  // A token the server accepts: register once (its library sync installs the pack once too).
  auto email = engine::make_node<engine::LineEdit>();
  email->text = "bench@example.org";
  auto password = engine::make_node<engine::LineEdit>();
  password->text = "bench password";
  game.main->_wl_register_from_register_fields(nullptr, email.get(), password.get(), password.get(), nullptr);
  // Both conditions are needed: between two requests the pending name can be empty while packs
  // still wait in the queue.
  game.run_until([&] { return game.main->wl_pending_request.empty() && game.main->wl_download_queue.empty(); });
  if (game.main->wl_token.empty()) {
    state.SkipWithError("could not register");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Without this the pack would still be installed from the previous round. The removal is kept
    // out of the timing.
    fs::remove_all(w.dir / "user" / "server_packs" / kSlug);
    state.ResumeTiming();
    game.main->_wl_queue_pack_download(kSlug);
    // Done when the archive is installed (the upload that the install's save starts is not counted).
    game.run_until([&] { return game.main->wl_pending_request != "download_pack"; });
    state.PauseTiming();
    // Lets the upload finish off the clock, so the next round starts with a free channel.
    game.run_until([&] { return game.main->wl_pending_request.empty(); });
    state.ResumeTiming();
  }
  // Checks the last round's install by adding one for each regular file; anything but 200 marks
  // the benchmark as failed.
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(w.dir / "user" / "server_packs" / kSlug)) files += e.is_regular_file();
  if (files != kPictures) state.SkipWithError("the pack was not installed whole");
  // Decimal megabytes: the pictures alone are 200 x 256,000 bytes, or 51.2 MB.
  state.counters["archive_MB"] = static_cast<double>(fs::file_size(w.dir / "user" / "downloads" /
                                                                   (std::string(kSlug) + ".zip"))) / 1e6;
}
// Real time is reported because much of the work is waiting and happens in the server process,
// which this process's CPU time would miss.
BENCHMARK(BM_PackDownloadAndInstall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_CurlAndUnzipFloor(benchmark::State& state) {
  BenchWorld& w = world();
  if (!w.ok) {
    state.SkipWithError("wendlass-server not built or did not start");
    return;
  }
  const std::string zip = (w.dir / "floor.zip").string();
  const std::string out = (w.dir / "floor").string();
  // The quotes keep the shell from treating the ? in the URL as a wildcard. With -f an HTTP error
  // makes curl fail, and && then stops unzip from running on an old archive.
  const std::string command = "curl -sf --cacert " + w.cert + " -o " + zip + " '" + w.server.api_base() +
                              "/download/pack?slug=" + kSlug + "' && unzip -q -o " + zip + " -d " + out;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl or unzip failed");
  }
}
BENCHMARK(BM_CurlAndUnzipFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A loopback port that takes connections and never answers.
int silent_port(int& fd) {
  // The caller owns `fd` and closes it. Nothing calls accept(): the kernel completes connections
  // into the listen backlog by itself, so a client connects and then waits for a reply that never
  // comes.
  fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in `addr` is zero, which asks the kernel for a free one; getsockname() then writes
  // the chosen port back.
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(fd, 8);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

// Times one poll of the HTTP client. The game's first frame is expected to leave a request pending
// on the silent port, which is the busy case; the idle case swaps in a new client.
void BM_ChannelPoll(benchmark::State& state, bool busy) {
  int fd = -1;
  const int port = silent_port(fd);
  const std::string user = (fs::temp_directory_path() / ("spindrel-bench-poll-" + std::to_string(port))).string();
  Game game(user, "https://127.0.0.1:" + std::to_string(port) + "/wendlass/api/v1", "");
  if (!busy) {  // a fresh facility with nothing in flight
    game.main->wl_http = std::make_shared<engine::HttpClient>();
    game.main->wl_pending_request.clear();
  }
  // Busy needs a pending name and idle needs none. With busy true and an empty name, the test is
  // true != false, so the run is marked as failed.
  if (busy != !game.main->wl_pending_request.empty()) state.SkipWithError("channel not in the wanted state");
  // Locking the weak pointer is part of the measured cost.
  std::weak_ptr<engine::HttpClient> weak = game.main->wl_http;
  // What the game's pump does every frame.
  for (auto _ : state) {
    if (auto client = weak.lock()) client->poll();
  }
  // The tree goes before the node it holds hooks to, and both go before the socket closes and
  // their folder is removed.
  game.tree.reset();
  game.main.reset();
  ::close(fd);
  std::error_code ec;
  fs::remove_all(user, ec);
}
BENCHMARK_CAPTURE(BM_ChannelPoll, idle, false);
BENCHMARK_CAPTURE(BM_ChannelPoll, busy, true);

}  // namespace

BENCHMARK_MAIN();
