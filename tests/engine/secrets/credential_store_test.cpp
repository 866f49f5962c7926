/*
 * Checks that credential calls return at once and deliver their answers later, through poll(),
 * each exactly once and in order. The store runs its backend on another thread, so the tests pump
 * poll() as a frame loop would until the expected answers have arrived. Two backends stand in for
 * a keyring: one blocks until released or cancelled, to test time limits and destruction, and one
 * keeps secrets in memory, to test order and results. Other tests steer the default backend
 * through environment variables, and the last needs a real Secret Service.
 */
#include "engine/secrets/credential_store.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace {

using engine::CancelSignal;
using engine::CredentialBackend;
using engine::CredentialKey;
using engine::CredentialStatus;
using engine::CredentialStore;
using engine::CredentialStoreOptions;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // A null value unsets the variable for the scope. The name is kept as a pointer, so it must
  // outlive this object; the callers pass string literals.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied because setenv() and unsetenv() may invalidate the pointer getenv()
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // An empty optional means the variable was unset before, which is not the same as set to an
    // empty string.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Polls like the frame loop until `done` holds, with a cap far above any
// time limit used here so a hang fails instead of blocking the suite.
template <typename Pred>
bool poll_until(CredentialStore& store, Pred done) {
  const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < cap) {
    store.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Asked once more, so an answer delivered by the last poll before the cap still counts.
  return done();
}

const CredentialKey kKey{"wendlass.test", "ada@example.com"};

TEST(CredentialStore, WithoutASessionBusEveryCallAnswersUnavailableOnceAndLater) {
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  // Without this, the bus socket in the runtime directory could be found as a fallback.
  ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  EXPECT_FALSE(CredentialStore::likely_available());
  CredentialStoreOptions options;
  options.time_limit_seconds = 60;  // an answer before this is not a time-out
  CredentialStore store(options);
  std::vector<CredentialStatus> answers;
  std::string found = "unchanged";
  store.store(kKey, "s3cret", [&](CredentialStatus s) { answers.push_back(s); });
  store.lookup(kKey, [&](CredentialStatus s, const std::string& secret) {
    answers.push_back(s);
    found = secret;
  });
  store.clear(kKey, [&](CredentialStatus s) { answers.push_back(s); });
  EXPECT_TRUE(answers.empty()) << "answers come from poll(), not from the call";
  EXPECT_TRUE(store.busy());
  // poll_until() gives up after 20 seconds, well under the 60-second limit, so success here cannot
  // come from a time-out.
  ASSERT_TRUE(poll_until(store, [&] { return answers.size() == 3; }));
  EXPECT_EQ(answers, std::vector<CredentialStatus>(3, CredentialStatus::Unavailable));
  // The change from "unchanged" to empty shows that the lookup's callback ran and was given no
  // secret.
  EXPECT_EQ(found, "");
  EXPECT_FALSE(store.busy());
  // Further polling must not deliver an answer a second time.
  for (int i = 0; i < 100; ++i) store.poll();
  EXPECT_EQ(answers.size(), 3u);
}

