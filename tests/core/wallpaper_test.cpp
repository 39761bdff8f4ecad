#include "core/wallpaper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "base/errors.h"
#include "core/current_shell.h"
#include "shell/shell.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_dir.h"

namespace dorvane {
namespace {

namespace fs = std::filesystem;

TEST(SetWallpaper, HandsAnExistingFileToTheSystemUnchanged) {
  test::TempDir dir;
  test::RecordingShell shell;
  const std::string text_file = dir.Write("notes.txt", "no picture");
  EXPECT_EQ(SetWallpaper(text_file), "");
  EXPECT_EQ(SetWallpaper(text_file), "");  // the current one is set again
  EXPECT_EQ(shell.wallpapers, (std::vector<std::string>{text_file, text_file}));
}

// A picture the desktop refused is a failure whose text names the file and the reason.
TEST(SetWallpaper, ARefusedPictureIsReportedWithItsReason) {
  test::TempDir dir;
  test::RecordingShell shell;
  const std::string picture = dir.Write("a.bmp", "BM");
  shell.wallpaper_failure = Failure{"set the wallpaper " + picture, "X11 root window: no X display",
                                    FailureKind::kUnavailable};
  EXPECT_EQ(SetWallpaper(picture),
            "Unable to set the wallpaper " + picture + ": X11 root window: no X display");
  EXPECT_EQ(shell.wallpapers, std::vector<std::string>{picture});
  // A missing file keeps its own text.
  EXPECT_EQ(SetWallpaper(dir.Path() + "gone.bmp"), "Can't find : " + dir.Path() + "gone.bmp");
}

// The set-file mode with the settings' fit: the desktop's own placement as before, any other fit
// one picture on every monitor through a layout (span: across all of them).
TEST(SetWallpaper, PlacesThePictureByTheFit) {
  for (const Fit fit : {Fit::kDesktop, Fit::kFill, Fit::kFit, Fit::kStretch, Fit::kCenter,
                        Fit::kTile, Fit::kSpan}) {
    SCOPED_TRACE(static_cast<int>(fit));
    test::TempDir dir;
    test::RecordingShell shell;
    shell.monitors = {{"L", {0, 0, 1280, 720}, {1280, 720}},
                      {"R", {1280, 0, 1024, 768}, {2048, 1536}}};
    const std::string picture = dir.Write("a.bmp", "BM");
    EXPECT_EQ(SetWallpaper(picture, fit), "");
    const std::string missing = dir.Path() + "missing.bmp";
    EXPECT_EQ(SetWallpaper(missing, fit), "Can't find : " + missing);
#ifdef _WIN32
    const std::string handed = picture;
#else
    const std::string handed = fs::canonical(picture).string();
#endif
    if (fit == Fit::kDesktop) {
      EXPECT_EQ(shell.wallpapers, std::vector<std::string>{handed});
      EXPECT_TRUE(shell.layouts.empty());
    } else {
      EXPECT_TRUE(shell.wallpapers.empty());
      EXPECT_EQ(shell.layouts, (std::vector<shell::WallpaperLayout>{{fit, {{"", handed}}}}));
    }
  }
}

// A layout the desktop refused is reported as a refused picture is.
TEST(SetWallpaper, ARefusedLayoutIsReportedWithItsReason) {
  test::TempDir dir;
  test::RecordingShell shell;
  const std::string picture = dir.Write("a.bmp", "BM");
  shell.wallpaper_failure =
      Failure{"show the wallpaper", "no desktop takes it", FailureKind::kUnavailable};
  EXPECT_EQ(SetWallpaper(picture, Fit::kFill),
            "Unable to set the wallpaper " + picture + ": no desktop takes it");
  EXPECT_EQ(shell.layouts.size(), 1u);
}

TEST(SetWallpaper, MissingFilesAndDirectoriesAreReported) {
  test::TempDir dir;
  test::RecordingShell shell;
  const std::string folder = dir.MakeDir("folder.bmp");
  for (const std::string& name : {std::string(), dir.Path() + "missing.bmp", folder}) {
    EXPECT_EQ(SetWallpaper(name), "Can't find : " + name);
  }
  EXPECT_TRUE(shell.wallpapers.empty());
}

// What a name hands to the desktop: the very file the check found, or nothing when the name
// leads to no regular file. `make` builds the case in the folder and returns the argument;
// `handed` is the name the desktop gets, below the folder's resolved path, or null for "Can't
// find".
struct NameCase {
  const char* what;
  std::function<std::string(const test::TempDir&)> make;
  const char* handed;
};

// Runs each case in a folder of its own, with the current directory there for relative names.
void ExpectNamesHandedOn(const std::vector<NameCase>& cases) {
  const fs::path start = fs::current_path();
  for (const NameCase& c : cases) {
    test::TempDir dir;
    test::RecordingShell shell;
    fs::current_path(dir.Path());
    const std::string argument = c.make(dir);
    const std::string text = SetWallpaper(argument);
    fs::current_path(start);
    if (c.handed == nullptr) {
      EXPECT_EQ(text, "Can't find : " + argument) << c.what;
      EXPECT_TRUE(shell.wallpapers.empty()) << c.what;
    } else {
      EXPECT_EQ(text, "") << c.what;
#ifdef _WIN32
      const std::string base = "";
#else
      const std::string base = fs::canonical(dir.Path()).string() + "/";
#endif
      EXPECT_EQ(shell.wallpapers, std::vector<std::string>{base + c.handed}) << c.what;
    }
  }
}

#ifndef _WIN32
// Linux hands on the file's own full name: the kernel resolves ".." after a link to a folder in
// that folder's parent, where the desktop, tidying the name as text, would find another picture.
TEST(SetWallpaper, HandsOnTheFileTheCheckFound) {
  ExpectNamesHandedOn({
      {"a plain name", [](const test::TempDir& d) { return d.Write("a.bmp", "BM"); }, "a.bmp"},
      {"a relative name",
       [](const test::TempDir& d) {
         d.Write("a.bmp", "BM");
         return std::string("./a.bmp");
       },
       "a.bmp"},
      {"a link to a file",
       [](const test::TempDir& d) {
         d.MakeDir("pics");
         d.Write("pics/a.bmp", "BM");
         fs::create_symlink("pics/a.bmp", d.Path() + "link.bmp");
         return d.Path() + "link.bmp";
       },
       "pics/a.bmp"},
      {"\"..\" after a link to a folder elsewhere",
       [](const test::TempDir& d) {
         d.MakeDir("work");
         d.Write("work/x.bmp", "decoy");
         d.MakeDir("far");
         d.MakeDir("far/inner");
         d.Write("far/x.bmp", "BM");
         fs::create_symlink(d.Path() + "far/inner", d.Path() + "work/link");
         fs::current_path(d.Path() + "work");
         return std::string("link/../x.bmp");
       },
       "far/x.bmp"},
      {"a wallpaper directory that holds \"..\"",
       [](const test::TempDir& d) {
         d.MakeDir("real");
         d.MakeDir("real/pics");
         d.Write("real/x.bmp", "BM");
         fs::create_symlink(d.Path() + "real/pics", d.Path() + "dir");
         return d.Path() + "dir/../x.bmp";
       },
       "real/x.bmp"},
      {"a name that ends in a blank",
       [](const test::TempDir& d) {
         d.Write("y.bmp", "decoy");
         return d.Write("y.bmp ", "BM");
       },
       "y.bmp "},
      {"a folder", [](const test::TempDir& d) { return d.MakeDir("folder.bmp"); }, nullptr},
      {"a link to a folder",
       [](const test::TempDir& d) {
         fs::create_symlink(d.MakeDir("folder"), d.Path() + "link.bmp");
         return d.Path() + "link.bmp";
       },
       nullptr},
      {"a pipe named like a picture",
       [](const test::TempDir& d) {
         EXPECT_EQ(::mkfifo((d.Path() + "x.jpg").c_str(), 0666), 0);
         return d.Path() + "x.jpg";
       },
       nullptr},
      {"a link to a pipe",
       [](const test::TempDir& d) {
         EXPECT_EQ(::mkfifo((d.Path() + "fifo").c_str(), 0666), 0);
         fs::create_symlink(d.Path() + "fifo", d.Path() + "x.bmp");
         return d.Path() + "x.bmp";
       },
       nullptr},
      {"a device that reads forever", [](const test::TempDir&) { return std::string("/dev/zero"); },
       nullptr},
      {"a link to nothing",
       [](const test::TempDir& d) {
         fs::create_symlink(d.Path() + "gone.bmp", d.Path() + "x.bmp");
         return d.Path() + "x.bmp";
       },
       nullptr},
      {"a file named as a folder", [](const test::TempDir& d) { return d.Write("a.bmp") + "/"; },
       nullptr},
  });
}
#else
// Windows hands the name on as given, relative or not; a device or a folder is no picture.
TEST(SetWallpaper, HandsOnTheNameOfARegularFileUnchanged) {
  // A pipe that exists, so that only its kind refuses it.
  const std::string pipe_name =
      "\\\\.\\pipe\\dorvane-test-" + std::to_string(::GetCurrentProcessId());
  const HANDLE pipe = ::CreateNamedPipeA(pipe_name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1,
                                         0, 0, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  ExpectNamesHandedOn({
      {"a relative name",
       [](const test::TempDir& d) {
         d.Write("a.bmp", "BM");
         return std::string("a.bmp");
       },
       "a.bmp"},
      {"a relative name with \"..\"",
       [](const test::TempDir& d) {
         d.MakeDir("sub");
         d.Write("a.bmp", "BM");
         return std::string("sub\\..\\a.bmp");
       },
       "sub\\..\\a.bmp"},
      {"a folder", [](const test::TempDir& d) { return d.MakeDir("folder.bmp"); }, nullptr},
      {"the null device", [](const test::TempDir&) { return std::string("NUL"); }, nullptr},
      {"the null device as a picture's name",
       [](const test::TempDir&) { return std::string("nul.bmp"); }, nullptr},
      {"a console device", [](const test::TempDir&) { return std::string("\\\\.\\CON"); }, nullptr},
      {"a named pipe", [&pipe_name](const test::TempDir&) { return pipe_name; }, nullptr},
  });
  ::CloseHandle(pipe);
}
#endif

// Without a shell in place (the program installs the system's) a wallpaper is refused aloud rather
// than dropped.
TEST(SetWallpaper, WithoutAShellInPlaceIsRefused) {
  test::TempDir dir;
  const std::string picture = dir.Write("a.bmp", "BM");
  ASSERT_EQ(shell::InstalledShell(), nullptr);
  try {
    SetWallpaper(picture);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.ClassName(), "EInvalidOperation");
    EXPECT_EQ(std::string(error.what()).rfind("No desktop shell is in place", 0), 0u);
  }
  {
    test::RecordingShell shell;
    EXPECT_EQ(&CurrentShell(), &shell);
  }
  EXPECT_THROW(CurrentShell(), Error);
}

}  // namespace
}  // namespace dorvane
