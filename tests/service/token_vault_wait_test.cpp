// The first request and the protected token storage: it waits for the
// storage's answer only when the token can come from there.
#include "engine/files/files.h"
#include "src/service/token_vault.h"
#include "tests/support/game_fixture.h"

namespace {

// A storage that answers only when the test says so.
class HeldVault : public WlTokenVault {
 public:
  void lookup(LookupDone done) override { pending = std::move(done); }
  void store(const std::string& token, StoreDone done) override {
    stored = token;
    if (done) done(true);
  }
  void poll() override {}
  LookupDone pending;
  std::string stored;
};

class WlVaultWait : public GameFixture {
 protected:
  // Start-up with the storage in place before the account is loaded.
  void boot_with_vault() {
    game = engine::make_node<Main>();
    game->wl_token_vault = vault;
    tree = std::make_unique<engine::SceneTree>(game);
    tree->set_hooks(game.get());
    tree->set_viewport_size({1280, 720});
    tree->start();
    frames(1);
  }
  void write_account(const engine::Json& account) {
    ASSERT_TRUE(engine::files::write_atomic(Main::WL_ACCOUNT_PATH, engine::dump_json_tabs(account)));
  }
  std::shared_ptr<HeldVault> vault = std::make_shared<HeldVault>();
};

TEST_F(WlVaultWait, WithoutAnAccountFileTheHealthCheckGoesOutInTheFirstFrame) {
  boot_with_vault();
  EXPECT_EQ(game->wl_pending_request, "health");
  ASSERT_TRUE(vault->pending);
  vault->pending(true, "stray");  // a late answer cannot sign a guest in
  EXPECT_EQ(game->wl_token, "");
}

TEST_F(WlVaultWait, AFileThatHoldsTheTokenDoesNotWait) {
  write_account({{"token", "file-tok"}, {"email", "a@b.c"}, {"display_name", "A"}, {"use_query_routes", false}});
  boot_with_vault();
  EXPECT_EQ(game->wl_token, "file-tok");
  EXPECT_EQ(game->wl_pending_request, "library");
}

TEST_F(WlVaultWait, AFileWithoutTheTokenWaitsForTheStorage) {
  write_account({{"email", "a@b.c"}, {"display_name", "A"}, {"use_query_routes", false}});
  boot_with_vault();
  EXPECT_EQ(game->wl_pending_request, "");
  ASSERT_TRUE(vault->pending);
  vault->pending(true, "vault-tok");
  EXPECT_EQ(game->wl_token, "vault-tok");
  EXPECT_EQ(game->wl_pending_request, "library");
}

}  // namespace
