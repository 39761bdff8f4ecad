// The Windows services themselves, against the system (Wine here): text order, directory search,
// settings-file replacement (the shell's own: tests/shell/win32/).
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h:
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/options.h"
#include "platform/collation.h"
#include "platform/directory_listing.h"
#include "platform/filesystem.h"
#include "platform/settings_place.h"
#include "tests/support/program_dir.h"
#include "tests/support/scoped_app_data.h"
#include "tests/support/temp_dir.h"

namespace dorvane::platform {
namespace {

using test::TempDir;

int Sign(int value) {
  return (value > 0) - (value < 0);
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Every entry of a directory, "." and ".." left out.
std::vector<std::string> DirectoryEntries(const std::string& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  HANDLE search = ::FindFirstFileA((dir + "*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = entry.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (::FindNextFileA(search, &entry));
  ::FindClose(search);
  return Sorted(names);
}

// Clears the attributes the test set, so that the temporary folder can be removed.
class AttributeReset {
 public:
  AttributeReset() = default;
  AttributeReset(const AttributeReset&) = delete;
  AttributeReset& operator=(const AttributeReset&) = delete;
  ~AttributeReset() {
    for (const std::string& path : paths_)
      ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  void Set(const std::string& path, DWORD attributes) {
    paths_.push_back(path);
    ASSERT_TRUE(::SetFileAttributesA(path.c_str(), attributes)) << path;
  }

 private:
  std::vector<std::string> paths_;
};

TEST(Win32Collation, KeysOrderAsCompareStringIgnoringCase) {
  // Case variants, digits, the characters word sort treats apart ("-", "'"), accented letters of
  // the ANSI code page, prefixes and whole paths.
  const std::vector<std::string> texts = {"",
                                          "a",
                                          "A",
                                          "ab",
                                          "a b",
                                          "a.bmp",
                                          "A.BMP",
                                          "b.bmp",
                                          "B2.bmp",
                                          "b10.bmp",
                                          "b2.bmp",
                                          "co-op.bmp",
                                          "coop.bmp",
                                          "co_op.bmp",
                                          "c'est.bmp",
                                          "cest.bmp",
                                          "z.bmp",
                                          "\xe9t\xe9.bmp",
                                          "Ete.bmp",
                                          "eta.bmp",
                                          "\xc4pfel",
                                          "apfel",
                                          "_x.bmp",
                                          "~x.bmp",
                                          "1.bmp",
                                          "C:\\w\\a.bmp",
                                          "c:\\W\\A.BMP",
                                          "C:\\w\\a\\b.bmp",
                                          "C:\\w\\ab.bmp"};
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      const int system =
          ::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1);
      ASSERT_NE(system, 0);
      const std::string key_a = CollationKey(a);
      const std::string key_b = CollationKey(b);
      EXPECT_EQ(Sign(system - CSTR_EQUAL), Sign(key_a.compare(key_b)))
          << "[" << a << "] vs [" << b << "]";
    }
  }
}

TEST(Win32FileSystem, ExistenceTellsFilesFromDirectories) {
  TempDir dir;
  const std::string file = dir.Write("file.bmp");
  const std::string sub = dir.MakeDir("sub.bmp");
  struct Case {
    std::string path;
    bool file, directory;
  } cases[] = {
      {file, true, false},       {sub, false, true},
      {sub + "\\", false, true}, {dir.Path() + "missing", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.path), c.file) << c.path;
    EXPECT_EQ(DirectoryExists(c.path), c.directory) << c.path;
  }
}

// Files of every attribute count; folders never do.
TEST(Win32FileSystem, BitmapSearchTakesEveryAttributeButNoFolder) {
  TempDir dir;
  AttributeReset reset;
  dir.Write("plain.bmp");
  dir.Write("UPPER.BMP");
  reset.Set(dir.Write("hidden.bmp"), FILE_ATTRIBUTE_HIDDEN);
  reset.Set(dir.Write("system.bmp"), FILE_ATTRIBUTE_SYSTEM);
  reset.Set(dir.Write("readonly.bmp"), FILE_ATTRIBUTE_READONLY);
  dir.MakeDir("folder.bmp");
  reset.Set(dir.MakeDir("hidden folder.bmp"), FILE_ATTRIBUTE_HIDDEN);
  dir.Write("picture.txt");
  dir.Write("bmp");
  dir.Write("plain.bmp.txt");
  EXPECT_EQ(Sorted(FindBitmapEntries(dir.Path()).value_or(std::vector<std::string>{})),
            Sorted({"plain.bmp", "UPPER.BMP", "hidden.bmp", "system.bmp", "readonly.bmp"}));
}

// The system's search matches a pattern against the short (8.3) name of a file too, so that
// "x.bmpold" (short name like "XBMPOL~1.BMP") would pass for "*.bmp"; each long name must match
// itself. Long names with short names that do match stay.
TEST(Win32FileSystem, SearchMatchesTheLongNamesOnly) {
  TempDir dir;
  const struct {
    const char* name;
    bool bitmap;  // found by "*.bmp"
    bool photo;   // found by "*.jpg;*.bmp"
  } cases[] = {
      {"x.bmpold", false, false},
      {"Holiday photo.bmpold", false, false},
      {"y.bmp~1", false, false},
      {"z.jpgx", false, false},
      {"a.bmp", true, true},
      {"Long holiday name.bmp", true, true},
      {"several.dots.in.the.name.bmp", true, true},
      {"Long holiday name.jpg", false, true},
      {"b.JPG", false, true},
  };
  std::vector<std::string> bitmaps, photos;
  for (const auto& c : cases) {
    dir.Write(c.name);
    if (c.bitmap) bitmaps.push_back(c.name);
    if (c.photo) photos.push_back(c.name);
  }
  EXPECT_EQ(Sorted(FindBitmapEntries(dir.Path()).value_or(std::vector<std::string>{})),
            Sorted(bitmaps));
  EXPECT_EQ(
      Sorted(
          FindBitmapEntries(dir.Path(), {"*.jpg", "*.bmp"}).value_or(std::vector<std::string>{})),
      Sorted(photos));

  // Whether the system here shows the fault at all: a short name that "*.bmp" matches.
  WIN32_FIND_DATAA entry;
  const HANDLE search = ::FindFirstFileA((dir.Path() + "x.bmpold").c_str(), &entry);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  ::FindClose(search);
  RecordProperty("short_name_of_x.bmpold", entry.cAlternateFileName);
}

// This test program runs in the system's ANSI code page (Wine's is 1252): a name that the code
// page cannot hold is passed over, since its 8-bit form would name no file, while one it holds
// comes through exactly.
TEST(Win32FileSystem, BitmapSearchPassesOverNamesTheCodePageCannotHold) {
  ASSERT_NE(::GetACP(), static_cast<UINT>(CP_UTF8));
  TempDir dir;
  std::wstring wide_dir(dir.Path().begin(), dir.Path().end());
  for (const wchar_t* name :
       {L"\x65E5\x672C\x306E\x5C71.bmp", L"a\x0101.bmp", L"caf\x00E9.bmp", L"b.bmp"}) {
    const HANDLE file = ::CreateFileW((wide_dir + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ::CloseHandle(file);
  }
  // 日本の山 has no place in 1252, nor ā (which the 8-bit calls would turn into "a").
  const std::string cafe = "caf\xE9.bmp";
  EXPECT_EQ(Sorted(FindBitmapEntries(dir.Path()).value_or(std::vector<std::string>{})),
            Sorted({cafe, "b.bmp"}));
  EXPECT_TRUE(FileExists(dir.Path() + cafe));
}

TEST(Win32FileSystem, BitmapSearchFindsNothingWithoutBitmapsOrDirectory) {
  TempDir dir;
  dir.Write("picture.txt");
  EXPECT_FALSE(FindBitmapEntries(dir.Path()).has_value());
  EXPECT_FALSE(FindBitmapEntries(dir.Path() + "missing\\").has_value());
}

TEST(Win32FileSystem, ReadsWholeFilesByteForByte) {
  TempDir dir;
  const std::string content("[General]\r\nWDir=C:\\x\\\r\n\0tail\xff", 26);
  EXPECT_EQ(ReadWholeFile(dir.Write("a.ini", content)).ToOptional(), content);
  EXPECT_EQ(ReadWholeFile(dir.Write("empty.ini", "")).ToOptional(), std::string());
  EXPECT_FALSE(ReadWholeFile(dir.Path() + "missing.ini").has_value());
  EXPECT_FALSE(ReadWholeFile(dir.MakeDir("folder")).has_value());
}

TEST(Win32FileSystem, ReplacementCreatesAndReplacesLeavingNothingBehind) {
  TempDir dir;
  const std::string path = dir.Path() + "dorvane.ini";
  ASSERT_TRUE(ReplaceFileAtomically(path, "first, longer content\r\n"));
  EXPECT_EQ(dir.Read("dorvane.ini"), "first, longer content\r\n");
  ASSERT_TRUE(ReplaceFileAtomically(path, "second\r\n"));
  EXPECT_EQ(dir.Read("dorvane.ini"), "second\r\n");
  ASSERT_TRUE(ReplaceFileAtomically(path, ""));
  EXPECT_EQ(dir.Read("dorvane.ini"), "");
  EXPECT_EQ(DirectoryEntries(dir.Path()), std::vector<std::string>{"dorvane.ini"});
}

TEST(Win32FileSystem, ReplacementKeepsAHiddenFileHidden) {
  TempDir dir;
  AttributeReset reset;
  const std::string path = dir.Write("dorvane.ini", "old");
  reset.Set(path, FILE_ATTRIBUTE_HIDDEN);
  if ((::GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN) == 0) {
    GTEST_SKIP() << "this file system keeps no hidden mark";
  }
  ASSERT_TRUE(ReplaceFileAtomically(path, "new"));
  EXPECT_EQ(dir.Read("dorvane.ini"), "new");
  EXPECT_NE(::GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST(Win32FileSystem, ReplacementRefusesWhatCannotBeWritten) {
  TempDir dir;
  AttributeReset reset;
  const std::string read_only = dir.Write("read-only.ini", "kept");
  reset.Set(read_only, FILE_ATTRIBUTE_READONLY);
  const std::string folder = dir.MakeDir("folder.ini");
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"read-only file", read_only},
      {"directory in the way", folder},
      {"missing directory", dir.Path() + "missing\\dorvane.ini"},
  };
  for (const Case& c : cases) EXPECT_FALSE(ReplaceFileAtomically(c.path, "new")) << c.what;
  EXPECT_EQ(dir.Read("read-only.ini"), "kept");
  EXPECT_EQ(DirectoryEntries(dir.Path()), Sorted({"read-only.ini", "folder.ini"}));
}

TEST(Win32FileSystem, ReadingForAnUpdateTellsMissingFromUnreadable) {
  TempDir dir;
  const std::string path = dir.Write("dorvane.ini", "[General]\r\n");
  EXPECT_EQ(ReadFileToUpdate(path).ToOptional(), "[General]\r\n");
  EXPECT_EQ(ReadFileToUpdate(dir.Path() + "missing.ini").ToOptional(), std::string());
  EXPECT_EQ(ReadFileToUpdate(dir.Path() + "missing\\dorvane.ini").ToOptional(), std::string());
  // Another process holding the file without sharing it makes it unreadable, not missing.
  const HANDLE held = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadFileToUpdate(path).ToOptional(), std::nullopt);
  ::CloseHandle(held);
}

// A settings file that cannot be read is reported and left as it is, not rebuilt from nothing;
// values are cut where the profile functions cut them.
TEST(Win32Settings, UnreadableFileIsLeftAloneAndLongValuesAreCut) {
  test::ProgramDir dir;
  const std::string long_dir = "C:\\" + std::string(3000, 'd') + "\\";
  const std::string text = "[General]\r\nWDir=" + long_dir + "\r\n[Other]\r\nk=v\r\n";
  const std::string path = dir.Write("dorvane.ini", text);
  EXPECT_EQ(LoadOptions(path, "").wallpaper_dir, long_dir.substr(0, 2047));

  const HANDLE held = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  try {
    SaveOptions(path, WallpaperOptions{"C:\\p\\", "", 0, ""});
    ADD_FAILURE() << "saved over a file it could not read";
  } catch (const IniWriteError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Unable to write to " + path + ": the file cannot be read");
  }
  ::CloseHandle(held);
  EXPECT_EQ(dir.Settings(), text);
}

// A failure names the attempt and its path, and carries the system's code, its text and the kind
// callers tell apart.
TEST(Win32FileSystem, FailuresCarryTheAttemptTheSystemsReasonAndTheKind) {
  TempDir dir;
  AttributeReset reset;
  const std::string read_only = dir.Write("read-only.ini", "kept");
  reset.Set(read_only, FILE_ATTRIBUTE_READONLY);
  const std::string missing = dir.Path() + "missing.ini";
  const std::string missing_dir = dir.Path() + "missing";
  const auto failure_of = [](const auto& result) {
    return result ? std::nullopt : std::optional<Failure>(result.failure());
  };
  const struct {
    const char* what;
    std::optional<Failure> failure;
    std::string context;
    DWORD code;
    FailureKind kind;
  } checks[] = {
      {"reading a missing file", failure_of(ReadWholeFile(missing)), "open " + missing,
       ERROR_FILE_NOT_FOUND, FailureKind::kNotFound},
      {"listing a missing directory", failure_of(ListDirectory(missing_dir)), "list " + missing_dir,
       ERROR_PATH_NOT_FOUND, FailureKind::kNotFound},
      {"deleting a missing file", failure_of(DeleteFileAt(missing)), "delete " + missing,
       ERROR_FILE_NOT_FOUND, FailureKind::kNotFound},
      {"replacing a read-only file", failure_of(ReplaceFileAtomically(read_only, "new")),
       "replace " + read_only, ERROR_ACCESS_DENIED, FailureKind::kAccessDenied},
  };
  for (const auto& c : checks) {
    ASSERT_TRUE(c.failure) << c.what;
    EXPECT_EQ(c.failure->context, c.context) << c.what;
    EXPECT_EQ(c.failure->code, static_cast<long>(c.code)) << c.what;
    EXPECT_EQ(c.failure->kind, c.kind) << c.what;
    EXPECT_FALSE(c.failure->reason.empty()) << c.what;
    EXPECT_EQ(c.failure->reason.find_first_of("\r\n"), std::string::npos) << c.what;
    EXPECT_EQ(c.failure->Describe(), c.context + ": " + c.failure->reason) << c.what;
  }
}

TEST(Win32FileSystem, DeletesFiles) {
  TempDir dir;
  const std::string path = dir.Write("a.lnk");
  EXPECT_TRUE(DeleteFileAt(path));
  EXPECT_FALSE(FileExists(path));
  EXPECT_FALSE(DeleteFileAt(path));
}

TEST(Win32FileSystem, ProgramFilePathNamesThisProgram) {
  const Result<std::string> found = ProgramFilePath();
  ASSERT_TRUE(found) << found.failure().Describe();
  const std::string path = *found;
  EXPECT_TRUE(FileExists(path)) << path;
  ASSERT_GT(path.size(), 3u);
  EXPECT_EQ(path.substr(1, 2), ":\\") << path;
  std::string name = path.substr(path.rfind('\\') + 1);
  std::transform(name.begin(), name.end(), name.begin(), [](char c) {
    return static_cast<char>(::tolower(static_cast<unsigned char>(c)));
  });
  EXPECT_EQ(name, "dorvane_platform_tests.exe");
}

// The installer's mark makes a copy installed wherever it lies: its settings go to %APPDATA%, even
// from a folder that holds a settings file and takes new ones. Without the mark the same folder is
// a portable copy's.
TEST(Win32SettingsPlace, TheInstallersMarkSendsTheSettingsToAppData) {
  TempDir dir;
  const std::string program = dir.MakeDir("program") + "\\";
  const std::string app_data = dir.MakeDir("roaming") + "\\";
  const test::ScopedAppData scoped(app_data);
  dir.Write("program\\dorvane.ini", "[General]\r\nWChM=1\r\n");
  EXPECT_FALSE(IsInstalledCopy(program));
  EXPECT_EQ(FindSettingsPlace(program).directory, program);

  dir.Write(std::string("program\\") + kInstallerMarkName, "");
  EXPECT_TRUE(IsInstalledCopy(program));
  const SettingsPlace place = FindSettingsPlace(program);
  EXPECT_EQ(place.directory, app_data + "Dorvane\\");
  EXPECT_TRUE(DirectoryExists(place.directory));
  char pictures[MAX_PATH] = {};
  ASSERT_TRUE(SUCCEEDED(
      ::SHGetFolderPathA(nullptr, CSIDL_MYPICTURES, nullptr, SHGFP_TYPE_CURRENT, pictures)));
  EXPECT_EQ(place.default_wallpaper_dir, std::string(pictures) + "\\");
  // Nothing was left behind by the look at the program's folder.
  EXPECT_EQ(DirectoryEntries(program), Sorted({"dorvane-installed.txt", "dorvane.ini"}));
}

// A folder without the mark that takes no new file (one that is not there takes none) is the
// installed case too; one that takes files is looked at without a trace.
TEST(Win32SettingsPlace, AFolderThatTakesNoFileSendsTheSettingsToAppData) {
  TempDir dir;
  const std::string app_data = dir.MakeDir("roaming") + "\\";
  const test::ScopedAppData scoped(app_data);
  EXPECT_EQ(FindSettingsPlace(dir.Path() + "gone\\").directory, app_data + "Dorvane\\");
  const std::string program = dir.MakeDir("program") + "\\";
  EXPECT_EQ(FindSettingsPlace(program).directory, program);
  EXPECT_EQ(DirectoryEntries(program), std::vector<std::string>{});
}

}  // namespace
}  // namespace dorvane::platform
