/*
 * Turns resource and user paths into real ones, then reads, writes, lists and removes files
 * through them. The two base folders are looked up on first use and kept until a setter replaces
 * them. Failures come back as false or an empty optional, with no exception for ordinary file
 * errors. Atomic writes go through one helper that fills a temporary file and renames it over the
 * target.
 */
#include "engine/files/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace engine::files {

namespace fs = std::filesystem;

namespace {
std::string& user_dir_slot() {
  static std::string dir;
  return dir;
}
std::string& resource_dir_slot() {
  static std::string dir;
  return dir;
}
// Byte limit for simulated full-disk errors; a negative value means no limit.
long long& write_fault_slot() {
  static long long bytes = -1;
  return bytes;
}

std::string exe_dir() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.parent_path().string();
}

// Loops because write() may take fewer bytes than asked. The simulated limit counts per call: with
// a limit of 10 and 25 bytes of data, 10 bytes are written and the next pass fails with ENOSPC.
bool write_all(int fd, const char* data, std::size_t size) {
  long long limit = write_fault_slot();
  std::size_t written = 0;
  while (written < size) {
    std::size_t chunk = size - written;
    if (limit >= 0) {
      if (static_cast<long long>(written) >= limit) {
        errno = ENOSPC;
        return false;
      }
      chunk = std::min<std::size_t>(chunk, static_cast<std::size_t>(limit) - written);
    }
    ssize_t n = ::write(fd, data + written, chunk);
    if (n < 0) {
      // A signal interrupted the call before anything was written, so the same chunk is tried
      // again.
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}
}  // namespace

std::string user_dir() {
  std::string& dir = user_dir_slot();
  if (dir.empty()) {
    if (char* pref = SDL_GetPrefPath("", "spindrel")) {
      dir = pref;
      SDL_free(pref);
      while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    } else {
      const char* home = std::getenv("HOME");
      dir = std::string(home ? home : "/tmp") + "/.local/share/spindrel";
    }
    make_dirs(dir);
  }
  return dir;
}

void set_user_dir(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  user_dir_slot() = std::move(dir);
  make_dirs(user_dir_slot());
}

// The environment variable wins, then a resources folder beside the executable, then the build's
// own path or a relative one. The choice is cached, so later changes to the variable have no
// effect.
std::string resource_dir() {
  std::string& dir = resource_dir_slot();
  if (dir.empty()) {
    if (const char* env = std::getenv("SPINDREL_RESOURCE_DIR"); env && *env) {
      dir = env;
    } else if (std::string beside = exe_dir() + "/resources"; is_dir(beside)) {
      dir = beside;
    } else {
#ifdef SPINDREL_BUILD_RESOURCE_DIR
      dir = SPINDREL_BUILD_RESOURCE_DIR;
#else
      dir = "resources";
#endif
    }
  }
  return dir;
}

void set_resource_dir(std::string dir) { resource_dir_slot() = std::move(dir); }

std::string resolve(std::string_view path) {
  if (path.starts_with(kResPrefix)) return resource_dir() + "/" + std::string(path.substr(kResPrefix.size()));
  if (path.starts_with(kUserPrefix)) return user_dir() + "/" + std::string(path.substr(kUserPrefix.size()));
  return std::string(path);
}

// An empty file gives an empty vector; nullopt means it could not be opened or read.
std::optional<std::vector<std::uint8_t>> read_bytes(std::string_view path) {
  std::string real = resolve(path);
  std::FILE* f = std::fopen(real.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<std::uint8_t> out;
  std::uint8_t buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  // fread() returns 0 both at the end and on an error; only ferror() tells them apart.
  bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) return std::nullopt;
  return out;
}

std::optional<std::string> read_text(std::string_view path) {
  auto bytes = read_bytes(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

namespace {
// `forced_mode` < 0 keeps the old file's permission bits.
bool write_atomic_with_mode(std::string_view path, std::string_view data, int forced_mode) {
  fs::path target = resolve(path);
  fs::path folder = target.parent_path();
  // A bare name such as "a.txt" has no parent, and the directory open below needs a real path.
  if (folder.empty()) folder = ".";
  std::error_code ec;
  fs::create_directories(folder, ec);
  static std::mt19937 rng{std::random_device{}()};
  // The temporary file sits in the target's own folder because rename() cannot cross filesystems.
  fs::path temp = folder / ("." + target.filename().string() + ".tmp" + std::to_string(rng()));
  // Owner-only until fchmod() sets the final mode, which happens before any data is written and is
  // not cut down by the umask.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // Keep the old file's permission bits, or the usual ones for a new file.
  struct stat st {};
  mode_t mode = forced_mode >= 0 ? static_cast<mode_t>(forced_mode)
                : ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  // The data is flushed before the rename, so a crash cannot leave the target's name on contents
  // that never reached the disk.
  bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, data.data(), data.size()) && ::fsync(fd) == 0;
  // close() stands on the left so that it runs even after a failed write.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Flushes the folder so the rename itself survives a crash. A failure here is not reported,
  // since the new file is already in place.
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace

bool write_atomic(std::string_view path, std::string_view data) { return write_atomic_with_mode(path, data, -1); }

bool write_atomic_owner_only(std::string_view path, std::string_view data) {
  return write_atomic_with_mode(path, data, 0600);
}

// Overwrites in place without a flush to disk, so an interrupted write can leave a partial file.
// The folder must already exist.
bool write_whole(std::string_view path, std::string_view data) {
  std::string real = resolve(path);
  std::FILE* f = std::fopen(real.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // Buffered data may only be written at fclose(), so its result counts too.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

bool write_atomic(std::string_view path, const std::vector<std::uint8_t>& data) {
  return write_atomic(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

// nullopt means the folder could not be opened; an empty folder gives an empty list. Entries come
// in no particular order.
std::optional<std::vector<DirEntry>> list_dir(std::string_view path) {
  std::error_code ec;
  fs::directory_iterator it(resolve(path), ec);
  if (ec) return std::nullopt;
  std::vector<DirEntry> out;
  for (const auto& entry : it) {
    std::error_code e2;
    out.push_back({entry.path().filename().string(), entry.is_directory(e2)});
  }
  return out;
}

bool make_dirs(std::string_view path) {
  std::error_code ec;
  fs::path p = resolve(path);
  fs::create_directories(p, ec);
  // Asks whether the folder exists now, because create_directories() also returns false when it
  // was already there.
  return fs::is_directory(p, ec);
}

bool exists(std::string_view path) {
  std::error_code ec;
  return fs::exists(resolve(path), ec);
}

bool is_dir(std::string_view path) {
  std::error_code ec;
  return fs::is_directory(resolve(path), ec);
}

// False when there was nothing to remove, whereas remove_tree() counts a missing path as success.
bool remove_file(std::string_view path) {
  std::error_code ec;
  return fs::remove(resolve(path), ec);
}

bool remove_tree(std::string_view path) {
  std::error_code ec;
  fs::remove_all(resolve(path), ec);
  return !ec;
}

namespace testing {
// Reaches only the atomic writes, which go through write_all(); write_whole() is unaffected.
void fail_writes_after(long long bytes) { write_fault_slot() = bytes; }
}  // namespace testing

}  // namespace engine::files
