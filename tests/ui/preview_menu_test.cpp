// The main window's menu on the preview, headless: where it opens, what its items say about the
// settings of the moment, and that each choice writes its key to the settings file at once and
// nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/path.h"
#include "platform/filesystem.h"
#include "tests/ui/window_test_support.h"

namespace dorvane::test {
namespace {

using ui::Point;
using ui::backend::MenuEntry;

constexpr char kSep = kPathSeparator;

// The value of `key` in the settings file's text, or nothing when no line sets it.
std::optional<std::string> KeyIn(const std::string& text, const std::string& key) {
  std::optional<std::string> value;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with(key + "=")) value = line.substr(key.size() + 1);
    start = end + 1;
  }
  return value;
}

// Absent and empty mean the same to the program: the behaviour without the key.
bool Unset(const std::optional<std::string>& value) {
  return !value || value->empty();
}

class PreviewMenuTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    sub = pictures.MakeDir("Sub");
    settings.options.wallpaper_dir = NoSeparator(pictures.Path());
  }
  // Opens the menu with the right mouse button on the picture and chooses `choice` ("" dismisses
  // it); returns the entries it showed.
  std::vector<MenuEntry> Choose(ui::MainWindow& w, const std::string& choice) {
    backend.menu_choices = {choice};
    const std::size_t shown = backend.popup_menus.size();
    PeerOf(w.preview_image).ContextMenuAsked(Point{20, 30});
    backend.menu_choices.clear();
    if (backend.popup_menus.size() != shown + 1) {
      ADD_FAILURE() << "no menu";
      return {};
    }
    return backend.popup_menus.back().entries;
  }
  ui::MainWindow& Open() { return OpenMainWindow(); }
  bool SettingsWritten() const { return platform::FileExists(program.SettingsPath()); }
  static void ChooseMethod(ui::MainWindow& w, int index) {
    PeerOf(w.method_group).Sink().NativeItemSelected(index);
  }
  static std::vector<std::string> CheckedIn(const std::vector<MenuEntry>& entries) {
    std::vector<std::string> checked;
    for (const MenuEntry& entry : entries) {
      if (entry.checked) checked.push_back(entry.text);
    }
    return checked;
  }
  std::string sub;
};

// The right mouse button on the picture or the panel around it, and the menu key wherever the
// focus is, open the same menu; elsewhere in the window there is none.
TEST_F(PreviewMenuTest, OpensOnThePreviewByMouseAndFromTheFocusByKeyboard) {
  ui::MainWindow& w = Open();
  struct Case {
    const char* name;
    ui::Control* asked;
    std::optional<Point> at;
    ui::Control* owner;  // shown for it; nothing shown when null
    Point shown_at;
  };
  const Case cases[] = {
      {"right button on the picture", w.preview_image, Point{20, 30}, w.preview_image, {20, 30}},
      {"right button on the panel", w.preview_panel, Point{3, 400}, w.preview_panel, {3, 400}},
      {"menu key in the file list", w.file_list, std::nullopt, w.preview_image, {0, 0}},
      // A button inside the panel: the panel's menu, at its corner.
      {"menu key on Set wallpaper", w.set_wallpaper_button, std::nullopt, w.preview_panel, {0, 0}},
      {"right button on the file list", w.file_list, Point{5, 5}, nullptr, {}},
      {"right button on the directory panel", w.dir_panel, Point{5, 5}, nullptr, {}},
  };
  const std::vector<std::string> captions = {"Fill",
                                             "Fit",
                                             "Stretch",
                                             "Center",
                                             "Tile",
                                             "Span",
                                             "Desktop's own",
                                             "",
                                             "A picture per monitor",
                                             "This folder for NULL-1",
                                             "",
                                             "Previous",
                                             "Next",
                                             "Hide this picture",
                                             "Shuffle: each picture once",
                                             "",
                                             "Change every: never",
                                             "Change every: 15 minutes",
                                             "Change every: hour",
                                             "Change every: day"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend.popup_menus.clear();
    PeerOf(c.asked).ContextMenuAsked(c.at);
    if (!c.owner) {
      EXPECT_TRUE(backend.popup_menus.empty());
      continue;
    }
    ASSERT_EQ(backend.popup_menus.size(), 1u);
    const auto& menu = backend.popup_menus[0];
    EXPECT_EQ(menu.owner, &PeerOf(c.owner));
    EXPECT_EQ(menu.at, c.shown_at);
    std::vector<std::string> texts;
    for (const MenuEntry& entry : menu.entries) texts.push_back(entry.text);
    EXPECT_EQ(texts, captions);
    EXPECT_TRUE(menu.entries[7].separator);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(menu.entries[i].mark, ui::backend::MenuMark::kRadio);
    EXPECT_EQ(CheckedIn(menu.entries), std::vector<std::string>{"Desktop's own"});
  }
  EXPECT_FALSE(SettingsWritten());
  EXPECT_TRUE(TakeMessages().empty());
}

