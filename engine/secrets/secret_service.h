#pragma once
// Facts about the Secret Service that need no call to it.
namespace engine::secrets {

bool secret_service_compiled_in();
// A session bus is configured, so a call has a chance of being answered; with
// none, GLib would try to launch a bus of its own (and a keyring prompt).
bool session_bus_configured();

}  // namespace engine::secrets
