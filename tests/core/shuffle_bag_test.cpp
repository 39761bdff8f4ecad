#include "core/shuffle_bag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dorvane {
namespace {

using Names = std::vector<std::string>;
using NameSet = std::multiset<std::string>;

const std::string kFolder = "/walls/";

// The folder's names as the rotation hands them over: views of its listing.
std::vector<std::string_view> Views(const Names& names) {
  return std::vector<std::string_view>(names.begin(), names.end());
}

// Takes `count` pictures, starting a new round when one ends, as a run of the rotation would.
Names TakeRuns(RotationState& state, const Names& names, std::size_t count, RandomGenerator& random,
               std::string& last) {
  ShuffleBag bag(state);
  Names taken;
  for (std::size_t i = 0; i < count; ++i) {
    bag.Refresh(kFolder, Views(names), last, random);
    const std::optional<std::string> name = bag.Take();
    if (!name) break;
    taken.push_back(*name);
    last = *name;
  }
  return taken;
}

// A round shows every picture once, whatever the seed, and the next round never starts with the
// picture the last one ended with.
TEST(ShuffleBag, EveryPictureOnceAndNoneTwiceInARowAcrossRounds) {
  const Names names = {"a", "b", "c", "d", "e"};
  for (uint32_t seed = 0; seed < 300; ++seed) {
    SCOPED_TRACE(seed);
    RandomGenerator random;
    random.Seed(seed);
    RotationState state;
    std::string last;
    const Names taken = TakeRuns(state, names, 15, random, last);
    ASSERT_EQ(taken.size(), 15u);
    for (std::size_t round = 0; round < 3; ++round) {
      NameSet shown(taken.begin() + round * 5, taken.begin() + round * 5 + 5);
      EXPECT_EQ(shown, NameSet(names.begin(), names.end()));
    }
    for (std::size_t i = 1; i < taken.size(); ++i) EXPECT_NE(taken[i], taken[i - 1]);
  }
}

// The folder changes between runs: what the rest of the round shows.
TEST(ShuffleBag, TheRoundFollowsTheFolder) {
  struct Case {
    const char* what;
    Names after;   // the folder after two runs over a, b, c, d, e
    NameSet rest;  // what the rest of the round shows
  };
  const Case cases[] = {
      {"unchanged", {"a", "b", "c", "d", "e"}, {}},
      {"two added", {"a", "b", "c", "d", "e", "f", "g"}, {"f", "g"}},
      {"all removed but one", {"x"}, {"x"}},
      {"a renamed picture is new", {"a", "b", "c", "d", "e2"}, {"e2"}},
  };
  for (const Case& c : cases) {
    for (uint32_t seed = 0; seed < 20; ++seed) {
      SCOPED_TRACE(c.what + std::string(" seed ") + std::to_string(seed));
      RandomGenerator random;
      random.Seed(seed);
      RotationState state;
      std::string last;
      const Names first = TakeRuns(state, {"a", "b", "c", "d", "e"}, 2, random, last);
      // The rest: the three not yet shown that are still there, and the new ones.
      NameSet expected = c.rest;
      for (const char* name : {"a", "b", "c", "d", "e"}) {
        const bool shown = std::find(first.begin(), first.end(), name) != first.end();
        const bool there = std::find(c.after.begin(), c.after.end(), name) != c.after.end();
        if (!shown && there) expected.insert(name);
      }
      if (c.after.size() == 1) expected = {"x"};
      ShuffleBag bag(state);
      bag.Refresh(kFolder, Views(c.after), last, random);
      NameSet rest;
      while (const std::optional<std::string> name = bag.Take()) rest.insert(*name);
      EXPECT_EQ(rest, expected);
    }
  }
}

// The round kept in the file goes on after a restart, with another generator.
TEST(ShuffleBag, TheRoundSurvivesARestart) {
  const Names names = {"a", "b", "c", "d", "e", "f"};
  RandomGenerator random;
  random.Seed(7);
  RotationState state;
  std::string last;
  Names taken = TakeRuns(state, names, 4, random, last);
  RotationState restarted = ParseRotationState(RotationStateText(state));
  RandomGenerator other;
  other.Seed(12345);
  const Names rest = TakeRuns(restarted, names, 2, other, last);
  taken.insert(taken.end(), rest.begin(), rest.end());
  EXPECT_EQ(NameSet(taken.begin(), taken.end()), NameSet(names.begin(), names.end()));
}

TEST(ShuffleBag, OnePictureIsShownEveryTime) {
  RandomGenerator random;
  RotationState state;
  std::string last;
  EXPECT_EQ(TakeRuns(state, {"only"}, 3, random, last), (Names{"only", "only", "only"}));
}

TEST(ShuffleBag, AnotherFolderStartsANewRound) {
  RandomGenerator random;
  RotationState state;
  std::string last;
  TakeRuns(state, {"a", "b", "c"}, 2, random, last);
  ShuffleBag bag(state);
  bag.Refresh("/other/", {"a", "b", "c"}, "", random);
  NameSet all;
  while (const std::optional<std::string> name = bag.Take()) all.insert(*name);
  EXPECT_EQ(all, (NameSet{"a", "b", "c"}));
  EXPECT_EQ(state.shuffle_folder, "/other/");
}

// A state file that names a picture twice does not show it twice in the round.
TEST(ShuffleBag, ADamagedRoundShowsNoPictureTwice) {
  RandomGenerator random;
  RotationState state{{}, {}, kFolder, {"a", "b", "a"}, {"b"}};
  ShuffleBag bag(state);
  bag.Refresh(kFolder, {"a", "b", "c"}, "", random);
  NameSet rest;
  while (const std::optional<std::string> name = bag.Take()) rest.insert(*name);
  EXPECT_EQ(rest, (NameSet{"a", "c"}));
}

// The folder's names are views of a listing that ends with the run: the round keeps copies.
TEST(ShuffleBag, TheRoundKeepsItsNamesAfterTheListingIsGone) {
  RotationState state;
  RandomGenerator random;
  random.Seed(1);
  const Names names = {"a picture with a long name.bmp", "another picture, named at length.bmp"};
  {
    const Names listing = names;
    ShuffleBag(state).Refresh(kFolder, Views(listing), "", random);
  }
  ShuffleBag bag(state);
  NameSet rest;
  while (const std::optional<std::string> name = bag.Take()) rest.insert(*name);
  EXPECT_EQ(rest, NameSet(names.begin(), names.end()));
}

}  // namespace
}  // namespace dorvane
