/*
 * Wraps libsodium for password hashes and account tokens. Each hash or check made through
 * PasswordHasher first takes a slot from FairSlots, which limits how many run at once and lets
 * them in by arrival. Tokens need no slot, as they are only random bytes and a fast SHA-256.
 */
#include "credentials.hpp"

#include <sodium.h>

#include <algorithm>
#include <array>

namespace wendlass {
namespace {

std::string to_hex(const unsigned char* bytes, std::size_t size) {
  // sodium_bin2hex also writes a closing NUL: 32 bytes need 65 characters here, and pop_back()
  // leaves 64.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

// Holds one hashing slot for the lifetime of a computation.
class SlotLease {
public:
  explicit SlotLease(FairSlots& slots) : slots_(slots) { slots_.acquire(); }
  ~SlotLease() { slots_.release(); }
  SlotLease(const SlotLease&) = delete;
  SlotLease& operator=(const SlotLease&) = delete;

private:
  FairSlots& slots_;
};

std::string hash_unbounded(std::string_view password) {
  std::array<char, crypto_pwhash_STRBYTES> out{};
  if (crypto_pwhash_str(out.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    return {};
  }
  return std::string(out.data());
}

} // namespace

bool init_credentials() { return sodium_init() >= 0; }

void FairSlots::acquire() {
  std::unique_lock lock(mutex_);
  // With two slots, tickets 0 and 1 pass at once and ticket 2 waits until a release raises
  // admitted_ to 3.
  const std::uint64_t ticket = next_ticket_++;
  changed_.wait(lock, [&] { return ticket < admitted_; });
}

void FairSlots::release() {
  {
    std::lock_guard lock(mutex_);
    ++admitted_;
  }
  // Just one ticket becomes due, but notify_one could wake a different waiter, which would go back
  // to sleep while the due one slept on.
  changed_.notify_all();
}

PasswordHasher::PasswordHasher(unsigned max_parallel)
    : slots_(std::clamp(max_parallel, 1u, 1024u)),
      dummy_hash_((init_credentials(), hash_unbounded("wendlass timing equaliser"))) {}

std::string PasswordHasher::hash(std::string_view password) {
  SlotLease lease(slots_);
  return hash_unbounded(password);
}

bool PasswordHasher::verify(std::string_view stored_hash, std::string_view password) {
  // crypto_pwhash_str_verify wants a NUL-terminated hash.
  const std::string hash_text(stored_hash);
  SlotLease lease(slots_);
  return crypto_pwhash_str_verify(hash_text.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::verify_dummy(std::string_view password) { (void)verify(dummy_hash_, password); }

std::string new_token() {
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  return to_hex(bytes.data(), bytes.size());
}

std::string token_digest(std::string_view token) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(token.data()), token.size());
  return to_hex(digest.data(), digest.size());
}

bool looks_like_token(std::string_view token) {
  return token.size() == 64 &&
         std::all_of(token.begin(), token.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace wendlass
