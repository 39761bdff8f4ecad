#include "shell/linux/desktop_entry.h"

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "platform/filesystem.h"
#include "shell/system_shell.h"
#include "tests/shell/linux/tricky_paths.h"
#include "tests/support/temp_dir.h"

namespace dorvane::shell::linux_desktop {
namespace {

TEST(DesktopEntryTest, AutostartFolderFollowsTheBaseDirectoryRules) {
  const struct {
    const char* xdg_config_home;
    const char* home;
    std::string folder;
  } cases[] = {
      {"/cfg", "/home/u", "/cfg/autostart"},
      {nullptr, "/home/u", "/home/u/.config/autostart"},
      {"", "/home/u", "/home/u/.config/autostart"},
      {"relative/cfg", "/home/u", "/home/u/.config/autostart"},  // ignored, not relative to cwd
      {"/my config", nullptr, "/my config/autostart"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
      {nullptr, "home", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AutostartFolder(c.xdg_config_home, c.home), c.folder)
        << (c.xdg_config_home ? c.xdg_config_home : "(unset)") << " / "
        << (c.home ? c.home : "(unset)");
  }
}

TEST(DesktopEntryTest, ExecArgumentsAreQuotedAndEscapedOnlyWhereTheFormatAsks) {
  const struct {
    const char* argument;
    const char* quoted;
  } cases[] = {
      {"AUTO", "AUTO"},
      {"", "\"\""},
      {"a b", "\"a b\""},
      {"x=y,z.bmp", "x=y,z.bmp"},
      {"50%", "50%%"},  // no field code may arise, quoted or not
      {"%f", "%%f"},
      {"it's", "\"it's\""},
      {"a\"b", "\"a\\\"b\""},
      {"a\\b", "\"a\\\\b\""},
      {"$HOME", "\"\\$HOME\""},
      {"`id`", "\"\\`id\\`\""},
      {"a;b&c|d<e>f~g*h?i#j(k)l", "\"a;b&c|d<e>f~g*h?i#j(k)l\""},
      {"tab\there", "\"tab\there\""},  // quoted as is; the file's escaping comes later
      {"new\nline", "\"new\nline\""},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuoteExecArgument(c.argument, false), c.quoted) << c.argument;
  }
  EXPECT_EQ(QuoteExecArgument("/usr/bin/dorvane", true), "\"/usr/bin/dorvane\"");
}

TEST(DesktopEntryTest, EntryHoldsTheQuotedProgramAutoAndItsDirectory) {
  EXPECT_EQ(AutoStartEntryText("Dorvane AUTO mode", "/opt/dorvane/dorvane", "AUTO", "/opt/dorvane/")
                .ToOptional(),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Dorvane AUTO mode\n"
            "Exec=\"/opt/dorvane/dorvane\" AUTO\n"
            "Path=/opt/dorvane/\n"
            "Terminal=false\n");
}

// The Exec line as it stands in the file: the argument quoting first, then the string escaping,
// so that a backslash in a path becomes four.
TEST(DesktopEntryTest, ExecLineEscapesTwiceInTheFormatsOrder) {
  const struct {
    const char* program;
    const char* exec_line;
  } cases[] = {
      {"/opt/my apps/d", "Exec=\"/opt/my apps/d\" AUTO"},
      {"/opt/say \"hi\"/d", "Exec=\"/opt/say \\\\\"hi\\\\\"/d\" AUTO"},
      {"/opt/back\\slash/d", "Exec=\"/opt/back\\\\\\\\slash/d\" AUTO"},
      {"/opt/$HOME/d", "Exec=\"/opt/\\\\$HOME/d\" AUTO"},
      {"/opt/`id`/d", "Exec=\"/opt/\\\\`id\\\\`/d\" AUTO"},
      {"/opt/100%/d%f",
       "Exec=/bin/sh -c \"exec \\\\\"\\\\$0\\\\\" \\\\\"\\\\$@\\\\\"\" \"/opt/100%%/d%%f\" AUTO"},
      {"/opt/a=b%/d",
       "Exec=/bin/sh -c \"exec \\\\\"\\\\$0\\\\\" \\\\\"\\\\$@\\\\\"\" \"/opt/a=b%%/d\" AUTO"},
      {"/opt/a=b/d", "Exec=\"/opt/a=b/d\" AUTO"},
      {"/opt/tab\there/d", "Exec=\"/opt/tab\\there/d\" AUTO"},
      {"/opt/new\nline/d", "Exec=\"/opt/new\\nline/d\" AUTO"},
      {"/opt/cr\rhere/d", "Exec=\"/opt/cr\\rhere/d\" AUTO"},
      {"/opt/\xE6\xBC\xA2 \xC3\xA9/d", "Exec=\"/opt/\xE6\xBC\xA2 \xC3\xA9/d\" AUTO"},
  };
  for (const auto& c : cases) {
    const auto text = AutoStartEntryText("n", c.program, "AUTO", "/");
    ASSERT_TRUE(text.has_value()) << c.program;
    EXPECT_NE(text->find(std::string("\n") + c.exec_line + "\n"), std::string::npos)
        << c.program << "\n"
        << *text;
  }
}

TEST(DesktopEntryTest, PathAndNameUseTheStringEscaping) {
  const auto text = AutoStartEntryText(" lead", "/p", "AUTO", "/a\\b\nc\td/");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("\nName=\\slead\n"), std::string::npos) << *text;
  EXPECT_NE(text->find("\nPath=/a\\\\b\\nc\\td/\n"), std::string::npos) << *text;
}

TEST(DesktopEntryTest, ValuesTheFormatCannotHoldGiveNoEntry) {
  for (const char* program :
       {"/opt/bell\a/d", "/opt/esc\x1b/d", "/opt/del\x7f/d", "/opt/latin1-\xE9/d",
        "/opt/cut-\xE6\xBC", "/opt/overlong-\xC0\xAF", "/opt/surrogate-\xED\xA0\x80"}) {
    for (const Result<std::string>& text : {AutoStartEntryText("n", program, "AUTO", "/"),
                                            AutoStartEntryText("n", "/d", "AUTO", program)}) {
      ASSERT_FALSE(text) << program;
      EXPECT_EQ(text.failure().kind, FailureKind::kInvalidData) << program;
    }
  }
}

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};

