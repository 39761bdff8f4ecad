#include "shell/linux/desktop_entry.h"

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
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

// The Exec line as it stands in the file: the argument quoting first, then the string escaping.
TEST(DesktopEntryTest, ExecLineEscapesTwiceInTheFormatsOrder) {
  const struct {
    const char* program;
    const char* exec_line;
  } cases[] = {
      {"/opt/my apps/d", "Exec=\"/opt/my apps/d\" AUTO"},
      {"/opt/say \"hi\"/d", "Exec=\"/opt/say \\\\\"hi\\\\\"/d\" AUTO"},
      {"/opt/$HOME/d", "Exec=\"/opt/\\\\$HOME/d\" AUTO"},
      {"/opt/`id`/d", "Exec=\"/opt/\\\\`id\\\\`/d\" AUTO"},
      {"/opt/100%/d%f", "Exec=/usr/bin/nice -n 0 \"/opt/100%%/d%%f\" AUTO"},
      {"/opt/a=b%/d", "Exec=/usr/bin/nice -n 0 \"/opt/a=b%%/d\" AUTO"},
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

// systemd's autostart generator reads the backslashes of an Exec value once more than the
// format's other readers: "\\q" would drop the entry, "\\x41" start another path. A program's path
// with one gives no entry; the working directory, which the generator does not read so, keeps it.
TEST(DesktopEntryTest, ProgramPathWithABackslashGivesNoEntry) {
  for (const char* program :
       {"/opt/back\\slash/d", "/opt/x\\x41/d", "/opt/q\\q/d", "/opt/end\\", "/opt/100%\\/d"}) {
    const Result<std::string> text = AutoStartEntryText("n", program, "AUTO", "/opt/");
    ASSERT_FALSE(text) << program;
    EXPECT_EQ(text.failure().kind, FailureKind::kInvalidData) << program;
    EXPECT_NE(text.failure().reason.find("backslash"), std::string::npos) << program;
  }
  EXPECT_TRUE(AutoStartEntryText("n", "/opt/d", "AUTO", "/opt/back\\slash/"));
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
// program must receive its own path, the argument AUTO, and run in its directory. A path with a
// backslash is refused instead.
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
    std::filesystem::remove(entry);
    const Result<void> written = SystemShell().WriteAutoStartLink(entry, program, "AUTO", dir);
    if (program.find('\\') != std::string::npos) {
      // Refused (ProgramPathWithABackslashGivesNoEntry), and nothing is left behind.
      ASSERT_FALSE(written);
      EXPECT_EQ(written.failure().kind, FailureKind::kInvalidData);
      EXPECT_FALSE(std::filesystem::exists(entry));
      continue;
    }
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

constexpr const char* kAutostartGenerator =
    "/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator";

void AppendUtf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The words of a unit file's command line as systemd reads them: the prefixes (":" and the like)
// dropped, words split at blanks, double and single quotes, the C escapes ("\s" a blank), an
// unknown escape kept as written, "%%" for "%". Nothing for another specifier.
std::optional<std::vector<std::string>> CommandWords(std::string_view line) {
  line.remove_prefix(std::min(line.find_first_not_of("-@:+!|"), line.size()));
  std::vector<std::string> words;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) return words;
    std::string word;
    char quote = 0;
    for (; i < line.size() && (quote != 0 || (line[i] != ' ' && line[i] != '\t')); ++i) {
      const char c = line[i];
      if (quote == 0 && (c == '"' || c == '\'')) {
        quote = c;
      } else if (c == quote) {
        quote = 0;
      } else if (c == '%') {
        if (i + 1 == line.size() || line[i + 1] != '%') return std::nullopt;
        word += '%';
        ++i;
      } else if (c != '\\' || i + 1 == line.size()) {
        word += c;
      } else {
        const char e = line[++i];
        const std::string_view simple = "a\ab\bf\fn\nr\rt\tv\v\\\\\"\"''s ";
        const std::size_t at = simple.find(e);
        auto number = [&](std::size_t digits, int base) -> std::optional<char32_t> {
          if (line.size() - i - 1 < digits) return std::nullopt;
          const std::string text(line.substr(i + 1, digits));
          char* end = nullptr;
          const unsigned long value = std::strtoul(text.c_str(), &end, base);
          if (end != text.c_str() + digits) return std::nullopt;
          i += digits;
          return static_cast<char32_t>(value);
        };
        std::optional<char32_t> code;
        if (at != std::string_view::npos && at % 2 == 0) {
          word += simple[at + 1];
        } else if (e == 'x' && (code = number(2, 16))) {
          word += static_cast<char>(*code);
        } else if (e >= '0' && e <= '7' && (--i, code = number(3, 8))) {
          word += static_cast<char>(*code);
        } else if ((e == 'u' && (code = number(4, 16))) || (e == 'U' && (code = number(8, 16)))) {
          AppendUtf8(*code, word);
        } else {
          if (e >= '0' && e <= '7') ++i;
          word += '\\';
          word += e;
        }
      }
    }
    if (quote != 0) return std::nullopt;
    words.push_back(std::move(word));
  }
}

TEST(DesktopEntryTest, CommandWordsReadTheUnitFileSyntax) {
  const struct {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {":/bin/d AUTO", {"/bin/d", "AUTO"}},
      {":\"/a b/d\" x", {"/a b/d", "x"}},
      {"'/a \"b'  \"c\\\"\\\\\"", {"/a \"b", "c\"\\"}},
      {"/a\\sb\\x41\\101\\u00e9\\n", {"/a bAA\xC3\xA9\n"}},
      {"/a%%b \\$x", {"/a%b", "\\$x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(CommandWords(c.line), c.words) << c.line;
  EXPECT_EQ(CommandWords("/a%nb"), std::nullopt);
  EXPECT_EQ(CommandWords("\"/a"), std::nullopt);
}

// A value of a generated unit, "" when the unit has no such line.
std::string UnitValue(const std::string& unit, const std::string& key) {
  const std::size_t at = unit.find("\n" + key + "=");
  if (at == std::string::npos) return std::string();
  const std::size_t start = at + key.size() + 2;
  return unit.substr(start, unit.find('\n', start) - start);
}

// GNOME and Plasma sessions start autostart entries through systemd: its generator turns each
// entry into a unit, whose command line must start exactly the program with AUTO, and which
// systemd must take. (The working directory is left out: the generator writes it C-escaped, and
// the program does not depend on it.) The real generator reads a folder of the
// entries the program wrote, systemd-analyze checks the units, and each command line is run.
// (systemd itself refuses a program path with a quote or a control character, and the generator
// writes "$" and "`" in a way systemd does not read back; those paths start on GLib's launcher
// only.)
TEST(DesktopEntryTest, SystemdStartsExactlyTheProgramOfEachEntry) {
  if (::access(kAutostartGenerator, X_OK) != 0) GTEST_SKIP() << "no " << kAutostartGenerator;
  const std::vector<std::string> names = {
      "plain",
      "with  blanks",
      " leading blank",
      "\xE6\xBC\xA2\xE5\xAD\x97 \xC3\xA9t\xC3\xA9",
      "a=b",
      "percent 100% %f %% %u",
      "a=b%c",
      "%=x=%%",
      "a;b,c[d]{e}#f&g|h<i>j*k?l~m(n)",
  };
  test::TempDir temp;
  const std::string autostart = temp.MakeDir("config/autostart") + "/";
  const std::string units = temp.MakeDir("units") + "/";
  const std::string record = temp.Path() + "record";
  std::vector<std::string> programs;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string dir = temp.MakeDir("programs/" + names[i]) + "/";
    programs.push_back(dir + "d.sh");
    temp.Write("programs/" + names[i] + "/d.sh",
               "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" \"$PWD\" >'" + record + "'\n");
    ASSERT_EQ(::chmod(programs.back().c_str(), 0755), 0);
    const std::string entry = autostart + "e" + std::to_string(i) + ".desktop";
    const Result<void> written =
        SystemShell().WriteAutoStartLink(entry, programs.back(), "AUTO", dir);
    ASSERT_TRUE(written) << names[i] << ": " << written.failure().Describe();
  }
  const std::string generate = "XDG_CONFIG_HOME='" + temp.Path() +
                               "config' XDG_CONFIG_DIRS=/nonexistent " + kAutostartGenerator +
                               " '" + units + "' '" + units + "' '" + units + "' 2>/dev/null";
  ASSERT_EQ(std::system(generate.c_str()), 0);

  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const std::string unit_path = units + "app-e" + std::to_string(i) + "@autostart.service";
    const Result<std::string> unit = platform::ReadWholeFile(unit_path);
    ASSERT_TRUE(unit) << "no unit for " << programs[i];
    const std::string verify = "systemd-analyze verify --man=no '" + unit_path + "' 2>&1";
    FILE* verifier = ::popen(verify.c_str(), "r");
    ASSERT_NE(verifier, nullptr);
    std::string complaints;
    char buffer[256];
    // It takes the "%c" of an escaped "%%c" for a deprecated specifier, and says so.
    while (std::fgets(buffer, sizeof buffer, verifier)) {
      if (std::string_view(buffer).find("which is deprecated") == std::string_view::npos) {
        complaints += buffer;
      }
    }
    EXPECT_EQ(::pclose(verifier), 0) << complaints;
    EXPECT_EQ(complaints, "");

    const std::optional<std::vector<std::string>> words =
        CommandWords(UnitValue(*unit, "ExecStart"));
    ASSERT_TRUE(words.has_value() && !words->empty()) << *unit;
    std::filesystem::remove(record);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::vector<char*> argv;
      for (const std::string& word : *words) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << *unit;
    const std::vector<std::string> started = SplitNul(platform::ReadWholeFile(record).value_or(""));
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0], programs[i]);
    EXPECT_EQ(started[1], "AUTO");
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
