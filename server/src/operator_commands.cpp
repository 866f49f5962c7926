/*
 * Runs one operator command against the database and returns the exit code: 0 when done, 1 when
 * the work failed, 2 when the command line was wrong. run_operator_command() picks the command by
 * its words and their number. Each command then opens the database and finds the account through
 * open_account(), does its work through the Store, and writes results to out and errors to err.
 */
#include "operator_commands.hpp"

#include "pack_library.hpp"
#include "service.hpp"
#include "validation.hpp"

#include <charconv>
#include <ctime>

namespace wendlass {
namespace {

// 0 gives "1970-01-01 00:00:00Z".
std::string utc_stamp(std::int64_t unix_seconds) {
  const std::time_t seconds = static_cast<std::time_t>(unix_seconds);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%SZ", &parts);
  return text;
}

// The order of the members matters: they are destroyed in reverse, so the store goes before the
// pool it was built on.
struct Context {
  std::unique_ptr<ConnectionPool> pool;
  std::unique_ptr<Store> store;
  UserRecord user;
};

bool open_account(const Settings& settings, const std::string& email, Context& context, std::ostream& err) {
  if (!init_credentials()) return false;
  // A command works on one thread and needs one connection at a time.
  context.pool = open_database(settings.database, 1);
  context.store = std::make_unique<Store>(*context.pool);
  if (const std::string error = context.store->initialise(); !error.empty()) {
    err << "database: " << error << "\n";
    return false;
  }
  // The address gets the same normalising as at registration, so the operator may type it as the
  // player would.
  auto user = context.store->user_by_email(normalise_email(email));
  if (!user.ok()) {
    err << (user.status == StoreStatus::not_found ? "no account with e-mail " + email : "database error") << "\n";
    return false;
  }
  context.user = user.value;
  return true;
}

int list_saves(const Settings& settings, const std::string& email, const std::string& app, std::ostream& out,
               std::ostream& err) {
  Context context;
  if (!open_account(settings, email, context, err)) return 1;
  const auto saves = context.store->list_saves(context.user.id, app);
  if (!saves.ok()) {
    err << "database error\n";
    return 1;
  }
  out << "save_id\tstored_at\tbytes\tcurrent_level\n";
  for (const SaveRecord& save : saves.value) {
    // With exceptions turned off, a save that is not valid JSON gives a discarded value, which is
    // no object, so its level prints as "-" and the listing goes on.
    const auto data = nlohmann::json::parse(save.data, nullptr, false);
    // value() throws on anything but an object, hence the test first. {"current_level": 7} prints
    // 7; a save without that member prints "-".
    const auto level = data.is_object() ? data.value("current_level", nlohmann::json()) : nlohmann::json();
    out << save.id << "\t" << utc_stamp(save.created_at) << "\t" << save.data.size() << "\t"
        << (level.is_null() ? std::string("-") : level.dump()) << "\n";
  }
  return 0;
}

int restore_save(const Settings& settings, const std::string& email, const std::string& id_text,
                 const std::string& app, std::ostream& out, std::ostream& err) {
  std::int64_t save_id = 0;
  const auto [end, error] = std::from_chars(id_text.data(), id_text.data() + id_text.size(), save_id);
  // The whole word must be a number: "12x" stops at the x and is refused, and so are an empty word
  // and one too large for 64 bits.
  if (error != std::errc() || end != id_text.data() + id_text.size()) {
    err << "SAVE_ID must be a number\n";
    return 2;
  }
  Context context;
  if (!open_account(settings, email, context, err)) return 1;
  // The user and app go along with the id, so a save of another account counts as not found. The
  // value returned is the id of the save that now holds the restored state.
  const auto restored =
      context.store->restore_save(context.user.id, app, save_id, system_clock_seconds(), settings.saves_kept);
  if (restored.status == StoreStatus::not_found) {
    err << "save " << save_id << " is not one of " << email << "'s saves for " << app << "\n";
    return 1;
  }
  if (!restored.ok()) {
    err << "database error\n";
    return 1;
  }
  out << "restored save " << save_id << " as save " << restored.value << "\n";
  return 0;
}

int grant_pack(const Settings& settings, const std::string& email, const std::string& slug, std::ostream& out,
               std::ostream& err) {
  // The catalog is checked before the database is opened, so a mistyped slug never gets that far.
  PackLibrary packs(settings.packs_dir, settings.pack_cache_dir);
  if (const std::string error = packs.load(); !error.empty()) {
    err << "packs: " << error << "\n";
    return 1;
  }
  const PackInfo* pack = is_valid_slug(slug) ? packs.find(slug) : nullptr;
  if (!pack) {
    err << "no pack " << slug << " in the catalog\n";
    return 1;
  }
  Context context;
  if (!open_account(settings, email, context, err)) return 1;
  // App and slug come from the catalog entry, so the grant is stored under the app the pack
  // belongs to.
  if (context.store->grant_pack(context.user.id, pack->app, pack->slug, system_clock_seconds()) != StoreStatus::ok) {
    err << "database error\n";
    return 1;
  }
  out << "granted " << pack->slug << " to " << context.user.email << "\n";
  return 0;
}

} // namespace

int run_operator_command(const Settings& settings, const std::vector<std::string>& words, std::ostream& out,
                         std::ostream& err) {
  // Words past the end read as empty, so the comparisons below need no length check first.
  const auto word = [&](std::size_t i) { return i < words.size() ? words[i] : std::string(); };
  const std::string app_or_default = [&] {
    // The optional app follows the e-mail in "saves list EMAIL APP", at index 3, and the save id
    // in "saves restore EMAIL ID APP", at index 4.
    const std::size_t app_at = word(1) == "list" ? 3 : 4;
    return words.size() > app_at ? words[app_at] : settings.default_app;
  }();
  // The exact counts send a command with missing or surplus words to the error below.
  if (word(0) == "saves" && word(1) == "list" && (words.size() == 3 || words.size() == 4)) {
    return list_saves(settings, word(2), app_or_default, out, err);
  }
  if (word(0) == "saves" && word(1) == "restore" && (words.size() == 4 || words.size() == 5)) {
    return restore_save(settings, word(2), word(3), app_or_default, out, err);
  }
  if (word(0) == "packs" && word(1) == "grant" && words.size() == 4) {
    return grant_pack(settings, word(2), word(3), out, err);
  }
  err << "unknown command; see --help\n";
  return 2;
}

} // namespace wendlass
