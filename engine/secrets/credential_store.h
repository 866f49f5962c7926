#pragma once
// The player's account token kept in the platform's protected storage (the
// Secret Service on Linux desktops). Every call answers later, on the game's
// thread, from poll()/poll_all(): the storage can block for many seconds on a
// keyring prompt, so its calls run on a worker and are given up after a time
// limit, answering Unavailable. Where no storage answers, everything reports
// Unavailable and the caller keeps the token its own way. Nothing here throws.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

enum class CredentialStatus {
  Ok,           // stored, found, or removed
  NotFound,     // lookup/clear: no secret under that key
  Unavailable,  // no storage answered in time (no bus, locked keyring, prompt...)
};

struct CredentialKey {
  std::string service;  // e.g. the service's host
  std::string account;  // e.g. the account's e-mail
};

// Set by the store when it stops waiting for a call; a backend hooks its own
// cancellation to it. Thread-safe.
class CancelSignal {
 public:
  bool cancelled() const;
  void cancel();
  // Runs `handler` on cancel(), or at once when already cancelled; an empty
  // handler removes it.
  void set_handler(std::function<void()> handler);

 private:
  mutable std::mutex mutex_;
  bool cancelled_ = false;
  std::function<void()> handler_;
};

// Where secrets really go. Its calls run on the store's worker thread, one at
// a time, and may block; they must not throw.
class CredentialBackend {
 public:
  virtual ~CredentialBackend() = default;
  virtual CredentialStatus store(const CredentialKey& key, const std::string& secret, CancelSignal& cancel) = 0;
  virtual CredentialStatus lookup(const CredentialKey& key, std::string& secret, CancelSignal& cancel) = 0;
  virtual CredentialStatus clear(const CredentialKey& key, CancelSignal& cancel) = 0;
};

// The Secret Service through libsecret (Unavailable throughout when the engine
// was built without it, or when no session bus is configured).
std::shared_ptr<CredentialBackend> make_secret_service_backend();

struct CredentialStoreOptions {
  double time_limit_seconds = 3.0;  // per call, counted from the call
  std::shared_ptr<CredentialBackend> backend;  // the Secret Service when empty
};

class CredentialStore {
 public:
  using Done = std::function<void(CredentialStatus)>;
  using LookupDone = std::function<void(CredentialStatus, const std::string& secret)>;

  explicit CredentialStore(CredentialStoreOptions options = {});
  // Drops the answers still to come; a call stuck in the backend ends on its
  // own without holding up the caller.
  ~CredentialStore();
  CredentialStore(const CredentialStore&) = delete;
  CredentialStore& operator=(const CredentialStore&) = delete;

  // Each answers exactly once, always later from poll(), never from inside the
  // call itself. Calls run in the order they were made.
  void store(const CredentialKey& key, const std::string& secret, Done done);
  void lookup(const CredentialKey& key, LookupDone done);
  void clear(const CredentialKey& key, Done done);

  bool busy() const;  // answers still to come
  // Delivers finished answers and those whose time ran out. Idle, it returns
  // at once and allocates nothing.
  void poll();
  static void poll_all();  // every live store; the frame loop calls it once per frame

  // A quick guess, without any call: true when libsecret is built in and a
  // session bus is configured (DBUS_SESSION_BUS_ADDRESS set and not
  // "disabled:", or a user bus socket under XDG_RUNTIME_DIR).
  static bool likely_available();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
