#pragma once
// The file system, as the game sees it: the per-user data folder ("user://"),
// the packaged resources ("res://"), whole-file reads and crash-safe writes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

// "res://…" names a packaged file, "user://…" a file in the per-user data
// folder. Every "res://" path sorts before every "user://" path.
inline constexpr std::string_view kResPrefix = "res://";
inline constexpr std::string_view kUserPrefix = "user://";

// The per-user data folder: SDL's preference path for the game (honouring
// XDG_DATA_HOME), unless set explicitly (tests, the automation driver).
std::string user_dir();
void set_user_dir(std::string dir);
// The packaged resources: SPINDREL_RESOURCE_DIR, else "resources" beside the
// executable, else the build's resource folder.
std::string resource_dir();
void set_resource_dir(std::string dir);

// A real file-system path for a "res://", "user://" or plain path.
std::string resolve(std::string_view path);

std::optional<std::string> read_text(std::string_view path);
std::optional<std::vector<std::uint8_t>> read_bytes(std::string_view path);

// Writes to a temporary file in the same folder, flushes it to disk, renames
// it over the target and flushes the folder: a crash at any instant leaves
// the old file or the new one, whole. Returns false (target untouched) on failure.
bool write_atomic(std::string_view path, std::string_view data);
bool write_atomic(std::string_view path, const std::vector<std::uint8_t>& data);
// Writes the file in place, replacing its content, without the flushes of
// write_atomic: for bulk output that can be made again (unpacked archives).
bool write_whole(std::string_view path, std::string_view data);
// The same, and the file is readable and writable by its owner alone (0600),
// whatever it was before: for files that hold secrets.
bool write_atomic_owner_only(std::string_view path, std::string_view data);

struct DirEntry {
  std::string name;
  bool is_dir = false;
};
// Entries of a folder, without "." and ".."; nullopt when it cannot be opened.
std::optional<std::vector<DirEntry>> list_dir(std::string_view path);

bool make_dirs(std::string_view path);
bool exists(std::string_view path);
bool is_dir(std::string_view path);
bool remove_file(std::string_view path);
bool remove_tree(std::string_view path);

namespace testing {
// Makes every later write_atomic fail after `bytes` bytes (negative: never).
void fail_writes_after(long long bytes);
}  // namespace testing

}  // namespace engine::files
