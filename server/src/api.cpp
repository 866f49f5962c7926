/*
 * Matches a request to its handler by path and method, and holds helpers that work out who is
 * calling and what a pack looks like to that caller. identify() tells apart a request without
 * credentials, one whose credentials are refused and one signed in; for a refusal it also fills in
 * the response. age_allows() and pack_entry() then judge a pack by such a Caller.
 */
#include "api.hpp"

#include "validation.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace wendlass {
namespace {

struct Route {
  const char* path;
  const char* method;
  ApiResponse (Api::*handler)(const ApiRequest&);
};

} // namespace

ApiResponse service_unavailable() {
  ApiResponse response = api_error(503, "The service is busy. Please try again in a moment.");
  response.headers.emplace_back("Retry-After", "5");
  return response;
}

Api::Api(const Settings& settings, Store& store, PackLibrary& packs, PasswordHasher& hasher, Clock clock)
    : settings_(settings), store_(store), packs_(packs), hasher_(hasher), clock_(std::move(clock)) {}

ApiResponse Api::handle(const ApiRequest& request) {
  static const std::array<Route, 9> kRoutes = {{
      {"/health", "GET", &Api::health},
      {"/auth/login", "POST", &Api::login},
      {"/auth/register", "POST", &Api::register_account},
      {"/auth/logout", "POST", &Api::logout},
      {"/me/library", "GET", &Api::library},
      {"/packs", "GET", &Api::catalog},
      {"/download/pack", "GET", &Api::download_pack},
      {"/save", "GET", &Api::load_save},
      {"/save", "POST", &Api::store_save},
  }};
  std::string allowed;
  for (const Route& route : kRoutes) {
    if (request.route != route.path) continue;
    if (request.method == route.method) return (this->*route.handler)(request);
    // Collects the methods of the rows that share this path, so a DELETE on /save gets "Allow:
    // GET, POST". If the list is still empty after the loop, no row had the path.
    allowed += allowed.empty() ? route.method : std::string(", ") + route.method;
  }
  // The game changes how it addresses the service for good on a 404 or 405,
  // so these two answer only what truly is no route.
  if (allowed.empty()) return api_error(404, "Not found.");
  ApiResponse response = api_error(405, "Method not allowed.");
  response.headers.emplace_back("Allow", allowed);
  return response;
}

Api::Caller Api::identify(const ApiRequest& request) {
  Caller caller;
  const std::string& header = request.authorization;
  if (header.empty()) return caller;
  // Refused is the starting point, so the early returns below need no setup of their own; the kind
  // changes only once a user is found.
  caller.kind = Caller::Kind::refused;
  caller.refusal = api_error(401, "Please sign in again.");
  constexpr std::string_view kScheme = "bearer ";
  // The size test must come first: it keeps std::equal from reading past a short header, and it
  // turns away a scheme with no token after it. Only the header's side is lowercased, so kScheme
  // has to stay lowercase.
  if (header.size() <= kScheme.size() ||
      !std::equal(kScheme.begin(), kScheme.end(), header.begin(),
                  [](char a, char b) { return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b))); })) {
    return caller;
  }
  const std::string token = header.substr(kScheme.size());
  if (!looks_like_token(token)) return caller;
  caller.token_digest = token_digest(token);
  auto found = store_.user_by_token(caller.token_digest, clock_());
  // A store failure says nothing about the token, so the answer becomes a 503 instead of a request
  // to sign in again.
  if (found.status == StoreStatus::failed) {
    caller.refusal = service_unavailable();
    return caller;
  }
  if (!found.ok()) return caller;
  caller.kind = Caller::Kind::signed_in;
  caller.user = std::move(found.value);
  return caller;
}

ApiResponse Api::health(const ApiRequest&) {
  if (!store_.ping()) return service_unavailable();
  return api_ok({{"service", "wendlass"}, {"api", 1}, {"time", clock_()}});
}

bool Api::age_allows(const PackInfo& pack, const Caller& caller) const {
  if (pack.min_age <= 0) return true;
  if (caller.kind != Caller::Kind::signed_in) return false;
  const auto age = age_in_years(caller.user.birthdate, clock_());
  // An age that cannot be worked out counts as not allowed; with min_age 12, an age of exactly 12
  // passes.
  return age && *age >= pack.min_age;
}

nlohmann::json Api::pack_entry(const PackInfo& pack, const Caller& caller) const {
  return {{"slug", pack.slug},
          {"title", pack.title},
          {"app", pack.app},
          {"free", pack.free},
          {"min_age", pack.min_age},
          {"age_allowed", age_allows(pack, caller)}};
}

} // namespace wendlass
