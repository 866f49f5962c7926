// The packs the service offers: read once at start from a pack folder that
// holds catalog.json and, per pack, either a folder of pictures or a ready
// "<slug>.zip". A pack with neither is left out of every listing until the
// server is restarted with its pictures in place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wendlass {

struct PackInfo {
  std::string slug;
  std::string title;
  std::string app;
  int min_age = 0;
  bool free = false;
  std::filesystem::path ready_zip;   // set when the pack ships as an archive
  std::filesystem::path folder;      // set when the archive is built from pictures
  std::vector<std::string> entries;  // pictures of the folder, relative, "/"-separated
  bool available() const { return !ready_zip.empty() || !entries.empty(); }
};

struct PackArchive {
  std::filesystem::path path;
  std::uintmax_t size = 0;
};

class PackLibrary {
public:
  // `cache_dir` receives the archives built from folders.
  PackLibrary(std::filesystem::path packs_dir, std::filesystem::path cache_dir);

  // Reads the catalog; empty on success, else why the folder cannot be used.
  // Entries that are broken are skipped and described in warnings().
  std::string load();
  const std::vector<std::string>& warnings() const { return warnings_; }

  bool knows_app(const std::string& app) const { return apps_.count(app) != 0; }

  // Available packs of an app, in catalog order.
  std::vector<const PackInfo*> packs_for_app(const std::string& app) const;

  // Any catalog pack with this slug, available or not.
  const PackInfo* find(const std::string& slug) const;

  // The archive to send for an available pack, built on first use and kept.
  // Empty when it cannot be made.
  std::optional<PackArchive> archive(const PackInfo& pack);

private:
  std::optional<PackArchive> build_archive(const PackInfo& pack);

  std::filesystem::path packs_dir_;
  std::filesystem::path cache_dir_;
  std::vector<PackInfo> packs_;
  std::set<std::string> apps_;
  std::vector<std::string> warnings_;

  struct Built {
    std::mutex mutex;
    std::optional<PackArchive> archive;
    bool tried = false;
  };
  std::map<std::string, std::unique_ptr<Built>> built_;
};

// Image files the game shows (png, jpg, jpeg, webp, bmp, svg, any case).
bool is_picture_name(const std::string& name);

} // namespace wendlass
