#pragma once
// Lets headers hold a std::shared_ptr<engine::HttpClient> without the full type.
namespace engine {
class HttpClient;
}