// Waits up to 20 s for a file to appear and returns its content.
std::optional<std::string> WaitForFile(const std::string& path) {
  for (int i = 0; i < 200; ++i) {
    if (auto content = platform::ReadWholeFile(path)) return *content;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::nullopt;
}

std::vector<std::string> SplitNul(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
    parts.push_back(text.substr(start, end - start));
  }
  return parts;
}

// The entry is started by GLib's own launcher, as a desktop session starts autostart entries: the
// program must receive its own path, the argument AUTO, and run in its directory.
TEST(DesktopEntryTest, EntryStartsTheProgramWithAutoInItsDirectoryWhateverThePath) {
  const char* names[] = {
      "plain",
      "with blanks",
      "say \"hi\"",
      "back\\slash\\",
      "dollar $HOME ${X}",
      "tick `id`",
      "percent %f %% %u",
      "it's;&|<>~*?#()",
      "\xE6\xBC\xA2\xE5\xAD\x97 \xC3\xA9t\xC3\xA9",
      "tab\there",
      "new\nline",
      "a=b",
      "a=b%c",
      "%=x=%%",
  };
  std::vector<std::string> all(std::begin(names), std::end(names));
  for (const std::string& name : test::TrickyNames()) all.push_back(name);
  test::TempDir temp;
  const std::string record = temp.Path() + "record";
  for (const std::string& name : all) {
    SCOPED_TRACE(name);
    const std::string dir = temp.MakeDir(name) + "/";
    const std::string program = dir + name + ".sh";
    temp.Write(name + "/" + name + ".sh", "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" \"$PWD\" >'" +
                                              record + ".tmp'\nmv '" + record + ".tmp' '" + record +
                                              "'\n");
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);

    const std::string entry = temp.Path() + "entry.desktop";
    const Result<void> written = SystemShell().WriteAutoStartLink(entry, program, "AUTO", dir);
    ASSERT_TRUE(written) << written.failure().Describe();
    std::unique_ptr<GDesktopAppInfo, ObjectUnref> info(
        g_desktop_app_info_new_from_filename(entry.c_str()));
    ASSERT_TRUE(info) << platform::ReadWholeFile(entry).value_or("(no entry)");
    GError* error = nullptr;
    ASSERT_TRUE(g_app_info_launch(G_APP_INFO(info.get()), nullptr, nullptr, &error))
        << (error ? error->message : "");

    const auto recorded = WaitForFile(record);
    ASSERT_TRUE(recorded.has_value());
    // $PWD drops the trailing separator of the directory.
    EXPECT_EQ(SplitNul(*recorded),
              (std::vector<std::string>{program, "AUTO", dir.substr(0, dir.size() - 1)}));
    std::filesystem::remove(record);
  }
}

// A path the entry cannot hold, or a folder that takes no entry, is reported instead of leaving
// nothing behind in silence: each its own kind of failure, which the program reports by its kind
// ("The program's path cannot be written into", "Unable to write to").
TEST(DesktopEntryTest, EntriesThatCannotBeWrittenAreReported) {
  test::TempDir temp;
  const std::string entry = temp.Path() + "entry.desktop";
  const Result<void> unrepresentable =
      SystemShell().WriteAutoStartLink(entry, "/opt/latin1-\xE9/d", "AUTO", "/opt/");
  ASSERT_FALSE(unrepresentable);
  EXPECT_EQ(unrepresentable.failure().kind, FailureKind::kInvalidData);
  EXPECT_EQ(unrepresentable.failure().context, "write " + entry);
  EXPECT_FALSE(std::filesystem::exists(entry));

  const std::string blocked = temp.Write("file") + "/entry.desktop";  // below a plain file
  const Result<void> unwritable =
      SystemShell().WriteAutoStartLink(blocked, "/opt/d", "AUTO", "/opt/");
  ASSERT_FALSE(unwritable);
  EXPECT_NE(unwritable.failure().kind, FailureKind::kInvalidData);
  EXPECT_NE(unwritable.failure().context.find(blocked), std::string::npos)
      << unwritable.failure().Describe();
}

}  // namespace
}  // namespace dorvane::shell::linux_desktop
