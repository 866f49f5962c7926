#include "src/service/token_vault.h"

// No protected storage is reachable from this build: the token lives in the
// owner-only account file.
std::shared_ptr<WlTokenVault> make_wl_token_vault() { return nullptr; }
