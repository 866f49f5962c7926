/*
 * Keeps the account token in the engine's credential store under a key built from the service's
 * base address. Each call passes the caller's callback on to the store and translates the store's
 * status into the plain booleans of the interface.
 */
#include "src/service/token_vault.h"

#include "engine/secrets/credential_store.h"

namespace {

class CredentialStoreVault : public WlTokenVault {
 public:
  explicit CredentialStoreVault(const std::string& api_base) {
    // One entry per service base: a token is only ever sent back to the service that issued it.
    key_.service = "Wendlass " + api_base;
    key_.account = "spindrel";
  }

  void lookup(LookupDone done) override {
    // NotFound still counts as answered, with an empty token; any other failure reports that no
    // storage answered.
    store_.lookup(key_, [done = std::move(done)](engine::CredentialStatus status, const std::string& secret) {
      if (!done) return;
      if (status == engine::CredentialStatus::Ok) done(true, secret);
      else done(status == engine::CredentialStatus::NotFound, std::string());
    });
  }

  void store(const std::string& token, StoreDone done) override {
    auto finish = [done = std::move(done)](bool stored) {
      if (done) done(stored);
    };
    if (token.empty()) {
      store_.clear(key_, [finish](engine::CredentialStatus status) {
        // Removal fails only when the store is unavailable, so clearing an entry that does not
        // exist counts as done.
        finish(status != engine::CredentialStatus::Unavailable);
      });
    } else {
      store_.store(key_, token, [finish](engine::CredentialStatus status) {
        finish(status == engine::CredentialStatus::Ok);
      });
    }
  }

  void poll() override { store_.poll(); }

 private:
  engine::CredentialStore store_;
  engine::CredentialKey key_;
};

}  // namespace

// Callers must handle a null result, which means that no store is likely to be available here.
std::shared_ptr<WlTokenVault> make_wl_token_vault(const std::string& api_base) {
  if (!engine::CredentialStore::likely_available()) return nullptr;
  return std::make_shared<CredentialStoreVault>(api_base);
}
