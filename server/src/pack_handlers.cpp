// The account's library, the app's catalog and pack downloads.
#include "api.hpp"
#include "validation.hpp"

#include <algorithm>

namespace wendlass {

// A refused or anonymous caller is answered before the app parameter is looked at. The slug check
// also runs on the configured default that stands in for an empty parameter.
ApiResponse Api::library(const ApiRequest& request) {
  const Caller caller = identify(request);
  if (caller.kind == Caller::Kind::refused) return caller.refusal;
  if (caller.kind == Caller::Kind::anonymous) return api_error(401, "Please sign in first.");
  const std::string app = request.param("app").empty() ? settings_.default_app : request.param("app");
  if (!is_valid_slug(app)) return api_error(400, "Unknown app.");

  const auto owned = store_.owned_packs(caller.user.id, app);
  // A failed lookup is answered as an outage, because an empty library would look the same as
  // owning nothing.
  if (!owned.ok()) return service_unavailable();
  // Free packs belong to every account, so a starter pack added later reaches old accounts too.
  nlohmann::json entries = nlohmann::json::array();
  for (const PackInfo* pack : packs_.packs_for_app(app)) {
    const bool owns = pack->free || std::find(owned.value.begin(), owned.value.end(), pack->slug) != owned.value.end();
    if (owns) entries.push_back(pack_entry(*pack, caller));
  }
  return api_ok({{"app", app}, {"owned_packs", std::move(entries)}});
}

// Anonymous callers are served here too, with the same packs and each "owned" set to false. There
// is no default app as in library(), so leaving it out is a 400.
ApiResponse Api::catalog(const ApiRequest& request) {
  const std::string app = request.param("app");
  if (app.empty()) return api_error(400, "Missing app.");
  if (!is_valid_slug(app)) return api_error(400, "Unknown app.");
  const Caller caller = identify(request);
  if (caller.kind == Caller::Kind::refused) return caller.refusal;

  // Stays empty for an anonymous caller, since there is no account id to ask the store about.
  std::vector<std::string> owned;
  if (caller.kind == Caller::Kind::signed_in) {
    auto fetched = store_.owned_packs(caller.user.id, app);
    if (!fetched.ok()) return service_unavailable();
    owned = std::move(fetched.value);
  }
  nlohmann::json entries = nlohmann::json::array();
  for (const PackInfo* pack : packs_.packs_for_app(app)) {
    nlohmann::json entry = pack_entry(*pack, caller);
    // The signed-in test comes first, so even a free pack is shown to an anonymous caller as not
    // owned.
    entry["owned"] = caller.kind == Caller::Kind::signed_in &&
                     (pack->free || std::find(owned.begin(), owned.end(), pack->slug) != owned.end());
    entries.push_back(std::move(entry));
  }
  return api_ok({{"app", app}, {"packs", std::move(entries)}});
}

ApiResponse Api::download_pack(const ApiRequest& request) {
  const std::string slug = request.param("slug");
  // The slug is checked before anything else sees it; only catalog packs
  // reach the file system, and only through paths the catalog made.
  const PackInfo* pack = is_valid_slug(slug) ? packs_.find(slug) : nullptr;
  if (!pack) return api_error(400, "Unknown pack.");
  if (!pack->available()) return api_error(403, "This pack is not available yet.");
  const Caller caller = identify(request);
  if (caller.kind == Caller::Kind::refused) return caller.refusal;
  if (!pack->free) {
    if (caller.kind == Caller::Kind::anonymous) return api_error(401, "Please sign in to download this pack.");
    // The request names only the slug, so ownership is looked up under the app the catalog gives
    // the pack.
    const auto owned = store_.owned_packs(caller.user.id, pack->app);
    if (!owned.ok()) return service_unavailable();
    if (std::find(owned.value.begin(), owned.value.end(), pack->slug) == owned.value.end()) {
      return api_error(403, "This pack is not in your library.");
    }
  }
  // Applies to free and owned packs alike, and comes before archive() so that a refused caller
  // cannot start a build.
  if (!age_allows(*pack, caller)) return api_error(403, "This pack is not available for your age.");
  const auto archive = packs_.archive(*pack);
  if (!archive) return api_error(503, "This pack cannot be prepared right now.");
  // The answer carries the path and size of the archive; its content is not read here.
  ApiResponse response;
  response.archive = archive;
  response.archive_name = pack->slug + ".zip";
  return response;
}

} // namespace wendlass
