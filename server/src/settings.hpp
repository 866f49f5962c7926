// Server settings from command-line flags and WENDLASS_* environment
// variables (a flag wins over its variable, a variable over the default).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wendlass {

struct Settings {
  std::string listen_host = "127.0.0.1";
  int listen_port = 8443;
  std::string tls_cert;
  std::string tls_key;
  bool insecure_http = false;
  std::string database = "wendlass.sqlite3";
  std::string packs_dir;                 // default: the sample packs of the source tree
  std::string pack_cache_dir;            // default: a fresh folder under the system temp folder
  std::int64_t token_ttl_seconds = 30LL * 24 * 3600;
  int login_max_failures_per_email = 5;
  int login_max_failures_per_address = 50;
  std::int64_t login_window_seconds = 15 * 60;
  std::size_t max_body_bytes = 1024 * 1024;
  std::size_t max_save_bytes = 256 * 1024;
  int saves_kept = 20;
  int threads = 64;
  int db_connections = 16;
  int hash_parallelism = 0;              // 0: one per CPU core, at most 4
  std::string access_log = "-";          // "-" standard error, "off", or a file
  std::string default_app = "spindrel";
  bool trust_forwarded_for = false;
};

struct CommandLine {
  Settings settings;
  bool help = false;
  std::vector<std::string> command;      // operator command words, if any
  std::string error;                     // non-empty: the command line is unusable
};

using EnvLookup = std::function<const char*(const char*)>;

CommandLine parse_command_line(const std::vector<std::string>& args, const EnvLookup& env);

std::string help_text();

// Where the sample packs of the source tree are.
std::string sample_packs_dir();

} // namespace wendlass
