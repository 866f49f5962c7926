// The pure checks on what clients send, and the command-line settings.
#include "settings.hpp"
#include "validation.hpp"

#include <gtest/gtest.h>

#include <map>

namespace {

// Runs the input validators and the command-line parser directly, with no server or database
// behind them. The validator tests mostly walk tables of inputs and expected verdicts, streaming
// the input so that a failing row names itself. Date checks take the current time as an argument,
// so this constant, noon UTC on 15 June 2030, keeps results independent of the day the tests run.
// The parser likewise receives its environment as a lookup function and reports failure through an
// error text that is empty on success.
constexpr std::int64_t k2030_06_15 = 1907755200;

TEST(Validation, EmailsAreNormalisedAndChecked) {
  EXPECT_EQ(wendlass::normalise_email("  Ann.Lee@Example.ORG\t"), "ann.lee@example.org");
  // Valid rows have one @, something before it, and a domain with an inner dot. A dot at either
  // end of the domain, a doubled dot, a space or a control character is refused.
  const std::pair<const char*, bool> cases[] = {
      {"a@b.co", true},          {"first.last+tag@mail.example.org", true}, {"", false},
      {"@b.co", false},          {"a@", false},                             {"a@b", false},
      {"a@.b.co", false},        {"a@b.co.", false},                        {"a@b..co", false},
      {"a b@c.org", false},      {"a@b@c.org", false},                      {"a\x01@b.org", false},
  };
  for (const auto& [email, valid] : cases) EXPECT_EQ(wendlass::is_valid_email(email), valid) << email;
  // 250 letters plus the six of "@b.org" make 256 characters. The form is otherwise valid, so only
  // the length can cause the refusal.
  EXPECT_FALSE(wendlass::is_valid_email(std::string(250, 'a') + "@b.org"));
}

TEST(Validation, BirthdatesAreEmptyOrRealPastDates) {
  // An empty date means none was given and passes. Otherwise the range runs from 1900-01-01 to the
  // clock's own day, inclusive. 1900 was not a leap year but 2000 was, hence the differing 29
  // February rows. Missing zero padding or a leading space is refused, not repaired.
  const std::pair<const char*, bool> cases[] = {
      {"", true},           {"2000-02-29", true},  {"2030-06-15", true},  {"1900-01-01", true},
      {"1900-02-29", false}, {"2001-02-29", false}, {"2030-06-16", false}, {"1899-12-31", false},
      {"2000-13-01", false}, {"2000-00-10", false}, {"2000-04-31", false}, {"2000-4-01", false},
      {"20000401", false},   {"2000/04/01", false}, {"abcd-ef-gh", false}, {" 2000-04-01", false},
  };
  for (const auto& [date, valid] : cases) EXPECT_EQ(wendlass::is_valid_birthdate(date, k2030_06_15), valid) << date;
}

TEST(Validation, AgeCountsWholeYearsUpToTheBirthday) {
  EXPECT_EQ(wendlass::age_in_years("2017-06-15", k2030_06_15), 13);
  EXPECT_EQ(wendlass::age_in_years("2017-06-16", k2030_06_15), 12);
  // The day number 1 is below 15 but the month is later, so comparing days without months would
  // wrongly give 13.
  EXPECT_EQ(wendlass::age_in_years("2017-07-01", k2030_06_15), 12);
  EXPECT_EQ(wendlass::age_in_years("1990-01-01", k2030_06_15), 40);
  // An unknown age is an empty optional, which a caller can tell apart from age 0.
  EXPECT_FALSE(wendlass::age_in_years("", k2030_06_15).has_value());
}

TEST(Validation, SlugsAreLowerCaseLettersDigitsHyphensAndUnderscores) {
  // The length limit is inclusive: 64 characters pass and 65 fail. Dots, slashes, backslashes and
  // percent signs are all refused, so neither ".." nor its encoded form can be a slug.
  const std::pair<std::string, bool> cases[] = {
      {"starter-aurora-nights", true}, {"deep_nebula2", true}, {"a", true},         {std::string(64, 'a'), true},
      {std::string(65, 'a'), false},   {"", false},            {"-lead", false},    {"Upper", false},
      {"with space", false},           {"a/b", false},         {"..", false},       {"a.b", false},
      {"a\\b", false},                 {"%2e", false},
  };
  for (const auto& [slug, valid] : cases) EXPECT_EQ(wendlass::is_valid_slug(slug), valid) << slug;
}

TEST(Validation, NestingDepthIgnoresBracketsInsideStrings) {
  // Objects and arrays count together: one brace and two brackets make depth 3, which a limit of 3
  // admits and 2 does not.
  EXPECT_TRUE(wendlass::json_nesting_within(R"({"a":[[1]]})", 3));
  EXPECT_FALSE(wendlass::json_nesting_within(R"({"a":[[1]]})", 2));
  // The escaped quote must not end the string. If it did, the three brackets after it would count
  // and exceed the limit of 1.
  EXPECT_TRUE(wendlass::json_nesting_within(R"({"a":"[[[[\"[[["})", 1));
}

TEST(Settings, FlagsWinOverEnvironmentWhichWinsOverDefaults) {
  const std::map<std::string, std::string> env = {{"WENDLASS_LISTEN", "0.0.0.0:9000"},
                                                  {"WENDLASS_DATABASE", "postgresql://db/w"},
                                                  {"WENDLASS_INSECURE_HTTP", "1"},
                                                  {"WENDLASS_TOKEN_TTL", "60"}};
  // Behaves like getenv: null for an unset name. The returned pointer refers to text held by env,
  // so the map must outlive its use.
  const auto lookup = [&](const char* name) -> const char* {
    const auto found = env.find(name);
    return found == env.end() ? nullptr : found->second.c_str();
  };
  // Covers both spellings, a value as the next argument and a value after an equals sign. Port 0
  // must be kept as given, not mistaken for unset and replaced by 8443.
  const auto parsed = wendlass::parse_command_line({"--listen", "127.0.0.1:0", "--packs=/srv/packs"}, lookup);
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.settings.listen_host, "127.0.0.1");
  EXPECT_EQ(parsed.settings.listen_port, 0);
  EXPECT_EQ(parsed.settings.database, "postgresql://db/w");
  EXPECT_TRUE(parsed.settings.insecure_http);
  EXPECT_EQ(parsed.settings.token_ttl_seconds, 60);
  EXPECT_EQ(parsed.settings.packs_dir, "/srv/packs");

  const auto defaults = wendlass::parse_command_line({}, nullptr);
  EXPECT_EQ(defaults.settings.listen_port, 8443);
  EXPECT_EQ(defaults.settings.database, "wendlass.sqlite3");
  EXPECT_FALSE(defaults.settings.insecure_http);
  EXPECT_EQ(defaults.settings.packs_dir, wendlass::sample_packs_dir());
}

TEST(Settings, UnusableValuesAreErrorsNotSurprises) {
  // Covers a missing port separator, a port above 65535, a zero lifetime, trailing letters after a
  // number, a flag lacking its value, an unknown flag and a bad boolean.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--listen", "nocolon"}, {"--listen", "h:70000"}, {"--token-ttl", "0"}, {"--token-ttl", "12x"},
           {"--threads"}, {"--no-such-flag"}, {"--insecure-http=maybe"}}) {
    EXPECT_NE(wendlass::parse_command_line(args, nullptr).error, "") << args[0];
  }
  // "x.db" is consumed as the flag's value; the words that follow are kept in order as the
  // command.
  const auto command = wendlass::parse_command_line({"--database", "x.db", "saves", "list", "a@b.org"}, nullptr);
  EXPECT_EQ(command.error, "");
  EXPECT_EQ(command.command, (std::vector<std::string>{"saves", "list", "a@b.org"}));
}

} // namespace
