// Throw-away folders, the test certificate and the test pack folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wendlass_test {

// A fresh folder under the system temp folder, removed with the object.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

struct TestCertificate {
  std::string cert_file;
  std::string key_file;
};

// A self-signed certificate for localhost and 127.0.0.1, made once per test
// process with the openssl tool.
const TestCertificate& test_certificate();

void write_file(const std::filesystem::path& path, const std::string& bytes);
std::string read_file(const std::filesystem::path& path);

// Entry names and contents of a zip archive given as bytes; empty names when it does not open.
struct ZipContents {
  bool opened = false;
  std::vector<std::string> names;
  std::vector<std::string> contents;
};
ZipContents read_zip(const std::string& bytes);
// A zip archive holding the given entries.
std::string make_zip(const std::vector<std::pair<std::string, std::string>>& entries);

// The pack folder of the tests, laid out under `root`:
//   starter-aurora-nights  free, all ages: aurora.png, night/sky.jpg (+ a text file and a link, both left out)
//   starter-city-lights    free, all ages: city.webp
//   deep-nebula            sold, 13 and older: nebula.png
//   ready-made             sold, all ages, shipped as ready-made.zip
//   empty-pack             free, a folder without pictures
//   other-game-pack        free, for the app "other-game"
std::filesystem::path make_test_packs(const std::filesystem::path& root);

inline const std::string kAuroraPng = std::string("\x89PNG\r\n\x1a\n", 8) + "aurora-pixels";

} // namespace wendlass_test
