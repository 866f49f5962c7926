#include "src/main.h"

// Level generator: being built.
void Main::_generate_level(std::int64_t) {}
DeviceData* Main::_get_device(std::int64_t) { return nullptr; }
PortData* Main::_get_port(std::int64_t) { return nullptr; }
CableData* Main::_get_cable(std::int64_t) { return nullptr; }
std::vector<std::string> Main::_device_kinds_for_count(std::int64_t) const { return {}; }
std::string Main::_name_for_device(const std::string&, std::int64_t) const { return {}; }
std::int64_t Main::_port_count_for_device(const std::string&, std::int64_t) const { return 0; }
void Main::_create_ports_for_device(DeviceData&, std::int64_t) {}
std::string Main::_port_kind_for_device(const std::string&) const { return {}; }
void Main::_create_level_cables(std::int64_t) {}
std::int64_t Main::_find_free_port_on_device(std::int64_t, const std::string&) { return -1; }
std::int64_t Main::_find_random_free_non_faulty_port(const std::string&) { return -1; }
std::int64_t Main::_find_random_free_port_by_kind(const std::string&) { return -1; }
void Main::_create_cable(std::int64_t, std::int64_t, const std::string&) {}
