/*
 * Tests the INI text functions, which take the whole file as one string. ReadValue and
 * ReadPrefixedValues return a value or nothing; UpdateValue, UpdatePrefixedValue and
 * RemovePrefixedValues return new text; and ParseInteger reads a number. The read rows fix the
 * lookup rules, and the update rows check that only the target line changes and where new lines
 * go. A write followed by a read must give back the value written, and a line break in any name or
 * value is refused with std::nullopt.
 */
#include "core/ini_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace dorvane::ini {
namespace {

// A std::nullopt expectation means the key is absent, which differs from an empty value.
struct ReadCase {
  const char* name;
  std::string text;
  std::optional<std::string> expected;
};

class ReadValueTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadValueTest, ReadsWhatTheProfileFunctionsWould) {
  EXPECT_EQ(ReadValue(GetParam().text, "General", "WDir"), GetParam().expected);
}

// Section and key names match in any case and are trimmed, one pair of matching quotes around the
// value is dropped, and CR, LF or CRLF each end a line. Only the first [General] section is
// searched, so FirstOfTwoSections finds nothing after its empty first one. The first of two equal
// keys wins, and a line after another header or before any header is not part of General.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadValueTest,
    ::testing::Values(
        ReadCase{"MissingFile", "", std::nullopt},
        ReadCase{"MissingSection", "[Other]\r\nWDir=x\r\n", std::nullopt},
        ReadCase{"MissingKey", "[General]\r\nWCur=x\r\n", std::nullopt},
        ReadCase{"Plain", "[General]\r\nWDir=C:\\Pics\\\r\n", "C:\\Pics\\"},
        ReadCase{"EmptyValueIsNotMissing", "[General]\r\nWDir=\r\n", ""},
        ReadCase{"NamesInAnyCase", "[gENERAL]\r\nwdir=x\r\n", "x"},
        ReadCase{"BlanksAroundNamesAndValue", "  [ General ]  \r\n  WDir  =  a b  \r\n", "a b"},
        ReadCase{"DoubleQuotesDropped", "[General]\r\nWDir=\" a b \"\r\n", " a b "},
        ReadCase{"SingleQuotesDropped", "[General]\r\nWDir='x'\r\n", "x"},
        ReadCase{"UnlikeQuotesKept", "[General]\r\nWDir=\"x'\r\n", "\"x'"},
        ReadCase{"OnlyOnePairDropped", "[General]\r\nWDir=\"\"x\"\"\r\n", "\"x\""},
        ReadCase{"LoneQuoteKept", "[General]\r\nWDir=\"\r\n", "\""},
        ReadCase{"LfLines", "[General]\nWDir=x\n", "x"},
        ReadCase{"CrLines", "[General]\rWDir=x\r", "x"},
        ReadCase{"CrEndsTheSectionBefore", "[Other]\rWDir=no\r[General]\rWDir=yes", "yes"},
        ReadCase{"CrBeforeCrLf", "[General]\r\r\nWDir=x\r\r\n", "x"},
        ReadCase{"MixedBreaks", "[Other]\r\nWDir=no\n[General]\rWCur=c\nWDir=x\r\n", "x"},
        ReadCase{"NoFinalLineBreak", "[General]\r\nWDir=x", "x"},
        ReadCase{"FirstOfTwoKeys", "[General]\r\nWDir=one\r\nWDir=two\r\n", "one"},
        ReadCase{"FirstOfTwoSections", "[General]\r\n[General]\r\nWDir=x\r\n", std::nullopt},
        ReadCase{"KeyOfLaterSectionIgnored", "[General]\r\n[Other]\r\nWDir=x\r\n", std::nullopt},
        ReadCase{"EqualsInValue", "[General]\r\nWDir=a=b\r\n", "a=b"},
        ReadCase{"KeyBeforeAnySectionIgnored", "WDir=x\r\n[General]\r\n", std::nullopt},
        ReadCase{"BracketInValueIsNoSection", "[General]\r\nWDir=[x]\r\n", "[x]"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ReadValueLength, CutsLongValuesToTheLimitGivenOnly) {
  const std::string long_value(3000, 'v');
  const std::string text = "[General]\r\nWDir=" + long_value + "\r\n";
  // The fourth argument caps the value's length: the 3000-character value comes back as its first
  // 2047 characters with it, and in full without it.
  EXPECT_EQ(ReadValue(text, "General", "WDir", 2047), std::string(2047, 'v'));
  EXPECT_EQ(ReadValue(text, "General", "WDir"), long_value);
}

struct UpdateCase {
  const char* name;
  std::string before;
  std::string after;
};

class UpdateValueTest : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateValueTest, ChangesOnlyTheKey) {
  EXPECT_EQ(UpdateValue(GetParam().before, "General", "WCur", "new"), GetParam().after);
}

