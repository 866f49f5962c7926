#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/image/decode.h"

namespace engine {

std::vector<std::shared_ptr<Texture>> decode_images(const std::vector<std::string>& paths, int max_side) {
  std::vector<std::shared_ptr<Texture>> out(paths.size());
  if (paths.empty()) return out;
  // Each worker takes the next undecoded index; every slot is written by one thread only.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next.fetch_add(1); i < paths.size(); i = next.fetch_add(1)) {
      try {
        out[i] = decode_image_file(paths[i], max_side);
      } catch (...) {
        out[i] = nullptr;  // a picture too big for memory simply does not load
      }
    }
  };
  unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  std::size_t helpers = std::min<std::size_t>(hardware, paths.size()) - 1;
  std::vector<std::thread> workers;
  // SDL frees its per-thread state (the error text of a failed load) only for
  // its own threads; ours hand it back before they end.
  auto helper = [&] {
    work();
    SDL_TLSCleanup();
  };
  for (std::size_t k = 0; k < helpers; ++k) {
    try {
      workers.emplace_back(helper);
    } catch (...) {
      break;  // no more threads to be had: the ones running (and this one) share the rest
    }
  }
  work();
  for (auto& w : workers) w.join();
  return out;
}

}  // namespace engine
