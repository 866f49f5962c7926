/*
 * Writes small real archives with libzip into a fresh temporary folder and checks how ZipReader
 * lists and unpacks them. write_archive turns a list of entries into a file, and the result goes
 * to ZipReader::open as a path, or through file_bytes to ZipReader::open_memory. The detour
 * through bytes lets a test alter the archive before it is opened. Entries are addressed by
 * position, which matches their order in the list given to write_archive.
 */
#include "engine/zip/zip_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using engine::ZipReader;

// Tests fill this by position, so the field order matters: {"stored.bin", block, false, false,
// true} sets store. For a symlink, data holds the link target.
struct ArchiveEntry {
  std::string name;
  std::string data;
  bool directory = false;
  bool symlink = false;
  bool store = false;  // no compression
};

class ZipReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/spindrel-zip-test-XXXXXX";
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Writes a real archive with libzip, entries in the given order.
  std::string write_archive(const std::string& file_name, const std::vector<ArchiveEntry>& entries) {
    std::string path = (dir_ / file_name).string();
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    // A function that returns a value cannot use ASSERT, so the check above only records the
    // failure and this return keeps a null archive away from libzip.
    if (archive == nullptr) return path;
    for (const ArchiveEntry& e : entries) {
      zip_int64_t index;
      if (e.directory) {
        index = zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_UTF_8);
      } else {
        // The last argument, 0, leaves the buffer with the caller. libzip reads it when zip_close
        // writes the archive, so entries must outlive that call.
        zip_source_t* source = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
        index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // A successful zip_file_add takes over the source; after a failed one it still belongs to
        // this code.
        if (index < 0) zip_source_free(source);
      }
      EXPECT_GE(index, 0) << e.name;
      if (e.store) zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
      if (e.symlink) {
        // Unix mode bits go in the upper 16 bits of the attributes: S_IFLNK | 0777 is 0xA1FF,
        // stored as 0xA1FF0000.
        zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
      }
    }
    EXPECT_EQ(zip_close(archive), 0);
    return path;
  }

  static std::vector<std::uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path dir_;
};

std::string text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST_F(ZipReaderTest, ListsHostileNamesUnchangedAndFlagsLinksAndFolders) {
  const std::vector<ArchiveEntry> entries = {
      {"images/sky.png", "png bytes"},
      {"../escape.txt", "outside"},
      {"a/../../up.txt", "outside too"},
      {"/etc/absolute.txt", "rooted"},
      {"images/link.png", "../../../../home/user/.bashrc", false, true},
      {"images/sub/", "", true},
  };
  auto reader = ZipReader::open(write_archive("hostile.zip", entries));
  ASSERT_NE(reader, nullptr);
  ASSERT_EQ(reader->entry_count(), entries.size());
  struct Expected {
    const char* name;
    bool directory;
    bool symlink;
  };
  const Expected expected[] = {
      {"images/sky.png", false, false}, {"../escape.txt", false, false},  {"a/../../up.txt", false, false},
      {"/etc/absolute.txt", false, false}, {"images/link.png", false, true}, {"images/sub/", true, false},
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    ZipReader::Entry entry = reader->entry(i);
    EXPECT_EQ(entry.name, expected[i].name);
    EXPECT_EQ(entry.is_directory, expected[i].directory);
    EXPECT_EQ(entry.is_symlink, expected[i].symlink);
    // For the link this is the length of its target text, 29 bytes; for the folder it is 0.
    EXPECT_EQ(entry.size, entries[i].data.size());
  }
  EXPECT_EQ(text(reader->read(0, 1024).value()), "png bytes");
  // An index one past the end gives an entry with an empty name, and read gives no value.
  EXPECT_EQ(reader->entry(entries.size()).name, "");
  EXPECT_FALSE(reader->read(entries.size(), 1024).has_value());
}

// The limit is inclusive and a larger entry is refused whole, not cut: 199999 gives no value,
// 200000 gives the full block. The deflated and the stored entry must behave alike.
TEST_F(ZipReaderTest, ReadStopsAtTheLimit) {
  const std::string block(200000, 'z');  // deflates to a few hundred bytes
  auto reader = ZipReader::open(write_archive("big.zip", {{"big.bin", block}, {"stored.bin", block, false, false, true}}));
  ASSERT_NE(reader, nullptr);
  for (std::size_t i : {0u, 1u}) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(reader->read(i, block.size() - 1).has_value());
    auto whole = reader->read(i, block.size());
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->size(), block.size());
  }
}