// Every choice is written at once, only its key, and the next opening shows it; choosing the
// checked folder again gives the monitor the shared folder back.
TEST_F(PreviewMenuTest, EachChoiceWritesItsKeyAtOnce) {
  ui::MainWindow& w = Open();
  w.dir_list->SetDirectory(sub);
  struct Step {
    const char* choice;
    const char* key;
    std::optional<std::string> value;  // nothing: absent or empty
    std::vector<std::string> checked;  // in the next opening
  };
  const std::string folder = "This folder for NULL-1";
  const Step steps[] = {
      {"Span", "WFit", "span", {"Span"}},
      {"Fill", "WFit", "fill", {"Fill"}},
      {"Fit", "WFit", "fit", {"Fit"}},
      {"Stretch", "WFit", "stretch", {"Stretch"}},
      {"Center", "WFit", "center", {"Center"}},
      {"Tile", "WFit", "tile", {"Tile"}},
      {"A picture per monitor", "WEach", "1", {"Tile", "A picture per monitor"}},
      {"This folder for NULL-1", "WDir.NULL-1", sub, {"Tile", "A picture per monitor", folder}},
      {"Desktop's own", "WFit", std::nullopt, {"Desktop's own", "A picture per monitor", folder}},
      {"A picture per monitor", "WEach", std::nullopt, {"Desktop's own", folder}},
      {"This folder for NULL-1", "WDir.NULL-1", std::nullopt, {"Desktop's own"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.choice) + " -> " + step.key);
    Choose(w, step.choice);
    ASSERT_TRUE(SettingsWritten());
    const std::string text = program.Settings();
    if (step.value) {
      EXPECT_EQ(KeyIn(text, step.key), step.value) << text;
    } else {
      EXPECT_TRUE(Unset(KeyIn(text, step.key)) ||
                  (step.key == std::string("WEach") && KeyIn(text, step.key) == "0"))
          << text;
    }
    EXPECT_EQ(KeyIn(text, "WDir"), NoSeparator(pictures.Path())) << text;
    EXPECT_EQ(KeyIn(text, "WChM"), "0") << text;
    EXPECT_EQ(CheckedIn(Choose(w, "")), step.checked);
  }
  EXPECT_TRUE(TakeMessages().empty());
}