TEST(CredentialStore, BusThatDoesNotAnswerReportsUnavailableBeforeTheTimeLimit) {
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/spindrel-test-bus");
  CredentialStoreOptions options;
  options.time_limit_seconds = 60;
  CredentialStore store(options);
  std::optional<CredentialStatus> answer;
  store.lookup(kKey, [&](CredentialStatus s, const std::string&) { answer = s; });
  ASSERT_TRUE(poll_until(store, [&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, CredentialStatus::Unavailable);
}

TEST(CredentialStore, LikelyAvailableFollowsTheSessionBusSetting) {
  // mkdtemp() writes the final name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/spindrel-runtime-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string runtime_dir = pattern;
  const std::string empty_runtime_dir = runtime_dir + "/empty";
  std::filesystem::create_directory(empty_runtime_dir);
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s/bus", runtime_dir.c_str());
  // Binding creates the socket file. Nothing listens on it, so the case below that expects true
  // shows that the check does not depend on a connection being accepted.
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  struct Case {
    const char* bus_address;
    const char* runtime;
    bool expected;
  };
  // Probes with an address that should count as available. If even that gives false, this build
  // has no keyring support and each case below must expect false. The lambda's scope restores the
  // variable before the cases run.
  const bool built_in = [] {
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/x");
    return CredentialStore::likely_available();
  }();
  // A set address decides by itself: "disabled:" gives false even though the runtime directory
  // holds a bus socket. The directory is consulted when the address is unset, and then it must
  // contain the socket.
  const Case cases[] = {
      {"unix:path=/run/user/1000/bus", nullptr, true},
      {"disabled:", runtime_dir.c_str(), false},
      {"", nullptr, false},
      {nullptr, nullptr, false},
      {nullptr, runtime_dir.c_str(), true},
      {nullptr, empty_runtime_dir.c_str(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bus_address ? c.bus_address : "(unset)") + " / " + (c.runtime ? c.runtime : "(unset)"));
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", c.bus_address);
    ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
    EXPECT_EQ(CredentialStore::likely_available(), c.expected && built_in);
  }
  close(sock);
  std::filesystem::remove_all(runtime_dir);
}

// Blocks every call until released (or cancelled), as a keyring prompt does.
class StuckBackend final : public CredentialBackend {
 public:
  CredentialStatus store(const CredentialKey&, const std::string&, CancelSignal& cancel) override { return wait(cancel); }
  CredentialStatus lookup(const CredentialKey&, std::string& secret, CancelSignal& cancel) override {
    // Filled in before blocking, so a store that passed on the secret of an abandoned lookup would
    // be caught by the test's check for an empty string.
    secret = "late secret";
    return wait(cancel);
  }
  CredentialStatus clear(const CredentialKey&, CancelSignal& cancel) override { return wait(cancel); }

  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  int cancels_seen() {
    std::lock_guard lock(mutex_);
    return cancels_seen_;
  }
  // Equal to a default-constructed id until a first call has entered the backend, which lets a
  // test wait for that moment.
  std::thread::id last_thread() {
    std::lock_guard lock(mutex_);
    return thread_;
  }
  bool released() {
    std::lock_guard lock(mutex_);
    return released_;
  }
  // Calls that have come back out of the backend, answered or cancelled.
  int returned() {
    std::lock_guard lock(mutex_);
    return returned_;
  }

 private:
  // Sleeps until release() or a cancel, then reports Ok either way, so that a late answer wrongly
  // delivered would look like a success and be noticed.
  CredentialStatus wait(CancelSignal& cancel) {
    bool cancelled = false;
    // Hooked up before taking our lock: cancel() calls the handler at once
    // when the store has given up already.
    cancel.set_handler([&] {
      std::lock_guard lock(mutex_);
      cancelled = true;
      changed_.notify_all();
    });
    {
      std::unique_lock lock(mutex_);
      // Recorded under the lock before sleeping, so whoever sees the id knows the call is inside
      // the backend.
      thread_ = std::this_thread::get_id();
      // The condition is tested before sleeping, so a cancel or release that came earlier is not
      // missed.
      changed_.wait(lock, [&] { return released_ || cancelled; });
      if (cancelled) ++cancels_seen_;
    }
    // The handler refers to the local flag `cancelled`, so it must be detached before this
    // function returns.
    cancel.set_handler({});
    {
      // Counted just before returning, so the store may not yet have seen the answer when a test
      // reads the new count.
      std::lock_guard lock(mutex_);
      ++returned_;
    }
    return CredentialStatus::Ok;  // what a late answer would say
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  int cancels_seen_ = 0;
  int returned_ = 0;
  std::thread::id thread_;
};

TEST(CredentialStore, CallThatOutlivesTheTimeLimitAnswersUnavailableAndItsLateAnswerIsDropped) {
  // Shared ownership lets the test go on asking the backend what it saw, whatever the store does
  // with its own reference.
  auto backend = std::make_shared<StuckBackend>();
  CredentialStoreOptions options;
  options.time_limit_seconds = 0.05;
  options.backend = backend;
  CredentialStore store(options);
  std::vector<std::pair<CredentialStatus, std::string>> answers;
  store.lookup(kKey, [&](CredentialStatus s, const std::string& secret) { answers.emplace_back(s, secret); });
  ASSERT_TRUE(poll_until(store, [&] { return !answers.empty(); }));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].first, CredentialStatus::Unavailable);
  EXPECT_EQ(answers[0].second, "");
  // The backend was told to stop, and what it says afterwards goes nowhere.
  ASSERT_TRUE(poll_until(store, [&] { return backend->cancels_seen() == 1; }));
  // The blocking work ran on a thread other than the one that polls; otherwise the frame loop
  // would have stalled.
  EXPECT_NE(backend->last_thread(), std::this_thread::get_id());
  // Gives the late Ok at least 50 ms to surface through poll() before the count is checked again.
  for (int i = 0; i < 50; ++i) {
    store.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(answers.size(), 1u);
}

TEST(CredentialStore, DestroyingAStoreWithACallStuckInTheBackendDoesNotWaitOrCallBack) {
  auto backend = std::make_shared<StuckBackend>();
  bool called = false;
  // Frees the backend if the store's destructor waits for it, so that fault
  // fails the test instead of hanging the suite.
  std::atomic<bool> destroyed{false};
  // Declared outside the block because it may be asserted only after the watchdog has been joined.
  bool entered = false;
  std::thread watchdog([&] {
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!destroyed && std::chrono::steady_clock::now() < cap) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    backend->release();
  });
  {
    CredentialStoreOptions options;
    // Far longer than the test runs, so the time limit plays no part in ending the call.
    options.time_limit_seconds = 60;
    options.backend = backend;
    CredentialStore store(options);
    store.store(kKey, "s3cret", [&](CredentialStatus) { called = true; });
    // The call must really be inside the backend when the store goes.
    entered = poll_until(store, [&] { return backend->last_thread() != std::thread::id(); });
  }
  // Until `destroyed` is set, the watchdog releases the backend only at its 20-second cap, so a
  // release seen here means the destructor was held up.
  EXPECT_FALSE(backend->released()) << "destroying the store waited for the stuck backend call";
  // Ends the watchdog's loop early; it then releases the backend, which lets the stuck call out
  // even if it was not cancelled.
  destroyed = true;
  watchdog.join();
  // A fatal assertion returns from the test, and destroying a std::thread that is still joinable
  // ends the whole program, so this has to come after join().
  ASSERT_TRUE(entered) << "the call never reached the backend";
  // Let the late answer come out of the backend, then give it every chance
  // to reach the callback of the store that is gone.
  const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (backend->returned() == 0 && std::chrono::steady_clock::now() < cap) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(backend->returned(), 1);
  for (int i = 0; i < 50; ++i) {
    // The store is gone, so answers still under way can be pumped only through the static
    // function.
    CredentialStore::poll_all();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(called);
}

// A keyring in memory, to check the order and meaning of answers.
class MemoryBackend final : public CredentialBackend {
 public:
  CredentialStatus store(const CredentialKey& key, const std::string& secret, CancelSignal&) override {
    std::lock_guard lock(mutex_);
    // Storing under an existing key replaces the secret, which is why the lookup after two stores
    // must find the second.
    secrets_[{key.service, key.account}] = secret;
    return CredentialStatus::Ok;
  }
  CredentialStatus lookup(const CredentialKey& key, std::string& secret, CancelSignal&) override {
    std::lock_guard lock(mutex_);
    auto it = secrets_.find({key.service, key.account});
    if (it == secrets_.end()) return CredentialStatus::NotFound;
    secret = it->second;
    return CredentialStatus::Ok;
  }
  CredentialStatus clear(const CredentialKey& key, CancelSignal&) override {
    std::lock_guard lock(mutex_);
    // erase() returns how many entries it removed, 0 or 1, so clearing a missing key answers
    // NotFound.
    return secrets_.erase({key.service, key.account}) ? CredentialStatus::Ok : CredentialStatus::NotFound;
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, std::string> secrets_;
};

TEST(CredentialStore, CallsMadeInOneFrameRunAndAnswerInTheirOrder) {
  CredentialStoreOptions options;
  options.backend = std::make_shared<MemoryBackend>();
  CredentialStore store(options);
  std::vector<std::string> log;
  // The callback runs after note() has returned, so it copies the pointer `what`; the log is
  // captured by reference and outlives the polling.
  auto note = [&](const char* what) { return [&log, what](CredentialStatus s) { log.push_back(what + std::to_string(static_cast<int>(s))); }; };
  auto note_lookup = [&](CredentialStatus s, const std::string& secret) {
    log.push_back("lookup" + std::to_string(static_cast<int>(s)) + ":" + secret);
  };
  const CredentialKey other{"wendlass.test", "bob@example.com"};
  store.store(kKey, "first", note("store"));
  store.store(kKey, "second", note("store"));
  store.lookup(kKey, note_lookup);
  store.lookup(other, note_lookup);
  store.clear(kKey, note("clear"));
  store.clear(kKey, note("clear"));
  store.lookup(kKey, note_lookup);
  ASSERT_TRUE(poll_until(store, [&] { return log.size() == 7; }));
  // The digits are status values: 0 is Ok and 1 is NotFound. The second store wins, the other
  // account has nothing, the first clear removes the entry, and the second clear and last lookup
  // find it gone.
  EXPECT_EQ(log, (std::vector<std::string>{"store0", "store0", "lookup0:second", "lookup1:", "clear0", "clear1",
                                           "lookup1:"}));
}

// Needs a real Secret Service; tests/engine/secrets/run_keyring_tests.sh runs
// it inside a private session bus with an unlocked gnome-keyring.
TEST(CredentialStoreKeyring, RoundTripThroughTheSecretService) {
  if (std::getenv("SPINDREL_KEYRING_TEST") == nullptr) {
    GTEST_SKIP() << "set by tests/engine/secrets/run_keyring_tests.sh";
  }
  ASSERT_TRUE(CredentialStore::likely_available());
  // Default options set no backend, so this store uses the real one.
  CredentialStore store;
  // The process id keeps runs that share a keyring from touching each other's entry.
  const CredentialKey key{"wendlass.keyring-test", "round-trip-" + std::to_string(getpid())};
  std::vector<std::string> log;
  auto note = [&](const char* what) { return [&log, what](CredentialStatus s) { log.push_back(what + std::to_string(static_cast<int>(s))); }; };
  auto note_lookup = [&](CredentialStatus s, const std::string& secret) {
    log.push_back("lookup" + std::to_string(static_cast<int>(s)) + ":" + secret);
  };
  store.store(key, "token-one", note("store"));
  store.store(key, "token-two", note("store"));
  store.lookup(key, note_lookup);
  store.clear(key, note("clear"));
  store.lookup(key, note_lookup);
  store.clear(key, note("clear"));
  ASSERT_TRUE(poll_until(store, [&] { return log.size() == 6; }));
  // The first clear already removes the entry, so the second answers NotFound and the keyring is
  // left without it.
  EXPECT_EQ(log, (std::vector<std::string>{"store0", "store0", "lookup0:token-two", "clear0", "lookup1:", "clear1"}));
}

}  // namespace
