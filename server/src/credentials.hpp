// Password hashing (argon2id) and account tokens. Tokens are 32 random bytes
// handed to the client once; the database keeps only their SHA-256.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace wendlass {

// Must be called once before any other function here; false when libsodium cannot start.
bool init_credentials();

// At most N holders at once, admitted first come first served, so a burst of
// sign-ins waits in arrival order instead of some waiting far longer than others.
class FairSlots {
public:
  explicit FairSlots(unsigned count) : admitted_(count) {}
  void acquire();
  void release();

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t next_ticket_ = 0;
  std::uint64_t admitted_;
};

class PasswordHasher {
public:
  // max_parallel bounds how many 64 MiB argon2id computations run at once.
  explicit PasswordHasher(unsigned max_parallel);

  // Empty on failure (out of memory).
  std::string hash(std::string_view password);

  bool verify(std::string_view stored_hash, std::string_view password);

  // Spends the cost of one verification, so an unknown e-mail answers in the
  // same time as a wrong password.
  void verify_dummy(std::string_view password);

private:
  FairSlots slots_;
  std::string dummy_hash_;
};

// 64 lower-case hex digits from 32 random bytes.
std::string new_token();

// Hex SHA-256 of a token, the form under which it is stored and looked up.
std::string token_digest(std::string_view token);

// A client-presented token has exactly the shape new_token() makes.
bool looks_like_token(std::string_view token);

} // namespace wendlass