// Sets the unpacked size stated by both the local and the central header of
// the archive's only entry, as a hostile archive would.
void state_unpacked_size(std::vector<std::uint8_t>& zip, std::uint32_t size) {
  auto patch = [&](const char* signature, std::size_t offset) {
    // The bound keeps the four-byte write inside the vector, and only the first match is changed.
    for (std::size_t i = 0; i + offset + 4 <= zip.size(); ++i) {
      if (std::memcmp(&zip[i], signature, 4) != 0) continue;
      // Least significant byte first, as ZIP stores numbers: 100 becomes 64 00 00 00 in hex.
      for (int b = 0; b < 4; ++b) zip[i + offset + b] = static_cast<std::uint8_t>(size >> (8 * b));
      return true;
    }
    return false;
  };
  // The field lies two bytes further in the central header, which has an extra two-byte version
  // field near its start.
  ASSERT_TRUE(patch("PK\x03\x04", 22));
  ASSERT_TRUE(patch("PK\x01\x02", 24));
}

TEST_F(ZipReaderTest, HeaderThatUnderstatesTheSizeCannotMakeReadUnpackMore) {
  const std::string bomb(4u << 20, '\0');  // 4 MiB of zeros in a few kilobytes
  std::vector<std::uint8_t> zip = file_bytes(write_archive("bomb.zip", {{"innocent.png", bomb}}));
  state_unpacked_size(zip, 100);
  auto reader = ZipReader::open_memory(std::move(zip));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->entry(0).size, 100u);  // the lie is what the header says
  // Both limits exceed the stated 100 bytes and fall short of the real 4194304, so comparing the
  // header's size with the limit would not be enough to refuse the entry.
  for (std::uint64_t limit : {std::uint64_t{1000}, std::uint64_t{1} << 20}) {
    SCOPED_TRACE(limit);
    auto data = reader->read(0, limit);
    EXPECT_FALSE(data.has_value()) << "a truncated or bloated entry is damaged, not content";
  }
}

TEST_F(ZipReaderTest, OpensFromMemoryLikeFromAFile) {
  std::vector<std::uint8_t> zip = file_bytes(write_archive("mem.zip", {{"pack/a.txt", "alpha"}, {"pack/b.txt", "beta"}}));
  auto reader = ZipReader::open_memory(zip);
  ASSERT_NE(reader, nullptr);
  ASSERT_EQ(reader->entry_count(), 2u);
  EXPECT_EQ(reader->entry(1).name, "pack/b.txt");
  EXPECT_EQ(text(reader->read(1, 100).value()), "beta");
}

TEST_F(ZipReaderTest, SomethingThatIsNotAnArchiveDoesNotOpen) {
  std::string not_zip = (dir_ / "page.zip").string();
  std::ofstream(not_zip) << "<html>login required</html>";
  EXPECT_EQ(ZipReader::open(not_zip), nullptr);
  EXPECT_EQ(ZipReader::open((dir_ / "missing.zip").string()), nullptr);
  std::string empty = (dir_ / "empty.zip").string();
  // Braces matter: with parentheses this would declare a stream named empty. As written it creates
  // a zero-length file.
  std::ofstream{empty};
  EXPECT_EQ(ZipReader::open(empty), nullptr);
  EXPECT_EQ(ZipReader::open_memory({}), nullptr);
  const std::string html = "<html></html>";
  EXPECT_EQ(ZipReader::open_memory(std::vector<std::uint8_t>(html.begin(), html.end())), nullptr);
}

TEST_F(ZipReaderTest, DamagedEntryDataReadsAsNothing) {
  const std::string content(5000, 'q');
  // Stored without compression, so the text appears verbatim in the archive and the search below
  // can find it.
  std::vector<std::uint8_t> zip = file_bytes(write_archive("crc.zip", {{"a.txt", content, false, false, true}}));
  // Flip a byte inside the stored data: the CRC no longer matches.
  auto at = std::search(zip.begin(), zip.end(), content.begin(), content.begin() + 100);
  ASSERT_NE(at, zip.end());
  at[50] = 'X';
  auto reader = ZipReader::open_memory(std::move(zip));
  ASSERT_NE(reader, nullptr);
  // The 1 MiB limit is far above 5000 bytes, so the refusal has to come from the damage.
  EXPECT_FALSE(reader->read(0, 1u << 20).has_value());
}

}  // namespace
