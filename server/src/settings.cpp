/*
 * Turns environment variables and command line arguments into Settings. A single table of options
 * drives both: each row names a flag, a variable, a help text and a function that checks a value
 * and stores it. parse_command_line() applies the environment first and the arguments second, so
 * an argument overrides its variable. Words that are not options are collected in order as the
 * operator command. help_text() prints the same table, so a new row is parsed and documented at
 * once.
 */
#include "settings.hpp"

#include <charconv>
#include <limits>
#include <sstream>

#ifndef WENDLASS_SAMPLE_PACKS_DIR
// Used when the build does not define a path. It is relative, so it depends on the working
// directory.
#define WENDLASS_SAMPLE_PACKS_DIR "sample_packs"
#endif

namespace wendlass {
namespace {

// Only the flag kind changes parsing and help, because a flag needs no value. Text and number are
// treated alike there; their checks sit in the apply function.
enum class Kind { text, number, flag };

struct Option {
  const char* flag;
  const char* env;
  Kind kind;
  const char* help;
  // Returns false for a value it refuses; the parser then words the error.
  std::function<bool(Settings&, const std::string&)> apply;
};

template <class T>
bool parse_number(const std::string& text, T& out, T min, T max) {
  // The whole text must be a number: "30" passes, while "30s", " 30", "+30" and an empty text
  // fail. The output is written only after the range check, so a refused value leaves the setting
  // as it was.
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

bool parse_truth(const std::string& text, bool& out) {
  // Only these exact lower-case words are accepted. An empty text counts as false, so
  // "--insecure-http=" turns the flag off.
  if (text == "1" || text == "true" || text == "yes" || text == "on") out = true;
  else if (text == "0" || text == "false" || text == "no" || text == "off" || text.empty()) out = false;
  else return false;
  return true;
}

bool parse_listen(Settings& s, const std::string& text) {
  // The last colon starts the port, so "[::1]:8443" splits into "[::1]" and 8443. A text without a
  // host, such as ":8443", is refused.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string host = text.substr(0, colon);
  // The host is stored without brackets; Service::origin() puts them back for the URL.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  int port = 0;
  // Host and port are stored together only once the port is valid, so a refused address changes
  // neither.
  if (!parse_number(text.substr(colon + 1), port, 0, 65535)) return false;
  s.listen_host = host;
  s.listen_port = port;
  return true;
}

// Makes the apply function for one numeric field. The member pointer and the limits are captured
// by value because the function outlives this call. The table names T explicitly, so plain
// literals convert to the type of the field.
template <class T>
std::function<bool(Settings&, const std::string&)> number_into(T Settings::*field, T min, T max) {
  return [=](Settings& s, const std::string& text) { return parse_number(text, s.*field, min, max); };
}

std::function<bool(Settings&, const std::string&)> text_into(std::string Settings::*field) {
  return [=](Settings& s, const std::string& text) {
    s.*field = text;
    // Refusing an empty text means that "--database=" is an error and not a way back to the
    // default.
    return !text.empty();
  };
}

std::function<bool(Settings&, const std::string&)> truth_into(bool Settings::*field) {
  return [=](Settings& s, const std::string& text) { return parse_truth(text, s.*field); };
}

const std::vector<Option>& options() {
  // Ten years of 365 days, 315360000 seconds, as the upper limit for the token lifetime and the
  // sign-in window.
  constexpr std::int64_t kMaxSeconds = 10LL * 365 * 24 * 3600;
  // Built on the first call and shared afterwards, so the parser can keep a pointer to a row.
  static const std::vector<Option> kOptions = {
      {"--listen", "WENDLASS_LISTEN", Kind::text, "HOST:PORT to serve on (default 127.0.0.1:8443; port 0 picks a free one)",
       parse_listen},
      {"--tls-cert", "WENDLASS_TLS_CERT", Kind::text, "PEM certificate (chain) file", text_into(&Settings::tls_cert)},
      {"--tls-key", "WENDLASS_TLS_KEY", Kind::text, "PEM private key file", text_into(&Settings::tls_key)},
      {"--insecure-http", "WENDLASS_INSECURE_HTTP", Kind::flag,
       "serve plain HTTP (only behind a TLS proxy or on loopback)", truth_into(&Settings::insecure_http)},
      {"--database", "WENDLASS_DATABASE", Kind::text,
       "SQLite file (default ./wendlass.sqlite3) or postgresql:// URL", text_into(&Settings::database)},
      {"--packs", "WENDLASS_PACKS", Kind::text, "pack folder with catalog.json (default: the sample packs)",
       text_into(&Settings::packs_dir)},
      {"--pack-cache", "WENDLASS_PACK_CACHE", Kind::text,
       "folder for archives built from pack folders (default: a new temp folder)", text_into(&Settings::pack_cache_dir)},
      {"--token-ttl", "WENDLASS_TOKEN_TTL", Kind::number, "token lifetime in seconds (default 2592000, 30 days)",
       number_into<std::int64_t>(&Settings::token_ttl_seconds, 1, kMaxSeconds)},
      {"--login-max-failures", "WENDLASS_LOGIN_MAX_FAILURES", Kind::number,
       "failed sign-ins per e-mail within the window before 429 (default 5)",
       number_into<int>(&Settings::login_max_failures_per_email, 1, 1000000)},
      {"--login-max-failures-per-address", "WENDLASS_LOGIN_MAX_FAILURES_PER_ADDRESS", Kind::number,
       "failed sign-ins per client address within the window before 429 (default 50)",
       number_into<int>(&Settings::login_max_failures_per_address, 1, 1000000)},
      {"--login-window", "WENDLASS_LOGIN_WINDOW", Kind::number, "rate-limit window in seconds (default 900)",
       number_into<std::int64_t>(&Settings::login_window_seconds, 1, kMaxSeconds)},
      {"--max-body-bytes", "WENDLASS_MAX_BODY_BYTES", Kind::number, "largest request body; 413 beyond (default 1048576)",
       number_into<std::size_t>(&Settings::max_body_bytes, 1024, std::size_t{1} << 30)},
      {"--max-save-bytes", "WENDLASS_MAX_SAVE_BYTES", Kind::number, "largest cloud save as JSON text (default 262144)",
       number_into<std::size_t>(&Settings::max_save_bytes, 64, std::size_t{1} << 30)},
      {"--saves-kept", "WENDLASS_SAVES_KEPT", Kind::number, "stored saves kept per account and app (default 20)",
       number_into<int>(&Settings::saves_kept, 1, 1000)},
      {"--threads", "WENDLASS_THREADS", Kind::number,
       "request threads; each serves one connection at a time (default 64)", number_into<int>(&Settings::threads, 1, 4096)},
      {"--db-connections", "WENDLASS_DB_CONNECTIONS", Kind::number, "database connections at most (default 16)",
       number_into<int>(&Settings::db_connections, 1, 1024)},
      {"--hash-parallelism", "WENDLASS_HASH_PARALLELISM", Kind::number,
       "password hashes computed at once, 64 MiB each (default: CPU cores, at most 4)",
       number_into<int>(&Settings::hash_parallelism, 1, 1024)},
      {"--access-log", "WENDLASS_ACCESS_LOG", Kind::text, "\"-\" for standard error (default), \"off\", or a file",
       text_into(&Settings::access_log)},
      {"--default-app", "WENDLASS_DEFAULT_APP", Kind::text, "app of /me/library when no ?app= is given (default spindrel)",
       text_into(&Settings::default_app)},
      {"--trust-forwarded-for", "WENDLASS_TRUST_FORWARDED_FOR", Kind::flag,
       "take the client address from X-Forwarded-For (only behind your own proxy)",
       truth_into(&Settings::trust_forwarded_for)},
  };
  return kOptions;
}

} // namespace

std::string sample_packs_dir() { return WENDLASS_SAMPLE_PACKS_DIR; }

CommandLine parse_command_line(const std::vector<std::string>& args, const EnvLookup& env) {
  CommandLine result;
  // Set before the environment is read, so that WENDLASS_PACKS or "--packs" can replace it.
  result.settings.packs_dir = sample_packs_dir();
  for (const Option& option : options()) {
    const char* value = env ? env(option.env) : nullptr;
    // An unset variable and an empty one both leave the default in place; an empty value does not
    // reach the apply function from here.
    if (value && *value && !option.apply(result.settings, value)) {
      result.error = std::string("invalid value for ") + option.env;
      return result;
    }
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after the help option, so a bad option further along still sets the error.
      result.help = true;
      continue;
    }
    // Two dashes make an option. Apart from "-h", a word with a single dash ends up in the
    // command.
    if (arg.rfind("--", 0) != 0) {
      result.command.push_back(arg);
      continue;
    }
    // Only the first "=" splits, so a value may contain more of them: "--threads=8" gives
    // "--threads" and "8". Without one, the name is the whole argument.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const Option* option = nullptr;
    for (const Option& candidate : options()) {
      if (name == candidate.flag) option = &candidate;
    }
    if (!option) {
      result.error = "unknown option " + name;
      return result;
    }
    std::string value;
    // A flag does not take the next word, so in "--insecure-http saves list" both words stay part
    // of the command. Other options take the next argument whatever it looks like, even one that
    // begins with dashes.
    if (equals != std::string::npos) value = arg.substr(equals + 1);
    else if (option->kind == Kind::flag) value = "1";
    else if (i + 1 < args.size()) value = args[++i];
    else {
      result.error = name + " needs a value";
      return result;
    }
    // Options are applied in the order given, so the last of a repeated option wins.
    if (!option->apply(result.settings, value)) {
      result.error = "invalid value for " + name + ": " + value;
      return result;
    }
  }
  return result;
}

std::string help_text() {
  std::ostringstream out;
  out << "Usage: wendlass-server [OPTIONS]\n"
         "       wendlass-server [OPTIONS] saves list EMAIL [APP]\n"
         "       wendlass-server [OPTIONS] saves restore EMAIL SAVE_ID [APP]\n"
         "       wendlass-server [OPTIONS] packs grant EMAIL PACK_SLUG\n\n"
         "Serves the Wendlass account service (accounts, image packs, cloud saves).\n"
         "Every option can also be given as the environment variable shown.\n\n";
  for (const Option& option : options()) {
    std::string flag = option.flag;
    if (option.kind != Kind::flag) flag += " VALUE";
    // Help texts line up after 38 columns: "--threads VALUE" has 15 characters and gets 23 spaces.
    // A flag of 38 or more gets a single space, which also keeps the unsigned subtraction from
    // wrapping.
    out << "  " << flag << std::string(flag.size() < 38 ? 38 - flag.size() : 1, ' ') << option.help << "\n"
        << "  " << std::string(38, ' ') << "[" << option.env << "]\n";
  }
  out << "  --help                                this text\n";
  return out.str();
}

} // namespace wendlass
