#pragma once
// The platform's protected credential storage as the account sees it: one
// entry for the game's token at one service, reached only by asynchronous
// calls whose answers arrive on the game's thread between frames, so no frame
// waits on a keyring prompt.
#include <functional>
#include <memory>
#include <string>

class WlTokenVault {
 public:
  virtual ~WlTokenVault() = default;
  // `answered` is false when no storage answered (none runs, locked, timed
  // out); `token` is empty when it answered without an entry.
  using LookupDone = std::function<void(bool answered, const std::string& token)>;
  using StoreDone = std::function<void(bool stored)>;
  virtual void lookup(LookupDone done) = 0;
  // An empty token removes the entry.
  virtual void store(const std::string& token, StoreDone done) = 0;
  // Delivers answers; called once per frame.
  virtual void poll() = 0;
};

// The storage for the token of the service at `api_base`, or null where the
// platform plainly has none (then the token stays in the owner-only file).
std::shared_ptr<WlTokenVault> make_wl_token_vault(const std::string& api_base);
