// The SVG pictures and the pack lists, checked against what the game and its
// SVG loader (SDL_image's small renderer) can take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "catalog.hpp"

namespace paint {
namespace {

// Counts matches at every position, moving on by one character, so overlapping ones count too:
// "aa" is found twice in "aaa".
size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(PainterSvgArt, SmallWellFormedAndWithinWhatSmallRenderersDraw) {
  int checked = 0;
  for (const Picture& p : catalog()) {
    // Entries without an svg callable are not SVG pictures, so they are passed over here.
    if (!p.svg) continue;
    ++checked;
    std::string svg = p.svg();
    EXPECT_LT(svg.size(), 300u * 1024u) << p.file;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u) << p.file;
    EXPECT_NE(svg.find("</svg>"), std::string::npos) << p.file;
    // "<g" has no closing bracket so that groups with attributes count as well; "</g>" does not
    // match it because of the slash.
    EXPECT_EQ(count(svg, "<g"), count(svg, "</g>")) << p.file;
    EXPECT_EQ(count(svg, "<defs>"), count(svg, "</defs>")) << p.file;
    // Bounding-box gradient fractions come out as a flat colour in SDL_image,
    // and clipping, masks and filters are not drawn at all.
    EXPECT_EQ(count(svg, "Gradient id="), count(svg, "gradientUnits=\"userSpaceOnUse\"")) << p.file;
    for (const char* unsupported : {"<clipPath", "<mask", "<filter", "<text", "<image"})
      EXPECT_EQ(svg.find(unsupported), std::string::npos) << p.file << " uses " << unsupported;
  }
  // Without this, a catalog with no SVG entries would pass with nothing checked.
  EXPECT_GT(checked, 0);
}

// The game's id for a pack folder: trimmed, lower case, blanks to "_", and a
// leading "starter_" becomes "starter-".
std::string pack_id(std::string folder) {
  while (!folder.empty() && std::isspace(static_cast<unsigned char>(folder.back()))) folder.pop_back();
  size_t start = 0;
  while (start < folder.size() && std::isspace(static_cast<unsigned char>(folder[start]))) ++start;
  folder = folder.substr(start);
  // Only the space character becomes "_"; another kind of blank inside the name stays as it is.
  for (char& ch : folder) {
    ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (ch == ' ') ch = '_';
  }
  // Runs after the loop, so "Starter Ocean" has already become "starter_ocean" and ends as
  // "starter-ocean". Only the underscore after the prefix changes; substr(8) skips the eight
  // characters of "starter_".
  if (folder.rfind("starter_", 0) == 0) folder = "starter-" + folder.substr(8);
  return folder;
}

TEST(PainterCatalog, PacksHoldWhatTheGameShips) {
  std::map<std::string, int> per_pack;
  std::set<std::string> formats, paths;
  bool portrait = false, landscape = false;
  for (const Picture& p : catalog()) {
    // insert reports false in second when the path is already there. The key includes the folder,
    // so two packs may use the same file name.
    EXPECT_TRUE(paths.insert(p.folder + "/" + p.file).second) << "twice: " << p.file;
    for (char ch : p.file)
      EXPECT_TRUE(std::islower(static_cast<unsigned char>(ch)) || std::isdigit(static_cast<unsigned char>(ch)) || ch == '_' ||
                  ch == '-' || ch == '.')
          << p.file;
    // A name without a dot counts whole as its own format, since npos + 1 wraps to 0.
    formats.insert(p.file.substr(p.file.rfind('.') + 1));
    ++per_pack[p.folder];
    // The size rule and the orientation flags look at raster pictures in the image packs only.
    if (p.folder.rfind("image_packs/", 0) == 0 && !p.svg) {
      EXPECT_GE(std::max(p.width, p.height), 1600) << p.file;
      portrait = portrait || p.height > p.width;
      landscape = landscape || p.width > p.height;
    }
  }
  // A missing pack reads as 0 through operator[], so it fails the check instead of throwing.
  EXPECT_GE(per_pack["image_packs/default"], 12);
  int starters = 0, inactive = 0;
  for (const auto& [folder, n] : per_pack) {
    if (folder.rfind("image_packs/", 0) != 0) continue;
    // 12 is the length of "image_packs/", which leaves the bare folder name.
    std::string id = pack_id(folder.substr(12));
    if (id.rfind("starter-", 0) == 0) {
      ++starters;
      EXPECT_GE(n, 6) << folder;
    } else if (id != "default" && id.rfind("free_", 0) != 0) {
      // What is left is neither a starter pack, the default pack nor a "free_" one.
      ++inactive;
      EXPECT_GE(n, 6) << folder;
    }
  }
  EXPECT_GE(starters, 2);
  EXPECT_GE(inactive, 1);
  EXPECT_GE(formats.size(), 4u);
  EXPECT_TRUE(portrait && landscape);
  for (const char* slug : {"starter-aurora-nights", "starter-city-lights", "deep-nebula"})
    EXPECT_EQ(per_pack[std::string("server/sample_packs/") + slug], 6) << slug;
}

TEST(PainterCatalog, PackIdCleaning) {
  struct Case {
    const char* folder;
    const char* id;
  } cases[] = {{"Starter_Ocean Views", "starter-ocean_views"}, {"starter_night_skies", "starter-night_skies"},
               {"Stained Glass", "stained_glass"}, {" default ", "default"}};
  for (const Case& c : cases) EXPECT_EQ(pack_id(c.folder), c.id) << c.folder;
}

}  // namespace
}  // namespace paint
