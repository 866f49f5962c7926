// Library, catalog and downloads: ownership, age rules, real archives.
#include "support/service_fixture.hpp"

#include "pack_library.hpp"

#include <algorithm>

namespace wendlass_test {
namespace {

using nlohmann::json;

// The slugs of a listing, in order, with their age_allowed flags.
std::vector<std::pair<std::string, bool>> listed(const json& entries) {
  // Anything but an array gives an empty listing, so an error answer shows up as a failed
  // comparison instead of an exception. Order is kept, so comparing listings also checks the order
  // the server chose.
  std::vector<std::pair<std::string, bool>> result;
  if (!entries.is_array()) return result;
  for (const json& entry : entries) result.emplace_back(entry["slug"], entry["age_allowed"]);
  return result;
}

using Listing = std::vector<std::pair<std::string, bool>>;

class PackTest : public ServiceTest {
protected:
  // Gives the account a sold pack, as the operator command does.
  void grant(const std::string& email, const std::string& slug) {
    // Writes through the running service's own store rather than over HTTP. ASSERT needs a
    // function returning void and leaves only this helper, so a test carries on after a failed
    // grant and its later checks fail too.
    auto user = service_->store().user_by_email(email);
    ASSERT_TRUE(user.ok());
    ASSERT_EQ(service_->store().grant_pack(user.value.id, "spindrel", slug, kTestNow), wendlass::StoreStatus::ok);
  }
};

TEST_P(PackTest, NewAccountsOwnTheFreeStarterPacksOnly) {
  const std::string token = register_account("new@example.org", "2000-01-01");
  const HttpAnswer answer = client_.get(api("/me/library"), token);
  ASSERT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(answer.json()["ok"], true);
  // The empty pack and the other game's pack are not offered.
  EXPECT_EQ(listed(answer.json()["owned_packs"]),
            (Listing{{"starter-aurora-nights", true}, {"starter-city-lights", true}}));
  // Index 0 is starter-aurora-nights only because the listing has a fixed order, checked just
  // above.
  EXPECT_EQ(answer.json()["owned_packs"][0]["title"], "Aurora Nights");
}

TEST_P(PackTest, TheLibraryTellsWhetherTheAccountsAgeAllowsAnOwnedPack) {
  // On the test day, 2030-06-15, the first turns 13 and the second is a day short of it.
  struct Case {
    const char* birthdate;
    bool allowed;
  };
  // deep-nebula asks for 13 years: 2017-06-15 plus 13 years is the test day itself and counts,
  // while the next day's birthdate still makes 12. The empty birthdate shows that an unknown age
  // is treated as too young.
  const Case cases[] = {{"2017-06-15", true}, {"2017-06-16", false}, {"", false}};
  int n = 0;
  for (const Case& c : cases) {
    // The counter gives age0, age1 and age2, since an e-mail can register only once.
    const std::string email = "age" + std::to_string(n++) + "@example.org";
    const std::string token = register_account(email, c.birthdate);
    // All three accounts own the pack, so only the age varies. An owned pack that is not allowed
    // stays in the library with its flag set to false instead of disappearing.
    grant(email, "deep-nebula");
    const json body = client_.get(api("/me/library"), token).json();
    EXPECT_EQ(listed(body["owned_packs"]), (Listing{{"starter-aurora-nights", true},
                                                    {"starter-city-lights", true},
                                                    {"deep-nebula", c.allowed}}))
        << "birthdate " << c.birthdate;
  }
}

TEST_P(PackTest, TheCatalogListsTheAppsPacksWithAgeRulesForTheCaller) {
  // Used again below for an account without a birthdate, because neither caller can prove an age.
  // Unlike the library of a new account, the catalog also lists packs that must be bought.
  const Listing anonymous_view = {{"starter-aurora-nights", true},
                                  {"starter-city-lights", true},
                                  {"deep-nebula", false},
                                  {"ready-made", true}};
  const HttpAnswer anonymous = client_.get(api("/packs?app=spindrel"));
  ASSERT_EQ(anonymous.status, 200) << anonymous.body;
  EXPECT_EQ(listed(anonymous.json()["packs"]), anonymous_view);

  const std::string adult = register_account("adult@example.org", "1980-05-05");
  const HttpAnswer signed_in = client_.get(api("/packs?app=spindrel"), adult);
  EXPECT_EQ(listed(signed_in.json()["packs"]), (Listing{{"starter-aurora-nights", true},
                                                        {"starter-city-lights", true},
                                                        {"deep-nebula", true},
                                                        {"ready-made", true}}));
  // Index 0 is a free starter pack and index 2 is deep-nebula. The adult is old enough for the
  // latter but does not own it, so the two flags are independent.
  EXPECT_EQ(signed_in.json()["packs"][0]["owned"], true);
  EXPECT_EQ(signed_in.json()["packs"][2]["owned"], false);

  const std::string unknown_age = register_account("secret@example.org", "");
  EXPECT_EQ(listed(client_.get(api("/packs?app=spindrel"), unknown_age).json()["packs"]), anonymous_view);

  EXPECT_EQ(listed(client_.get(api("/packs?app=other-game")).json()["packs"]), (Listing{{"other-game-pack", true}}));
}

TEST_P(PackTest, AFreePackDownloadsAsARealArchiveOfItsPicturesOnly) {
  const std::string token = register_account("dl@example.org");
  const HttpAnswer answer = client_.get(api("/download/pack?slug=starter-aurora-nights"), token);
  ASSERT_EQ(answer.status, 200) << answer.body.substr(0, 200);
  EXPECT_EQ(answer.content_type, "application/zip");
  const ZipContents zip = read_zip(answer.body);
  ASSERT_TRUE(zip.opened);
  // The text file is no picture and the link points outside the pack: both stay out.
  EXPECT_EQ(zip.names, (std::vector<std::string>{"aurora.png", "night/sky.jpg"}));
  EXPECT_EQ(zip.contents[0], kAuroraPng);
  EXPECT_EQ(zip.contents[1], "sky-bytes");

  // Built once, served the same way again.
  EXPECT_EQ(client_.get(api("/download/pack?slug=starter-aurora-nights"), token).body, answer.body);
}

TEST_P(PackTest, AReadyMadeArchiveIsServedAsGivenToItsOwner) {
  const std::string token = register_account("buyer@example.org");
  // The account is signed in, so the answer is 403 for a pack it does not own, not 401. Asking
  // before the grant proves that the grant is what opens the download.
  EXPECT_EQ(client_.get(api("/download/pack?slug=ready-made"), token).status, 403);
  grant("buyer@example.org", "ready-made");
  const HttpAnswer answer = client_.get(api("/download/pack?slug=ready-made"), token);
  ASSERT_EQ(answer.status, 200);
  // The file must arrive byte for byte, so it may not be unpacked and packed again on the way.
  EXPECT_EQ(answer.body, read_file(packs_ / "ready-made.zip"));
}

TEST_P(PackTest, DownloadsNeedOwnershipAndTheRightAge) {
  // On the test day in 2030 this account is 10 years old and the next one 40, on either side of
  // the pack's limit of 13.
  const std::string young = register_account("young@example.org", "2020-01-01");
  const std::string grown = register_account("grown@example.org", "1990-01-01");
  const std::string nebula = api("/download/pack?slug=deep-nebula");
  EXPECT_EQ(client_.get(nebula).status, 401);         // sold pack, nobody signed in
  EXPECT_EQ(client_.get(nebula, grown).status, 403);  // not owned
  // Both accounts get the pack, so the 403 for the younger one can only come from the age rule.
  grant("grown@example.org", "deep-nebula");
  grant("young@example.org", "deep-nebula");
  EXPECT_EQ(client_.get(nebula, young).status, 403);  // owned, too young
  const HttpAnswer allowed = client_.get(nebula, grown);
  ASSERT_EQ(allowed.status, 200);
  EXPECT_EQ(read_zip(allowed.body).names, std::vector<std::string>{"nebula.png"});
  // A free all-ages pack needs no account.
  EXPECT_EQ(client_.get(api("/download/pack?slug=starter-city-lights")).status, 200);
}

TEST_P(PackTest, UnknownOrUnavailablePacksAreRefusedWithoutA404) {
  struct Case {
    std::string slug;
    long status;
  };
  // empty-pack exists but has nothing to deliver, hence 403, while names that match no pack get
  // 400. The capitals in Starter-City-Lights show that slugs are matched exactly. No token is
  // sent, so an unknown slug must be refused before anyone is asked to sign in.
  const Case cases[] = {
      {"no-such-pack", 400}, {"..%2F..%2Fetc%2Fpasswd", 400}, {"..", 400},       {"Starter-City-Lights", 400},
      {"", 400},             {"%2Ftmp%2Fx", 400},             {"empty-pack", 403},
  };
  for (const Case& c : cases) {
    const HttpAnswer answer = client_.get(api("/download/pack?slug=" + c.slug));
    EXPECT_EQ(answer.status, c.status) << c.slug;
    EXPECT_EQ(answer.json()["ok"], false) << c.slug;
    EXPECT_TRUE(answer.json()["error"].is_string()) << c.slug;
  }
  // Leaving the parameter out is refused just like giving it an empty value.
  EXPECT_EQ(client_.get(api("/download/pack")).status, 400);
  EXPECT_EQ(client_.get(api("/packs")).status, 400);
}

// Needs neither a server nor a database, so it is a plain TEST that runs once instead of once per
// backend.
TEST(SamplePacks, TheShippedCatalogNamesTheThreeSamplePacks) {
  // Declared before the library that is given its path, so the folder is removed only after the
  // library is gone.
  TempDir cache;
  wendlass::PackLibrary samples(wendlass::sample_packs_dir(), cache.path());
  // load returns an error text that is empty on success, so a failure prints its reason here.
  ASSERT_EQ(samples.load(), "");
  struct Expected {
    const char* slug;
    const char* title;
    bool free;
    int min_age;
  };
  const Expected expected[] = {{"starter-aurora-nights", "Aurora Nights", true, 0},
                               {"starter-city-lights", "City Lights", true, 0},
                               {"deep-nebula", "Deep Nebula", false, 13}};
  for (const Expected& e : expected) {
    const wendlass::PackInfo* pack = samples.find(e.slug);
    // find returns a null pointer for an unknown slug, so the test has to stop before the fields
    // are read.
    ASSERT_NE(pack, nullptr) << e.slug;
    EXPECT_EQ(pack->title, e.title);
    EXPECT_EQ(pack->app, "spindrel");
    EXPECT_EQ(pack->free, e.free);
    EXPECT_EQ(pack->min_age, e.min_age);
  }
  EXPECT_TRUE(samples.knows_app("spindrel"));
}

// Covers only the PackTest cases; without it none of them would run.
INSTANTIATE_TEST_SUITE_P(Backends, PackTest, testing::Values(Backend::sqlite, Backend::postgres), backend_name);

} // namespace
} // namespace wendlass_test
