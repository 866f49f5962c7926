#pragma once
// Read-only access to a zip archive. Entry names come through exactly as the
// archive spells them ("../x", "/x"): deciding where an entry may be written
// is the caller's job. Sizes from the archive's headers are only hints; read()
// enforces its own limit on what it actually unpacks. Nothing here throws.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct zip;  // libzip's archive handle

namespace engine {

class ZipReader {
 public:
  struct Entry {
    std::string name;
    std::uint64_t size = 0;  // unpacked size as the archive states it
    bool is_directory = false;
    bool is_symlink = false;  // a Unix symbolic link: its data is the link target
  };

  // Null when the file is missing or not a zip archive.
  static std::unique_ptr<ZipReader> open(const std::string& path);
  // Same, for an archive held in memory; the reader keeps the bytes.
  static std::unique_ptr<ZipReader> open_memory(std::vector<std::uint8_t> bytes);

  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  std::size_t entry_count() const;
  // A default Entry (empty name) for an index out of range.
  Entry entry(std::size_t index) const;
  // The entry's unpacked bytes; nullopt when it would exceed max_bytes
  // (whatever its header claims), is damaged, or the index is out of range.
  std::optional<std::vector<std::uint8_t>> read(std::size_t index, std::uint64_t max_bytes) const;

 private:
  ZipReader() = default;
  ::zip* archive_ = nullptr;
  std::vector<std::uint8_t> memory_;  // backs archive_ when opened from memory
};

}  // namespace engine
