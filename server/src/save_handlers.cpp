// The cloud save: the newest stored copy per account and app, with history.
#include "api.hpp"
#include "request_body.hpp"
#include "validation.hpp"

namespace wendlass {

ApiResponse Api::load_save(const ApiRequest& request) {
  const Caller caller = identify(request);
  if (caller.kind == Caller::Kind::refused) return caller.refusal;
  if (caller.kind == Caller::Kind::anonymous) return api_error(401, "Please sign in first.");
  const std::string app = request.param("app_slug");
  if (app.empty()) return api_error(400, "Missing app_slug.");
  // A slug can be well formed and still belong to no app of the catalog, so both are checked.
  if (!is_valid_slug(app) || !packs_.knows_app(app)) return api_error(400, "Unknown app.");

  const auto latest = store_.latest_save(caller.user.id, app);
  // Having no save yet is a normal answer with a null save and no id or time. It is tested before
  // ok() so that it is not reported as an outage.
  if (latest.status == StoreStatus::not_found) return api_ok({{"app_slug", app}, {"save", nullptr}});
  if (!latest.ok()) return service_unavailable();
  nlohmann::json save = nlohmann::json::parse(latest.value.data, nullptr, false);
  // Stored text that does not parse to an object is sent as null, but still with its id and time.
  if (!save.is_object()) save = nullptr;
  return api_ok({{"app_slug", app},
                 {"save", std::move(save)},
                 {"save_id", latest.value.id},
                 {"saved_at", latest.value.created_at}});
}

ApiResponse Api::store_save(const ApiRequest& request) {
  const Caller caller = identify(request);
  if (caller.kind == Caller::Kind::refused) return caller.refusal;
  if (caller.kind == Caller::Kind::anonymous) return api_error(401, "Please sign in first.");
  ApiResponse refusal;
  const auto body = parse_object_body(request.body, refusal);
  if (!body) return refusal;
  std::string app;
  if (!read_text(*body, "app_slug", Presence::required, app, refusal)) return refusal;
  if (!is_valid_slug(app) || !packs_.knows_app(app)) return api_error(400, "Unknown app.");
  const auto save = body->find("save");
  if (save == body->end()) return api_error(400, "Missing \"save\".");
  if (!save->is_object()) return api_error(400, "\"save\" must be an object.");
  // Invalid UTF-8 is replaced instead of making dump() throw. The size limit applies to this
  // compact text, so whitespace between members in the request does not count towards it.
  const std::string data = save->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (data.size() > settings_.max_save_bytes) return api_error(413, "The save is too large.");

  // Read once, so the stored time and the answered time are the same.
  const std::int64_t now = clock_();
  const auto stored = store_.add_save(caller.user.id, app, data, now, settings_.saves_kept);
  if (!stored.ok()) return service_unavailable();
  return api_ok({{"app_slug", app}, {"save_id", stored.value}, {"saved_at", now}});
}

} // namespace wendlass
