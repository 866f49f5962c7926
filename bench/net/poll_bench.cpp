// What polling the service channel costs a frame: idle (the usual case, which
// must not allocate) and busy (a request in flight waiting for its answer).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/net/allocation_counter.h"
#include "engine/net/http_client.h"
#include "tests/support/scripted_https_server.h"


namespace {

// Counted outside the timing loop, whose own bookkeeping may allocate.
template <typename Poll>
bool polls_allocate(Poll poll) {
  const long before = allocations_so_far();
  for (int i = 0; i < 10000; ++i) poll();
  return allocations_so_far() != before;
}

void BM_IdlePoll(benchmark::State& state) {
  engine::HttpClient client;
  if (polls_allocate([&] { client.poll(); })) state.SkipWithError("an idle poll allocated");
  for (auto _ : state) client.poll();
}
BENCHMARK(BM_IdlePoll);

void BM_IdlePollAll(benchmark::State& state) {
  engine::HttpClient client;
  if (polls_allocate([] { engine::HttpClient::poll_all(); })) state.SkipWithError("an idle poll_all allocated");
  for (auto _ : state) engine::HttpClient::poll_all();
}
BENCHMARK(BM_IdlePollAll);

// A request whose answer the server holds back: each poll finds nothing to do
// on an open TLS connection, the cost of every frame while waiting.
void BM_BusyPoll(benchmark::State& state) {
  test_support::ScriptedHttpsServer server;
  test_support::ScriptedAnswer stall;
  stall.delay = std::chrono::minutes(5);
  server.answer("/stall", stall);
  engine::HttpClientOptions options;
  options.extra_ca_file = server.ca_file();
  options.timeout_seconds = 600;
  engine::HttpClient client(options);
  if (client.request(server.base_url() + "/stall", {"Accept: application/json"}, "GET", "") != 0) {
    state.SkipWithError("request did not start");
    return;
  }
  // Let the connection and handshake finish so only the waiting is measured.
  const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < settle) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  state.counters["allocs_per_10k_polls"] =
      static_cast<double>([&] {
        const long before = allocations_so_far();
        for (int i = 0; i < 10000; ++i) client.poll();
        return allocations_so_far() - before;
      }());
  for (auto _ : state) client.poll();
  if (!client.busy()) state.SkipWithError("the request ended while measuring");
}
BENCHMARK(BM_BusyPoll);

}  // namespace

BENCHMARK_MAIN();
