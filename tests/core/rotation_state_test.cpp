#include "core/rotation_state.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_dir.h"

namespace dorvane {
namespace {

const std::string kHead = "Dorvane rotation state 1\n";

// What the reader makes of a file's text: damaged and foreign files hold nothing, lines it cannot
// read are passed over, and the round belongs to its folder.
TEST(RotationState, ReadsWhatItCanAndNothingFromAForeignFile) {
  struct Case {
    const char* what;
    std::string text;
    RotationState expected;
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"foreign first line", "[General]\nhidden=/a.bmp\n", {}},
      {"first line only", kHead, {}},
      {"every kind, CR LF",
       kHead + "hidden=/w/x.bmp\r\nhistory=/w/a.bmp\r\nhistory=/w/b.bmp\r\nfolder=/w/\r\n"
               "next=c.bmp\r\nnext=d.bmp\r\nshown=a.bmp\r\n",
       {{"/w/x.bmp"}, {"/w/a.bmp", "/w/b.bmp"}, "/w/", {"d.bmp", "c.bmp"}, {"a.bmp"}}},
      {"lines it cannot read",
       kHead + "garbage\nhidden=\n=value\nunknown=1\nhidden=/a=b.bmp\n",
       {{"/a=b.bmp"}, {}, "", {}, {}}},
      {"round without its folder", kHead + "next=c.bmp\nshown=a.bmp\n", {}},
      {"a second folder starts anew",
       kHead + "folder=/v/\nnext=old.bmp\nfolder=/w/\nnext=new.bmp\n",
       {{}, {}, "/w/", {"new.bmp"}, {}}},
      {"no line break at the end", kHead + "hidden=/a.bmp", {{"/a.bmp"}, {}, "", {}, {}}},
      {"lone CRs",
       "Dorvane rotation state 1\rfolder=/w/\rnext=c.bmp\rshown=a.bmp\r",
       {{}, {}, "/w/", {"c.bmp"}, {"a.bmp"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ParseRotationState(c.text), c.expected);
  }
}

TEST(RotationState, TheHistoryKeepsItsLastEntries) {
  std::string text = kHead;
  for (int i = 0; i < 60; ++i) text += "history=/p" + std::to_string(i) + "\n";
  const RotationState state = ParseRotationState(text);
  ASSERT_EQ(state.history.size(), kHistoryLength);
  EXPECT_EQ(state.history.front(), "/p10");
  EXPECT_EQ(state.history.back(), "/p59");
}

TEST(RotationState, WrittenTextReadsBackTheSame) {
  const RotationState state{{"/w/x.bmp", "/w/y z.bmp"},
                            {"/w/a.bmp", "/w/b.bmp"},
                            "/w/",
                            {"e.bmp", "d.bmp", "c.bmp"},
                            {"a.bmp", "b.bmp"}};
  const std::string text = RotationStateText(state);
  EXPECT_EQ(text, kHead +
                      "hidden=/w/x.bmp\nhidden=/w/y z.bmp\nhistory=/w/a.bmp\nhistory=/w/b.bmp\n"
                      "folder=/w/\nnext=c.bmp\nnext=d.bmp\nnext=e.bmp\nshown=a.bmp\nshown=b.bmp\n");
  EXPECT_EQ(ParseRotationState(text), state);
}

// A name with a line break would become lines of its own: it is left out, the rest kept.
TEST(RotationState, ValuesWithLineBreaksAreLeftOut) {
  const RotationState state{{"/w/a\nhidden=/w/b.bmp", "/w/c.bmp"}, {}, "/w/", {"x\r.bmp"}, {}};
  EXPECT_EQ(ParseRotationState(RotationStateText(state)),
            (RotationState{{"/w/c.bmp"}, {}, "/w/", {}, {}}));
}

TEST(RotationState, LivesBesideTheSettingsAndIsReplacedWhole) {
  test::ProgramDir program;
  EXPECT_EQ(RotationStatePath(program.SettingsPath()), program.Path() + "dorvane.rotation");
  EXPECT_EQ(LoadRotationState(program.SettingsPath()), RotationState{});
  const RotationState state{{"/a.bmp"}, {"/b.bmp"}, "", {}, {}};
  ASSERT_TRUE(SaveRotationState(program.SettingsPath(), state));
  EXPECT_EQ(LoadRotationState(program.SettingsPath()), state);
  program.Write("dorvane.rotation", "\x01\x02 damaged");
  EXPECT_EQ(LoadRotationState(program.SettingsPath()), RotationState{});
}

// The round's names are views of the file's text: a copy of the state keeps them readable after
// the state it was copied from, and the round brought up to date, are gone.
TEST(RotationState, ACopyOutlivesTheStateItWasCopiedFrom) {
  test::ProgramDir program;
  program.Write("dorvane.rotation", kHead + "folder=/w/\nnext=b.bmp\nnext=c.bmp\nshown=a.bmp\n");
  RotationState copy;
  {
    RotationState loaded = LoadRotationState(program.SettingsPath());
    copy = loaded;
    loaded.upcoming.clear();
  }
  EXPECT_EQ(copy, (RotationState{{}, {}, "/w/", {"c.bmp", "b.bmp"}, {"a.bmp"}}));
}

}  // namespace
}  // namespace dorvane