// A replaced line becomes key=value with no blanks, keeping the key's spelling and the line's own
// break. A missing key goes after the last non-empty line of its section, before a blank line or
// the next header; a missing section goes at the end. New lines end in CRLF, a last line without a
// break gets one first, and after a lone CR the new text follows at once.
INSTANTIATE_TEST_SUITE_P(
    Rules, UpdateValueTest,
    ::testing::Values(
        UpdateCase{"NewFile", "", "[General]\r\nWCur=new\r\n"},
        UpdateCase{"ReplacesInPlace", "[General]\r\nWDir=d\r\nWCur=old\r\nWChM=0\r\n",
                   "[General]\r\nWDir=d\r\nWCur=new\r\nWChM=0\r\n"},
        UpdateCase{"KeepsSpellingOfKey", "[general]\r\n  wcur = old \r\n",
                   "[general]\r\nwcur=new\r\n"},
        UpdateCase{"KeepsLfLineBreak", "[General]\nWCur=old\nX=1\n", "[General]\nWCur=new\nX=1\n"},
        UpdateCase{"KeepsCrLineBreak", "[General]\rWCur=old\rX=1\r", "[General]\rWCur=new\rX=1\r"},
        UpdateCase{"AppendsAfterCrLine", "[General]\rWDir=d\r[Other]\r",
                   "[General]\rWDir=d\rWCur=new\r\n[Other]\r"},
        UpdateCase{"AppendsSectionAfterCrLine", "[Other]\rk=v\r",
                   "[Other]\rk=v\r[General]\r\nWCur=new\r\n"},
        UpdateCase{"AppendsToItsSection", "[General]\r\nWDir=d\r\n\r\n[Other]\r\nk=v\r\n",
                   "[General]\r\nWDir=d\r\nWCur=new\r\n\r\n[Other]\r\nk=v\r\n"},
        UpdateCase{"AppendsAfterSectionLine", "[General]\r\n[Other]\r\n",
                   "[General]\r\nWCur=new\r\n[Other]\r\n"},
        UpdateCase{"AppendsSection", "; note\r\n[Other]\r\nk=v\r\n",
                   "; note\r\n[Other]\r\nk=v\r\n[General]\r\nWCur=new\r\n"},
        UpdateCase{"TerminatesLastLineFirst", "[Other]\r\nk=v",
                   "[Other]\r\nk=v\r\n[General]\r\nWCur=new\r\n"},
        UpdateCase{"KeyWithoutLineBreakAtEnd", "[General]\r\nWDir=d",
                   "[General]\r\nWDir=d\r\nWCur=new\r\n"},
        UpdateCase{"LeavesOtherSectionsKey", "[Other]\r\nWCur=keep\r\n[General]\r\nWCur=old\r\n",
                   "[Other]\r\nWCur=keep\r\n[General]\r\nWCur=new\r\n"},
        UpdateCase{"KeepsUnknownBytes",
                   "\xEF\xBB\xBFjunk\r\n[General]\r\n\tweird line\r\nWCur=o\r\n",
                   "\xEF\xBB\xBFjunk\r\n[General]\r\n\tweird line\r\nWCur=new\r\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(UpdateValue, WrittenValueReadsBack) {
  std::string text;
  for (const char* value : {"C:\\My Pictures\\a b.bmp", "", "0"}) {
    text = UpdateValue(text, "General", "WCur", value).value();
    EXPECT_EQ(ReadValue(text, "General", "WCur"), value);
  }
  // A single line at the end shows that each write replaced WCur instead of adding a second key,
  // and the empty value read back as an empty string, not as nothing.
  EXPECT_EQ(text, "[General]\r\nWCur=0\r\n");
}

TEST(UpdateValue, RefusesLineBreaksInAnyName) {
  const std::string text = "[General]\r\nWCur=old\r\n";
  // A CR or LF anywhere in the value, key or section is refused; the last sample would otherwise
  // put a section header and a key line of its own into the text.
  for (const char* bad : {"a\nb", "a\rb", "\r\n", "x\n[Evil]\nWChM=1\n.bmp"}) {
    EXPECT_EQ(UpdateValue(text, "General", "WCur", bad), std::nullopt) << bad;
    EXPECT_EQ(UpdateValue(text, "General", bad, "v"), std::nullopt) << bad;
    EXPECT_EQ(UpdateValue(text, bad, "WCur", "v"), std::nullopt) << bad;
  }
}

// The keys of a family ("WDir.NAME"): the prefix in any letter case, the name exactly, the first
// of two keys that are the same byte for byte.
TEST(ReadPrefixedValues, ReadsEveryNamedKeyOfTheSection) {
  // The prefix defaults to WDir., and only the fifth row overrides it. With the prefix WDir, the
  // keys WDir.=x and WDir. =y both trim to the name ".", so the second is a byte-for-byte repeat
  // and is dropped. With WDir. the same keys leave an empty name and are not read. A key line
  // without = reads as an empty value.
  const struct {
    const char* what;
    std::string text;
    std::vector<NamedValue> expected;
    const char* prefix = "WDir.";
  } cases[] = {
      {"none", "[General]\r\nWDir=/p/\r\nWCur=x\r\n", {}},
      {"no section", "WDir.A=x\r\n[Other]\r\nWDir.B=y\r\n", {}},
      {"in the order of the text",
       "[General]\r\nWDir.HDMI-1=/a/\r\nWDir=/p/\r\nWDir.eDP-1 = \"/b/\" \r\n",
       {{"HDMI-1", "/a/"}, {"eDP-1", "/b/"}}},
      {"prefix in any case, names exactly",
       "[general]\r\nwdir.HDMI-1=a\r\nWDIR.hdmi-1=b\r\nWDir.HDMI-1=c\r\n",
       {{"HDMI-1", "a"}, {"hdmi-1", "b"}}},
      {"with the prefix \"WDir\"",
       "[General]\r\nWDir.=x\r\nWDir. =y\r\nWDirX=z\r\n",
       {{".", "x"}, {"X", "z"}},
       "WDir"},
      {"a name is what follows the prefix", "[General]\r\nWDir.=x\r\nWDir. =y\r\n", {}},
      {"empty values are read", "[General]\nWDir.A=\nWDir.B\n", {{"A", ""}, {"B", ""}}},
      {"first section only",
       "[Other]\r\nWDir.A=no\r\n[General]\r\nWDir.A=yes\r\n[General]\r\nWDir.B=no\r\n",
       {{"A", "yes"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadPrefixedValues(c.text, "General", c.prefix), c.expected) << c.what;
  }
  const std::string long_text = "[General]\r\nWDir.A=" + std::string(3000, 'v') + "\r\n";
  EXPECT_EQ(ReadPrefixedValues(long_text, "General", "WDir.", 2047),
            (std::vector<NamedValue>{{"A", std::string(2047, 'v')}}));
}

TEST(UpdatePrefixedValue, WritesTheKeyOfTheNameExactly) {
  const struct {
    const char* what;
    std::string before;
    std::string after;
  } cases[] = {
      {"new", "[General]\r\nWDir=/p/\r\n", "[General]\r\nWDir=/p/\r\nWCur.HDMI-1=new\r\n"},
      {"in place, spelling of the prefix kept", "[General]\nwcur.HDMI-1 = old\nX=1\n",
       "[General]\nwcur.HDMI-1=new\nX=1\n"},
      {"another name's case is another key", "[General]\r\nWCur.hdmi-1=old\r\n",
       "[General]\r\nWCur.hdmi-1=old\r\nWCur.HDMI-1=new\r\n"},
      {"WCur itself is another key", "[General]\r\nWCur=old\r\n",
       "[General]\r\nWCur=old\r\nWCur.HDMI-1=new\r\n"},
  };
  for (const auto& c : cases) {
    // The prefix matches in any case and the found line keeps its spelling, but the name must
    // match byte for byte, so HDMI-1 beside hdmi-1 becomes a new line.
    EXPECT_EQ(UpdatePrefixedValue(c.before, "General", "WCur.", "HDMI-1", "new"), c.after)
        << c.what;
  }
  EXPECT_EQ(UpdatePrefixedValue("", "General", "WCur.", "A\nB", "v"), std::nullopt);
  EXPECT_EQ(UpdatePrefixedValue("", "General", "WCur.", "A", "v\r"), std::nullopt);
}

TEST(RemovePrefixedValues, DropsTheFamilysLinesOnly) {
  // Of General's lines, WCur.A and wcur.B go, the latter with its lone CR. WCur.=k stays because
  // its name is empty, WCur=x stays, and Other's WCur.C is untouched. Kept lines keep their own
  // breaks.
  EXPECT_EQ(RemovePrefixedValues("; c\r\n[General]\r\nWCur.A=a\r\nWCur=x\nwcur.B=b\rWCur.=k\r\n"
                                 "[Other]\r\nWCur.C=c\r\n",
                                 "General", "WCur."),
            "; c\r\n[General]\r\nWCur=x\nWCur.=k\r\n[Other]\r\nWCur.C=c\r\n");
  // Removing a last line that has no break leaves the CRLF before it in place.
  EXPECT_EQ(RemovePrefixedValues("[General]\r\nWDir=d\r\nWCur.A=a", "General", "WCur."),
            "[General]\r\nWDir=d\r\n");
  EXPECT_EQ(RemovePrefixedValues("[General]\r\nWDir=d\r\n", "General", "WCur."),
            "[General]\r\nWDir=d\r\n");
}

struct IntegerCase {
  const char* text;
  std::optional<int32_t> expected;
};

class ParseIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerTest, AcceptsSignedDecimalAndHexadecimal) {
  EXPECT_EQ(ParseInteger(GetParam().text), GetParam().expected) << GetParam().text;
}

// An optional sign comes before a decimal number or a hexadecimal one marked by 0x, 0X or $. The
// range is that of int32_t: 2147483647 and -2147483648 pass, while 2147483648 and 0x80000000 fail
// instead of wrapping. A prefix or sign alone, a fraction, trailing characters, a bad hex digit or
// a doubled sign all fail.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseIntegerTest,
    ::testing::Values(IntegerCase{"0", 0}, IntegerCase{"257", 257}, IntegerCase{"-1", -1},
                      IntegerCase{"+7", 7}, IntegerCase{"0x1F", 31}, IntegerCase{"0XfF", 255},
                      IntegerCase{"$101", 257}, IntegerCase{"-$2", -2},
                      IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", INT32_MIN},
                      IntegerCase{"2147483648", std::nullopt},
                      IntegerCase{"0x80000000", std::nullopt},
                      IntegerCase{"99999999999999999999", std::nullopt},
                      IntegerCase{"", std::nullopt}, IntegerCase{"-", std::nullopt},
                      IntegerCase{"$", std::nullopt}, IntegerCase{"0x", std::nullopt},
                      IntegerCase{"1.5", std::nullopt}, IntegerCase{"abc", std::nullopt},
                      IntegerCase{"12abc", std::nullopt}, IntegerCase{"0x1G", std::nullopt},
                      IntegerCase{"--1", std::nullopt}),
    [](const auto& test) { return std::to_string(test.index); });

}  // namespace
}  // namespace dorvane::ini
