#pragma once
// curl's CA file option replaces the system's trust instead of adding to it,
// so an extra CA is trusted by handing curl both files joined in one blob.
#include <optional>
#include <string>

namespace engine::net {

// The system bundle (curl's default when `system_bundle` is empty; skipped if
// unreadable) followed by the extra file. Empty when the extra file cannot be
// read, so that a misconfigured trust setting fails loudly instead of silently.
std::optional<std::string> ca_bundle_with_extra(const std::string& system_bundle, const std::string& extra_file);

}  // namespace engine::net
