// The Secret Service through libsecret's blocking calls; the store runs them
// on its worker, and cancels them through a GCancellable when it gives up.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/secrets/credential_store.h"
#include "engine/secrets/secret_service.h"

#if SPINDREL_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace engine {
namespace secrets {

// The variable decides when it is set and not empty; the socket is looked at only without it.
// Neither path connects to anything, so true means only that a call is worth trying.
bool session_bus_configured() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "disabled:" gives 0 and so false, while "unix:path=x" gives npos and so true.
    return std::string_view(address).rfind("disabled:", 0) != 0;
  }
  // Without the variable GLib still finds a per-user bus at this socket.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat info;
  const std::string socket_path = std::string(runtime) + "/bus";
  // A plain file or directory named bus does not count; it must be a socket.
  return stat(socket_path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

#if SPINDREL_HAVE_LIBSECRET
bool secret_service_compiled_in() { return true; }
#else
bool secret_service_compiled_in() { return false; }
#endif

}  // namespace secrets

namespace {

#if SPINDREL_HAVE_LIBSECRET

// The attribute names must match those passed to the calls below, and the null name ends the list.
// Items are found by schema name and attributes, so changing any of these leaves tokens already
// stored out of reach.
const SecretSchema* token_schema() {
  static const SecretSchema schema = {
      "org.spindrel.Credential",
      SECRET_SCHEMA_NONE,
      {
          {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// A GCancellable tied to the store's signal for the length of one call.
class LinkedCancellable {
 public:
  explicit LinkedCancellable(CancelSignal& signal) : signal_(signal), cancellable_(g_cancellable_new()) {
    GCancellable* c = cancellable_;
    // If the store has already given up, set_handler runs this at once and the call starts with a
    // cancelled cancellable. The lambda holds a bare pointer and takes no reference of its own.
    signal_.set_handler([c] { g_cancellable_cancel(c); });
  }
  ~LinkedCancellable() {
    // The handler goes first: with the order swapped, a cancel() in between would reach a released
    // object.
    signal_.set_handler({});
    g_object_unref(cancellable_);
  }
  LinkedCancellable(const LinkedCancellable&) = delete;
  LinkedCancellable& operator=(const LinkedCancellable&) = delete;
  GCancellable* get() const { return cancellable_; }

 private:
  CancelSignal& signal_;
  GCancellable* cancellable_;
};

// Any error (no bus, no service, locked and not unlocked, cancelled) means
// the storage is not there for us this time.
CredentialStatus status_after(GError* error, CredentialStatus otherwise) {
  // Takes over `error` and frees it, so callers must not use it afterwards. `otherwise` counts
  // only when no error was set.
  if (error == nullptr) return otherwise;
  g_error_free(error);
  return CredentialStatus::Unavailable;
}

// Each call checks for a bus first, ties the signal to a cancellable for its own scope, blocks in
// libsecret and turns the result into a status.
class SecretServiceBackend final : public CredentialBackend {
 public:
  CredentialStatus store(const CredentialKey& key, const std::string& secret, CancelSignal& cancel) override {
    if (!secrets::session_bus_configured()) return CredentialStatus::Unavailable;
    LinkedCancellable cancellable(cancel);
    const std::string label = "Spindrel: " + key.service + " (" + key.account + ")";
    GError* error = nullptr;
    // The attributes are name and value pairs closed by a null. The label is only for people to
    // read; lookup and clear go by the attributes.
    gboolean stored = secret_password_store_sync(token_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                 secret.c_str(), cancellable.get(), &error, "service",
                                                 key.service.c_str(), "account", key.account.c_str(), nullptr);
    return status_after(error, stored ? CredentialStatus::Ok : CredentialStatus::Unavailable);
  }

  CredentialStatus lookup(const CredentialKey& key, std::string& secret, CancelSignal& cancel) override {
    if (!secrets::session_bus_configured()) return CredentialStatus::Unavailable;
    LinkedCancellable cancellable(cancel);
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(token_schema(), cancellable.get(), &error, "service",
                                               key.service.c_str(), "account", key.account.c_str(), nullptr);
    // Null without an error means nothing matched, which becomes NotFound with `secret` left as it
    // was. The text is copied before libsecret's buffer is freed.
    if (found != nullptr) {
      secret.assign(found);
      secret_password_free(found);  // wipes it
    }
    return status_after(error, found != nullptr ? CredentialStatus::Ok : CredentialStatus::NotFound);
  }

  CredentialStatus clear(const CredentialKey& key, CancelSignal& cancel) override {
    if (!secrets::session_bus_configured()) return CredentialStatus::Unavailable;
    LinkedCancellable cancellable(cancel);
    GError* error = nullptr;
    gboolean removed = secret_password_clear_sync(token_schema(), cancellable.get(), &error, "service",
                                                  key.service.c_str(), "account", key.account.c_str(), nullptr);
    // False with no error set means there was nothing to remove.
    return status_after(error, removed ? CredentialStatus::Ok : CredentialStatus::NotFound);
  }
};

#else

// Takes the same name when libsecret is not built in, so the factory below needs no condition.
class SecretServiceBackend final : public CredentialBackend {
 public:
  CredentialStatus store(const CredentialKey&, const std::string&, CancelSignal&) override {
    return CredentialStatus::Unavailable;
  }
  CredentialStatus lookup(const CredentialKey&, std::string&, CancelSignal&) override {
    return CredentialStatus::Unavailable;
  }
  CredentialStatus clear(const CredentialKey&, CancelSignal&) override { return CredentialStatus::Unavailable; }
};

#endif

}  // namespace

// A failed allocation comes back as a null pointer instead of an exception, so the caller has to
// check for it.
std::shared_ptr<CredentialBackend> make_secret_service_backend() {
  try {
    return std::make_shared<SecretServiceBackend>();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace engine
