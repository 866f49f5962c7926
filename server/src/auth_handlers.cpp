// Register, sign in, sign out.
#include "api.hpp"
#include "request_body.hpp"
#include "validation.hpp"

#include <algorithm>

namespace wendlass {
namespace {

// The first two limits hold for each field on its own and count bytes, so a letter that takes two
// bytes in UTF-8 uses up two of them.
constexpr std::size_t kMaxNameBytes = 64;
constexpr std::size_t kMaxDeviceBytes = 128;
// Registration and login share this cap: login treats a longer password as one that no account can
// have, so raising it in one place alone would lock players out.
constexpr std::size_t kMaxPasswordBytes = 1024;
constexpr std::size_t kMinPasswordCharacters = 8;

// Characters, not bytes: the game counts what the player typed.
std::size_t utf8_length(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // In UTF-8 each byte after the first of a character has the top bits 10, so those are skipped.
    // An "é" is the bytes C3 A9: C3 masks to C0 and counts, A9 masks to 80 and does not, which
    // makes one character.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Labels the client may send along; they are stored with the token and play no part in deciding
// whether a sign-in is accepted.
struct DeviceFields {
  std::string id;
  std::string name;
};

// On false the caller returns refusal as it stands, so each path that fails must have filled it.
bool read_device(const nlohmann::json& body, DeviceFields& device, ApiResponse& refusal) {
  if (!read_text(body, "device_id", Presence::optional, device.id, refusal) ||
      !read_text(body, "device_name", Presence::optional, device.name, refusal)) {
    return false;
  }
  if (device.id.size() > kMaxDeviceBytes || device.name.size() > kMaxDeviceBytes) {
    refusal = api_error(400, "The device name is too long.");
    return false;
  }
  return true;
}

} // namespace

// The shared last step of register_account() and login(). It needs user.id to be set, because the
// token row is tied to it. The secret goes out in this answer only, while the store gets its
// digest, so a lost token cannot be read back and the player has to sign in again.
ApiResponse Api::signed_in_answer(const UserRecord& user, const std::string& device_id, const std::string& device_name,
                                  int status) {
  const std::int64_t now = clock_();
  const std::string secret = new_token();
  // Issue time and expiry come from the same clock reading: with now at 1000 and a lifetime of
  // 3600 the token expires at 4600.
  const NewToken token{token_digest(secret), user.id, device_id, device_name, now, now + settings_.token_ttl_seconds};
  // The token is stored before it is handed out, so the client never receives one that the store
  // failed to take.
  if (store_.add_token(token) != StoreStatus::ok) return service_unavailable();
  return api_ok({{"token", secret},
                 {"expires_at", token.expires_at},
                 {"user",
                  {{"email", user.email},
                   {"username", user.username},
                   {"display_name", user.display_name},
                   {"birthdate", user.birthdate}}}},
                status);
}

ApiResponse Api::register_account(const ApiRequest& request) {
  ApiResponse refusal;
  const auto body = parse_object_body(request.body, refusal);
  if (!body) return refusal;
  UserRecord user;
  std::string password;
  DeviceFields device;
  // The chain stops at the first field that fails, and refusal then speaks of that field alone.
  if (!read_text(*body, "email", Presence::required, user.email, refusal) ||
      !read_text(*body, "username", Presence::required, user.username, refusal) ||
      !read_text(*body, "display_name", Presence::optional, user.display_name, refusal) ||
      !read_text(*body, "birthdate", Presence::optional, user.birthdate, refusal) ||
      !read_text(*body, "password", Presence::required, password, refusal) || !read_device(*body, device, refusal)) {
    return refusal;
  }
  // Normalising comes before the checks and the lookup, so the form that is checked is also the
  // form that is stored, and login() finds it by normalising the same way. The password is left
  // exactly as typed.
  user.email = normalise_email(user.email);
  user.username = trim(user.username);
  user.display_name = trim(user.display_name);
  user.birthdate = trim(user.birthdate);
  // This runs after trimming and before validation, so a display name of blanks becomes the
  // username instead of being refused.
  if (user.display_name.empty()) user.display_name = user.username;

  if (!is_valid_email(user.email)) return api_error(400, "Enter a valid e-mail address.");
  // The minimum counts characters and the maximum counts bytes: eight "é" are 16 bytes and pass
  // both.
  if (utf8_length(password) < kMinPasswordCharacters) return api_error(400, "Use a password of at least 8 characters.");
  if (password.size() > kMaxPasswordBytes) return api_error(400, "The password is too long.");
  if (!is_valid_name(user.username, kMaxNameBytes)) return api_error(400, "Choose a username of 1 to 64 characters.");
  if (!is_valid_name(user.display_name, kMaxNameBytes)) {
    return api_error(400, "Choose a display name of 1 to 64 characters.");
  }
  if (!is_valid_birthdate(user.birthdate, clock_())) {
    return api_error(400, "Enter the birthday as YYYY-MM-DD, or leave it empty.");
  }

  const ApiResponse taken = api_error(409, "An account with this e-mail already exists.");
  // Checked before hashing, so a taken address costs no argon2 run.
  const auto existing = store_.user_by_email(user.email);
  // A failed lookup must not pass for a free address, so it ends here and not at the insert.
  if (existing.status == StoreStatus::failed) return service_unavailable();
  if (existing.ok()) return taken;

  user.password_hash = hasher_.hash(password);
  // An empty hash means the computation failed, and no account may be created with it.
  if (user.password_hash.empty()) return service_unavailable();
  const auto created = store_.create_user(user, clock_());
  // Another registration for the same address can get in while the hash is computed; the conflict
  // reported by the insert settles that race with the same answer.
  if (created.status == StoreStatus::conflict) return taken;
  if (!created.ok()) return service_unavailable();
  user.id = created.value;
  return signed_in_answer(user, device.id, device.name, 201);
}

// The failure counts are read before any hashing, so a blocked caller costs no argon2 run.
ApiResponse Api::login(const ApiRequest& request) {
  ApiResponse refusal;
  const auto body = parse_object_body(request.body, refusal);
  if (!body) return refusal;
  std::string email;
  std::string password;
  DeviceFields device;
  if (!read_text(*body, "email", Presence::required, email, refusal) ||
      !read_text(*body, "password", Presence::required, password, refusal) || !read_device(*body, device, refusal)) {
    return refusal;
  }
  email = normalise_email(email);
  if (email.empty() || password.empty()) return api_error(400, "Enter e-mail and password.");

  const std::int64_t now = clock_();
  const std::int64_t window = settings_.login_window_seconds;
  // The prefixes keep the two kinds of counter apart, since both go through the same store calls.
  const std::string email_bucket = "email:" + email;
  const std::string address_bucket = "address:" + request.client_address;
  const auto email_failures = store_.recent_failures(email_bucket, now, window);
  const auto address_failures = store_.recent_failures(address_bucket, now, window);
  if (!email_failures.ok() || !address_failures.ok()) return service_unavailable();
  // Either limit is enough to refuse. With a limit of 5 per e-mail, five recorded failures still
  // allow no sixth try, not even with the right password.
  if (email_failures.value >= settings_.login_max_failures_per_email ||
      address_failures.value >= settings_.login_max_failures_per_address) {
    ApiResponse limited = api_error(429, "Too many failed sign-ins. Please wait a few minutes and try again.");
    // The header names the whole window, not what is left of it.
    limited.headers.emplace_back("Retry-After", std::to_string(window));
    return limited;
  }

  // An unknown address runs the same hash check as a wrong password, and
  // both get the same words, so neither the answer nor its time tells them apart.
  const auto found = store_.user_by_email(email);
  if (found.status == StoreStatus::failed) return service_unavailable();
  bool accepted = false;
  // No account has a longer password than registration allows.
  const bool plausible = password.size() <= kMaxPasswordBytes;
  // Just one of the two branches runs. A known e-mail with an overlong password also takes the
  // dummy branch, where the input is cut to the cap.
  if (found.ok() && plausible) accepted = hasher_.verify(found.value.password_hash, password);
  else hasher_.verify_dummy(std::string_view(password).substr(0, kMaxPasswordBytes));

  if (!accepted) {
    // Failures count for unknown e-mails too, so the limit sets in alike whether or not the
    // account exists.
    store_.record_failure(email_bucket, now, window);
    store_.record_failure(address_bucket, now, window);
    // 403, not 401: the game takes a 401 as "your token died" and would
    // replace this text with its sign-out notice.
    return api_error(403, "Wrong e-mail or password.");
  }
  // Only the e-mail counter is cleared. If the address counter went too, one good sign-in would
  // wipe out the failures made from there against other accounts.
  store_.clear_failures(email_bucket);
  return signed_in_answer(found.value, device.id, device.name, 200);
}

ApiResponse Api::logout(const ApiRequest& request) {
  const Caller caller = identify(request);
  if (caller.kind == Caller::Kind::refused) return caller.refusal;
  if (caller.kind == Caller::Kind::anonymous) return api_error(401, "Please sign in first.");
  // The digest of the presented token is what gets revoked, not everything that belongs to the
  // user.
  if (store_.revoke_token(caller.token_digest, clock_()) != StoreStatus::ok) return service_unavailable();
  return api_ok();
}

} // namespace wendlass
