/*
 * Makes the files the tests run on: temporary folders, a TLS certificate, zip archives and a
 * folder of picture packs with its catalog. TempDir owns what is written below it and deletes it
 * at the end of its scope, so paths into it are valid only as long as it lives. make_test_packs
 * builds its tree with write_file and make_zip, and read_zip unpacks an archive held in memory so
 * a test can look inside.
 */
#include "test_files.hpp"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace wendlass_test {
namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp replaces the six X characters in place, so it needs a writable string, which
  // afterwards holds the real path.
  std::string pattern = (fs::temp_directory_path() / "wendlass-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// The error_code form is used because an exception leaving a destructor would end the program.
TempDir::~TempDir() {
  std::error_code error;
  fs::remove_all(path_, error);
}

// Creates missing parent folders and replaces an existing file. Binary mode keeps the bytes as
// given.
void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Made on the first call and shared by the whole program, since generating a key is slow. The
// folder is static too, so the files last until exit. If openssl fails, the exception leaves the
// certificate unset and the next call tries again.
const TestCertificate& test_certificate() {
  static TempDir dir;
  static const TestCertificate certificate = [] {
    TestCertificate made{(dir.path() / "cert.pem").string(), (dir.path() / "key.pem").string()};
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + made.key_file + "' -out '" +
                                made.cert_file +
                                "' -days 2 -subj /CN=localhost "
                                "-addext 'subjectAltName=DNS:localhost,IP:127.0.0.1' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl could not make a test certificate");
    return made;
  }();
  return certificate;
}

// Returns with opened still unset when the bytes are no archive. The 0 tells libzip not to free
// the buffer; it is not copied either, so bytes must stay alive until the archive is closed.
ZipContents read_zip(const std::string& bytes) {
  ZipContents contents;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (!archive) {
    // A successful open takes over the source, but after a failed one it still belongs to the
    // caller.
    if (source) zip_source_free(source);
    zip_error_fini(&error);
    return contents;
  }
  contents.opened = true;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  // Names and contents are filled in step, so the same index in both means the same entry, even if
  // an entry cannot be opened.
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    contents.names.emplace_back(zip_get_name(archive, index, 0));
    zip_stat_t stat;
    zip_stat_index(archive, index, 0, &stat);
    std::string data(static_cast<std::size_t>(stat.size), '\0');
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file) {
      zip_fread(file, data.data(), data.size());
      zip_fclose(file);
    }
    contents.contents.push_back(std::move(data));
  }
  zip_close(archive);
  zip_error_fini(&error);
  return contents;
}

// libzip writes to a file, so the archive passes through a temporary folder. The entry data is not
// copied when added but read during zip_close, so entries must live until then, and the file can
// be read only after it.
std::string make_zip(const std::vector<std::pair<std::string, std::string>>& entries) {
  TempDir dir;
  const fs::path path = dir.path() / "made.zip";
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& [name, data] : entries) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  }
  zip_close(archive);
  return read_file(path);
}

// Each pack stands for a case: pictures beside a text file, a nested folder, a ready-made zip, a
// pack without pictures, and one for another app.
fs::path make_test_packs(const fs::path& root) {
  const fs::path packs = root / "packs";
  write_file(packs / "starter-aurora-nights" / "aurora.png", kAuroraPng);
  write_file(packs / "starter-aurora-nights" / "night" / "sky.jpg", "sky-bytes");
  write_file(packs / "starter-aurora-nights" / "notes.txt", "not a picture");
  write_file(root / "outside" / "secret.png", "outside the pack folder");
  // The link's target exists but lies outside the packs folder, so a test can tell whether links
  // are followed out of it.
  fs::create_symlink(root / "outside" / "secret.png", packs / "starter-aurora-nights" / "linked.png");
  write_file(packs / "starter-city-lights" / "city.webp", "city-bytes");
  write_file(packs / "deep-nebula" / "nebula.png", "nebula-bytes");
  write_file(packs / "ready-made.zip", make_zip({{"made/ready.png", "ready-bytes"}}));
  write_file(packs / "empty-pack" / "README", "pictures come later");
  write_file(packs / "other-game-pack" / "other.png", "other-bytes");

  // The catalog has its own cases: entries without min_age, an app missing from the apps list, and
  // a slug that climbs out of the folder and has no files here.
  const nlohmann::json catalog = {
      {"apps", {"spindrel"}},
      {"packs",
       {
           {{"slug", "starter-aurora-nights"}, {"title", "Aurora Nights"}, {"app", "spindrel"}, {"free", true}, {"min_age", 0}},
           {{"slug", "starter-city-lights"}, {"title", "City Lights"}, {"app", "spindrel"}, {"free", true}},
           {{"slug", "deep-nebula"}, {"title", "Deep Nebula"}, {"app", "spindrel"}, {"free", false}, {"min_age", 13}},
           {{"slug", "ready-made"}, {"title", "Ready Made"}, {"app", "spindrel"}, {"free", false}},
           {{"slug", "empty-pack"}, {"title", "Empty"}, {"app", "spindrel"}, {"free", true}},
           {{"slug", "other-game-pack"}, {"title", "Other"}, {"app", "other-game"}, {"free", true}},
           {{"slug", "../escape"}, {"title", "Broken"}, {"app", "spindrel"}, {"free", true}},
       }},
  };
  write_file(packs / "catalog.json", catalog.dump(1, '\t'));
  return packs;
}

} // namespace wendlass_test
