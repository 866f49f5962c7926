#include "engine/zip/zip_reader.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>

namespace engine {
namespace {

constexpr std::uint32_t kUnixModeShift = 16;  // Unix mode sits in the upper half of the external attributes

std::optional<std::uint32_t> unix_mode(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return std::nullopt;
  if (opsys != ZIP_OPSYS_UNIX) return std::nullopt;
  return attributes >> kUnixModeShift;
}

}  // namespace

std::unique_ptr<ZipReader> ZipReader::open(const std::string& path) {
  try {
    // libzip takes a zero-length file for a new, empty archive; it is not one.
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) == 0 || ec) return nullptr;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) return nullptr;
    std::unique_ptr<ZipReader> reader(new ZipReader());
    reader->archive_ = archive;
    return reader;
  } catch (...) {
    return nullptr;
  }
}

std::unique_ptr<ZipReader> ZipReader::open_memory(std::vector<std::uint8_t> bytes) {
  try {
    if (bytes.empty()) return nullptr;  // as for an empty file
    std::unique_ptr<ZipReader> reader(new ZipReader());
    reader->memory_ = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    // freep = 0: libzip reads our buffer in place; the reader owns it.
    zip_source_t* source = zip_source_buffer_create(reader->memory_.data(), reader->memory_.size(), 0, &error);
    if (source != nullptr) {
      reader->archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
      if (reader->archive_ == nullptr) zip_source_free(source);
    }
    zip_error_fini(&error);
    if (reader->archive_ == nullptr) return nullptr;
    return reader;
  } catch (...) {
    return nullptr;
  }
}

ZipReader::~ZipReader() {
  if (archive_ != nullptr) zip_discard(archive_);
}

std::size_t ZipReader::entry_count() const {
  zip_int64_t count = zip_get_num_entries(archive_, 0);
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

ZipReader::Entry ZipReader::entry(std::size_t index) const {
  Entry out;
  if (index >= entry_count()) return out;
  try {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, index, 0, &stat) != 0) return out;
    if ((stat.valid & ZIP_STAT_NAME) != 0 && stat.name != nullptr) out.name = stat.name;
    if ((stat.valid & ZIP_STAT_SIZE) != 0) out.size = stat.size;
    std::optional<std::uint32_t> mode = unix_mode(archive_, index);
    out.is_symlink = mode && (*mode & S_IFMT) == S_IFLNK;
    out.is_directory = (!out.name.empty() && out.name.back() == '/') || (mode && (*mode & S_IFMT) == S_IFDIR);
  } catch (...) {
    return Entry{};
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> ZipReader::read(std::size_t index, std::uint64_t max_bytes) const {
  if (index >= entry_count()) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, index, 0, &stat) != 0) return std::nullopt;
  const bool size_known = (stat.valid & ZIP_STAT_SIZE) != 0;
  if (size_known && stat.size > max_bytes) return std::nullopt;  // honest bombs stop here

  zip_file_t* file = zip_fopen_index(archive_, index, 0);
  if (file == nullptr) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> out;
  try {
    std::vector<std::uint8_t> data;
    if (size_known) data.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(stat.size, max_bytes)));
    std::uint8_t buffer[64 * 1024];
    bool failed = false;
    for (;;) {
      // Never asks for more than one byte past the limit, so a header that
      // understates the size cannot make us unpack more than that.
      const std::uint64_t left = max_bytes - data.size();
      const auto want = static_cast<zip_uint64_t>(left >= sizeof buffer ? sizeof buffer : left + 1);
      zip_int64_t got = zip_fread(file, buffer, want);
      if (got < 0) {
        failed = true;  // damaged data, or a CRC that does not match
        break;
      }
      if (got == 0) break;
      if (static_cast<std::uint64_t>(got) > max_bytes - data.size()) {
        failed = true;
        break;
      }
      data.insert(data.end(), buffer, buffer + got);
    }
    if (!failed) out = std::move(data);
  } catch (...) {
    out.reset();
  }
  zip_fclose(file);
  return out;
}

}  // namespace engine
