// The wallpaper list keeps the directory its entries share once; these cases mix directories, so
// that the list has to give that up, and look paths up through directories spelt in another case.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "base/path.h"
#include "core/rotation.h"
#include "tests/support/temp_dir.h"

namespace dorvane {
namespace {

// "/x/a.bmp" in the system's own separator.
std::string P(std::string path) {
  for (char& c : path) {
    if (c == '/') c = kPathSeparator;
  }
  return path;
}

std::vector<std::string> Entries(const WallpaperList& list) {
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < list.Count(); ++i) entries.push_back(list[i]);
  return entries;
}

struct MixCase {
  const char* name;
  std::vector<std::string> paths;
  std::vector<std::string> expected;
  // Where names that differ in case are two files (Linux), when that gives another list.
  std::vector<std::string> expected_distinct = {};
};

void PrintTo(const MixCase& c, std::ostream* os) {
  *os << c.name;
}

class WallpaperListMixTest : public ::testing::TestWithParam<MixCase> {};

// Paths order part by part; one at a time or all at once gives the same list. Paths equal without
// regard to case are one file on Windows (the first stays) and two on Linux (ordered by bytes).
TEST_P(WallpaperListMixTest, OrdersPartByPartAndKeepsEachFileOnce) {
  const MixCase& c = GetParam();
  std::vector<std::string> paths, expected;
  for (const std::string& p : c.paths) paths.push_back(P(p));
  const bool distinct = !kFileNamesIgnoreCase && !c.expected_distinct.empty();
  for (const std::string& p : distinct ? c.expected_distinct : c.expected) expected.push_back(P(p));

  WallpaperList at_once;
  at_once.AddAll(paths);
  EXPECT_EQ(Entries(at_once), expected);

  WallpaperList one_by_one;
  for (const std::string& path : paths) one_by_one.Add(path);
  EXPECT_EQ(Entries(one_by_one), expected);

  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(at_once.Find(expected[i]), static_cast<long>(i)) << expected[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Directories, WallpaperListMixTest,
    ::testing::Values(
        MixCase{"TwoDirectories",
                {"/x/b.bmp", "/y/a.bmp", "/x/a.bmp"},
                {"/x/a.bmp", "/x/b.bmp", "/y/a.bmp"}},
        MixCase{"EqualInAnotherCaseAfterTheDirectoryChanged",
                {"/x/A.bmp", "/y/b.bmp", "/X/a.BMP", "/y/B.bmp", "/y/b.bmp"},
                {"/x/A.bmp", "/y/b.bmp"},
                {"/X/a.BMP", "/x/A.bmp", "/y/B.bmp", "/y/b.bmp"}},
        MixCase{"SameNameTwiceIsOneEntry",
                {"/d/b.bmp", "/d/a.bmp", "/d/b.bmp"},
                {"/d/a.bmp", "/d/b.bmp"}},
        MixCase{"DirectoryBeforeItsLongerNamesakes",
                {"/p/a b/x.bmp", "/p/a/x.bmp"},
                {"/p/a/x.bmp", "/p/a b/x.bmp"}},
        MixCase{"NamesWithoutDirectory", {"b", "/a", "a"}, {"/a", "a", "b"}},
        MixCase{"LongSharedBeginnings",
                {"/d/aaaaaaaab", "/d/aaaaaaaabbbbbbbbc", "/d/aaaaaaaabbbbbbbb", "/d/aaaaaaab",
                 "/d/AAAAAAAABBBBBBBB", "/d/aaaaaaaabbbbbbbbbbbbbbbbz", "/d/aaaaaaaabbbbbbba",
                 "/d/aaaaaaaabbbbbbbbbbbbbbbba", "/d/aaaaaaaa"},
                {"/d/aaaaaaaa", "/d/aaaaaaaab", "/d/aaaaaaaabbbbbbba", "/d/aaaaaaaabbbbbbbb",
                 "/d/aaaaaaaabbbbbbbbbbbbbbbba", "/d/aaaaaaaabbbbbbbbbbbbbbbbz",
                 "/d/aaaaaaaabbbbbbbbc", "/d/aaaaaaab"},
                {"/d/aaaaaaaa", "/d/aaaaaaaab", "/d/aaaaaaaabbbbbbba", "/d/AAAAAAAABBBBBBBB",
                 "/d/aaaaaaaabbbbbbbb", "/d/aaaaaaaabbbbbbbbbbbbbbbba",
                 "/d/aaaaaaaabbbbbbbbbbbbbbbbz", "/d/aaaaaaaabbbbbbbbc", "/d/aaaaaaab"}}),
    [](const auto& test) { return std::string(test.param.name); });

// Many names that agree in long beginnings and differ in case: sorting all at once orders them as
// inserting one at a time does.
TEST(WallpaperListAddAll, AgreesWithAddingOneByOne) {
  std::mt19937 random(7);
  std::vector<std::string> paths;
  for (int i = 0; i < 400; ++i) {
    std::string name(random() % 30, 'a');
    for (char& c : name) c = "bABaaaaaaaaaaaaa"[random() % 16];
    paths.push_back(P("/pictures/") + name);
  }
  WallpaperList at_once, one_by_one;
  at_once.AddAll(paths);
  for (const std::string& path : paths) one_by_one.Add(path);
  EXPECT_EQ(Entries(at_once), Entries(one_by_one));
  EXPECT_LT(at_once.Count(), paths.size());
}

TEST(WallpaperListFind, LooksUpThroughTheSharedDirectory) {
  test::TempDir dir;
  dir.Write("apple.bmp");
  dir.Write("Pear.bmp");
  WallpaperList list;
  ListWallpapers(dir.Path(), list);
  ASSERT_EQ(list.Count(), 2u);

  std::string upper_dir = dir.Path();
  for (char& c : upper_dir) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  EXPECT_EQ(list.Find(upper_dir + "PEAR.BMP"), 1);
  EXPECT_EQ(list.Find(dir.Path() + "apple.bmp"), 0);
  EXPECT_EQ(list.Find(dir.Path() + "sub" + kPathSeparator + "apple.bmp"), -1);
  EXPECT_EQ(
      list.Find(dir.Path().substr(0, dir.Path().size() - 1) + "x" + kPathSeparator + "apple.bmp"),
      -1);
  EXPECT_EQ(list.Find(dir.Path()), -1);
  EXPECT_EQ(list.Find("apple.bmp"), -1);

  // A path from elsewhere joins the list; the listed ones keep their place and their text.
  list.Add(P("/elsewhere/zebra.bmp"));
  ASSERT_EQ(list.Count(), 3u);
  const long pear = list.Find(upper_dir + "pear.bmp");
  ASSERT_NE(pear, -1);
  EXPECT_EQ(list[static_cast<std::size_t>(pear)], dir.Path() + "Pear.bmp");
  EXPECT_NE(list.Find(P("/ELSEWHERE/ZEBRA.bmp")), -1);
}

}  // namespace
}  // namespace dorvane