// The marks tell what the settings file holds when the menu opens: the folder only while the
// directory list shows the folder this monitor takes its pictures from.
TEST_F(PreviewMenuTest, TheMarksTellTheSettingsOfTheMoment) {
  program.Write("dorvane.ini", "[General]\r\nWDir=" + NoSeparator(pictures.Path()) +
                                   "\r\nWCur=\r\nWChM=0\r\nWFit=center\r\nWEach=1\r\nWDir.NULL-1=" +
                                   sub + kSep + "\r\nWDir.HDMI-1=" + pictures.Path() + "\r\n");
  settings = Settings::Load(program.SettingsPath(), program.Path());
  ui::MainWindow& w = Open();
  EXPECT_EQ(CheckedIn(Choose(w, "")),
            (std::vector<std::string>{"Center", "A picture per monitor"}));
  w.dir_list->SetDirectory(sub);
  EXPECT_EQ(CheckedIn(Choose(w, "")), (std::vector<std::string>{"Center", "A picture per monitor",
                                                                "This folder for NULL-1"}));
  // Another writer (the rotation, a hand edit) changed the placement meanwhile.
  Settings other = Settings::Load(program.SettingsPath(), program.Path());
  other.Apply({.fit = Fit::kSpan});
  ChooseMethod(w, 1);
  EXPECT_EQ(CheckedIn(Choose(w, "")),
            (std::vector<std::string>{"Span", "A picture per monitor", "This folder for NULL-1"}));
  EXPECT_TRUE(TakeMessages().empty());
}

// A settings file without the keys of several monitors keeps without them through the window's
// other saves and a dismissed menu; the first choice adds its key and changes no other line.
TEST_F(PreviewMenuTest, AFileWithoutTheNewKeysStaysWithoutThemUntilAChoice) {
  const std::string start =
      "[General]\r\nWDir=" + NoSeparator(pictures.Path()) + "\r\nWCur=\r\nWChM=0\r\n";
  program.Write("dorvane.ini", start);
  settings = Settings::Load(program.SettingsPath(), program.Path());
  ui::MainWindow& w = Open();
  Choose(w, "");
  ChooseMethod(w, 1);
  const std::string saved =
      "[General]\r\nWDir=" + NoSeparator(pictures.Path()) + "\r\nWCur=\r\nWChM=1\r\n";
  EXPECT_EQ(program.Settings(), saved);
  Choose(w, "Stretch");
  const std::string text = program.Settings();
  EXPECT_EQ(KeyIn(text, "WFit"), "stretch") << text;
  EXPECT_TRUE(text.starts_with(saved)) << text;
  EXPECT_FALSE(KeyIn(text, "WEach")) << text;
  EXPECT_FALSE(KeyIn(text, "WDir.NULL-1")) << text;
  EXPECT_TRUE(TakeMessages().empty());
}

// The folder item names the monitor as the system does; without a name it is there but cannot
// be chosen.
TEST_F(PreviewMenuTest, TheFolderItemNamesTheScreenAndNeedsAName) {
  struct Case {
    const char* screen;
    const char* caption;
    bool enabled;
  };
  for (const Case& c : {Case{"\\\\.\\DISPLAY2", "This folder for \\\\.\\DISPLAY2", true},
                        Case{"A&B", "This folder for A&&B", true},
                        Case{"", "This folder for this monitor", false}}) {
    SCOPED_TRACE(c.screen);
    backend.screen_name = c.screen;
    ui::MainWindow& w = Open();
    const std::vector<MenuEntry> entries = Choose(w, c.caption);
    ASSERT_EQ(entries.size(), 20u);
    EXPECT_EQ(entries[9].text, c.caption);
    EXPECT_EQ(entries[9].enabled, c.enabled);
    EXPECT_EQ(SettingsWritten(), c.enabled);
    if (c.enabled) {
      EXPECT_EQ(KeyIn(program.Settings(), std::string("WDir.") + c.screen),
                NoSeparator(pictures.Path()));
    }
    std::filesystem::remove(program.SettingsPath());
    App().Reset();
    App().Initialize("Dorvane");
  }
  EXPECT_TRUE(TakeMessages().empty());
}

// A choice that cannot be saved ends with the standard error box, and the window goes on.
TEST_F(PreviewMenuTest, AFailedSaveIsReportedAndTheMenuStillOpens) {
  ui::MainWindow& w = Open();
  settings.path = program.Path() + "no such folder" + kSep + "dorvane.ini";
  Choose(w, "Fill");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Unable to write to " + program.Path() +
                                                     "no such folder" + kSep + "dorvane.ini."});
  Choose(w, "");
  EXPECT_EQ(backend.popup_menus.size(), 2u);
}

}  // namespace
}  // namespace dorvane::test
