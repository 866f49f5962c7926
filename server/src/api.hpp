// The service's routes: one handler per route of the API, reached through
// handle(), which also answers 404 for paths that are no route and 405 for
// methods a route does not take.
#pragma once

#include "api_types.hpp"
#include "credentials.hpp"
#include "pack_library.hpp"
#include "settings.hpp"
#include "store.hpp"

#include <cstdint>
#include <functional>
#include <optional>

namespace wendlass {

using Clock = std::function<std::int64_t()>;

class Api {
public:
  Api(const Settings& settings, Store& store, PackLibrary& packs, PasswordHasher& hasher, Clock clock);

  ApiResponse handle(const ApiRequest& request);

private:
  // The account behind the request's bearer token.
  struct Caller {
    enum class Kind { anonymous, signed_in, refused } kind = Kind::anonymous;
    UserRecord user;
    std::string token_digest;
    ApiResponse refusal;  // set when kind is refused
  };
  Caller identify(const ApiRequest& request);

  ApiResponse health(const ApiRequest& request);
  ApiResponse login(const ApiRequest& request);
  ApiResponse register_account(const ApiRequest& request);
  ApiResponse logout(const ApiRequest& request);
  ApiResponse library(const ApiRequest& request);
  ApiResponse catalog(const ApiRequest& request);
  ApiResponse download_pack(const ApiRequest& request);
  ApiResponse load_save(const ApiRequest& request);
  ApiResponse store_save(const ApiRequest& request);

  // Token and user object of a fresh sign-in.
  ApiResponse signed_in_answer(const UserRecord& user, const std::string& device_id, const std::string& device_name,
                               int status);
  bool age_allows(const PackInfo& pack, const Caller& caller) const;
  nlohmann::json pack_entry(const PackInfo& pack, const Caller& caller) const;

  const Settings& settings_;
  Store& store_;
  PackLibrary& packs_;
  PasswordHasher& hasher_;
  Clock clock_;
};

// The store could not answer: the database is down or overloaded.
ApiResponse service_unavailable();

} // namespace wendlass
