// wendlass-server: serves the account service until SIGINT or SIGTERM, or
// runs one operator command against its database.
#include "operator_commands.hpp"
#include "service.hpp"
#include "settings.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const wendlass::CommandLine command_line =
      wendlass::parse_command_line(args, [](const char* name) { return std::getenv(name); });
  if (command_line.help) {
    std::cout << wendlass::help_text();
    return 0;
  }
  if (!command_line.error.empty()) {
    std::cerr << "wendlass-server: " << command_line.error << " (see --help)\n";
    return 2;
  }
  if (!command_line.command.empty()) {
    return wendlass::run_operator_command(command_line.settings, command_line.command, std::cout, std::cerr);
  }

  // The signals are taken by sigwait below, so every thread started from here blocks them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  wendlass::Service service(command_line.settings);
  if (const std::string error = service.start(); !error.empty()) {
    std::cerr << "wendlass-server: " << error << "\n";
    return 1;
  }
  for (const std::string& warning : service.pack_warnings()) std::cerr << "wendlass-server: " << warning << "\n";
  std::printf("listening on %s\n", service.origin().c_str());
  std::fflush(stdout);

  int received = 0;
  sigwait(&stop_signals, &received);
  std::cerr << "wendlass-server: stopping\n";
  service.stop();
  return 0;
}
