#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/path.h"
#include "platform/filesystem.h"
#include "tests/ui/layout_table.h"
#include "tests/ui/window_test_support.h"
#include "ui/framework/glyphs.h"
#include "ui/window_glyphs.h"

namespace dorvane::test {
namespace {

using ui::MessageButtons;
using ui::MessageIcon;
using ui::MessageResult;

constexpr char kSep = kPathSeparator;

class MainWindowTest : public WindowTest {
 protected:
  ui::MainWindow& Open() { return OpenMainWindow(); }

  // The user's actions, through the controls' peers.
  static void Click(const ui::Control* control) { PeerOf(control).Sink().NativeClicked(); }
  static void Select(ui::FileListBox* list, const std::string& name) {
    const int index = list->IndexOf(name);
    ASSERT_GE(index, 0) << name;
    PeerOf(list).Sink().NativeItemSelected(index);
  }
  static void ChooseMethod(ui::RadioGroup* group, int index) {
    PeerOf(group).Sink().NativeItemSelected(index);
  }
  // The window system gives the window a client size, whatever its minimum.
  static void ResizeClient(ui::Form& form, int width, int height) {
    PeerOf(&form).SystemPlaces({form.Left(), form.Top(), width, height});
  }

  // A path as the system compares it: letter case ignored on Windows.
  static std::string Folded(std::string path) {
#ifdef _WIN32
    for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
#endif
    return path;
  }
  bool SettingsWritten() const {
    return platform::FileExists(program.Path() + "dorvane.ini");
  }
  static ui::Size PreviewSize(const ui::MainWindow& window) {
    return {window.preview_image->Picture().width, window.preview_image->Picture().height};
  }
};

// The window against its layout table: every control in it, in creation order under its parent,
// with its bounds, alignment, anchors, tab order and texts; and at other client sizes, larger and
// smaller, each control moved or grown as the table says, back to the design without drift.
TEST_F(MainWindowTest, MatchesItsLayoutTable) {
  ui::MainWindow& w = Open();
  const std::vector<LayoutRow> rows = MainWindowLayout();
  const LayoutRow& window = rows.front();
  EXPECT_EQ(w.Name(), window.name);
  EXPECT_EQ((ui::Rect{w.Left(), w.Top(), w.ClientWidth(), w.ClientHeight()}), window.bounds);
  EXPECT_EQ(w.Caption(), window.text);
  EXPECT_EQ(w.ActiveControl(), w.file_list);

  std::map<std::string, const ui::Control*> controls{{w.Name(), &w}};
  std::map<std::string, std::vector<std::string>> children;
  for (const LayoutRow& row : rows) {
    if (&row == &window) continue;
    const ui::Control* control = nullptr;
    for (const ui::Component* c : w.Components()) {
      if (c->Name() == row.name) control = dynamic_cast<const ui::Control*>(c);
    }
    ASSERT_NE(control, nullptr) << row.name;
    ASSERT_NE(control->Parent(), nullptr) << row.name;
    controls[row.name] = control;
    children[row.parent].push_back(row.name);
    EXPECT_EQ(control->Parent()->Name(), row.parent) << row.name;
    EXPECT_EQ(control->GetAlign(), row.align) << row.name;
    EXPECT_EQ(control->GetAnchors(), row.anchors) << row.name;
    EXPECT_EQ(control->TabOrder(), row.tab) << row.name;
    EXPECT_EQ(control->Hint(), row.hint) << row.name;
    // A label's text is the window's to fill in (see OpensCompleteWhateverItFindsAtTheStart).
    if (!dynamic_cast<const ui::Label*>(control)) {
      EXPECT_EQ(control->Caption(), row.text) << row.name;
    }
  }
  // Nothing more than the table holds, siblings in its order.
  for (const auto& [name, control] : controls) {
    std::vector<std::string> names;
    for (const ui::Control* child : control->Controls()) names.push_back(child->Name());
    EXPECT_EQ(names, children[name]) << "controls of " << name;
  }

  // Client sizes as changes of the designed one.
  for (const ui::Size change : {ui::Size{0, 0}, ui::Size{200, 100}, ui::Size{366, 254},
                                ui::Size{-134, -46}, ui::Size{0, 0}}) {
    const int dw = change.width;
    const int dh = change.height;
    const ui::Size client{window.bounds.width + dw, window.bounds.height + dh};
    ResizeClient(w, client.width, client.height);
    for (const LayoutRow& row : rows) {
      if (&row == &window) continue;
      const ui::Rect& r = controls[row.name]->BoundsRect();
      const ui::Rect& d = row.bounds;
      const ui::Rect expected{d.left + (row.moves_x ? dw : 0), d.top + (row.moves_y ? dh : 0),
                              row.SizesItself() ? r.width : d.width + (row.grows_w ? dw : 0),
                              row.SizesItself() ? r.height : d.height + (row.grows_h ? dh : 0)};
      EXPECT_EQ(r, expected) << row.name << " at " << client.width << "x" << client.height;
    }
  }
}

// At half, once and twice the designed client size: no control lies under a panel aligned to a
// side of the same parent (it would vanish there); with room for the design, no two siblings
// overlap and every control but a self-sizing text lies within its parent.
TEST_F(MainWindowTest, NoControlCoversAnotherAtHalfSingleAndDoubleSize) {
  ui::MainWindow& w = Open();
  const ui::Rect designed = MainWindowLayout().front().bounds;
  auto overlap = [](const ui::Rect& a, const ui::Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
  };
  auto shown = [](const ui::Control* c) {
    return c->Visible() && c->Width() > 0 && c->Height() > 0;
  };
  for (const double scale : {0.5, 1.0, 2.0}) {
    ResizeClient(w, static_cast<int>(designed.width * scale),
                 static_cast<int>(designed.height * scale));
    std::vector<const ui::Control*> parents{&w};
    while (!parents.empty()) {
      const ui::Control* parent = parents.back();
      parents.pop_back();
      const ui::Rect area = parent->ClientRect();
      const auto& children = parent->Controls();
      for (std::size_t i = 0; i < children.size(); ++i) {
        const ui::Control* a = children[i];
        parents.push_back(a);
        if (!shown(a)) continue;
        const ui::Rect& r = a->BoundsRect();
        if (scale >= 1.0 && !dynamic_cast<const ui::Label*>(a)) {
          EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.left + r.width <= area.width &&
                      r.top + r.height <= area.height)
              << a->Name() << " leaves " << parent->Name() << " at " << scale;
        }
        for (std::size_t j = i + 1; j < children.size(); ++j) {
          const ui::Control* b = children[j];
          if (!shown(b) || !overlap(r, b->BoundsRect())) continue;
          const bool under_aligned =
              (a->GetAlign() == ui::Align::kNone) != (b->GetAlign() == ui::Align::kNone);
          EXPECT_FALSE(scale >= 1.0 || under_aligned)
              << a->Name() << " and " << b->Name() << " overlap at " << scale;
        }
      }
    }
  }
}

// On a denser screen the window is laid out as at 96 dpi scaled by the density, fonts and list
// entries included; where the system scales the pixels itself (a device pixel ratio), the layout
// stays and only the preview and the screen size use the screen's own pixels.
TEST_F(MainWindowTest, ScalesWithTheScreensDensity) {
  pictures.Write("Sunset.BMP", BitmapFile(800, 600));
  settings.options.wallpaper_dir = NoSeparator(pictures.Path());
  settings.options.current_wallpaper = pictures.Path() + "Sunset.BMP";
  struct Case {
    int pixels_per_inch;
    double pixel_ratio;
    ui::Size client;
    int font_height;
    int file_entry_height;
    const char* screen;
    ui::Size
        preview;  // picture::FitSize(800, 600) on the image less its 10 pixels, in screen pixels
  };
  const Case cases[] = {
      {96, 1.0, {634, 446}, -11, 13, "Screen: 1024x768", {416, 312}},
      {144, 1.0, {951, 669}, -17, 20, "Screen: 1024x768", {631, 473}},   // image 671 x 483
      {192, 1.0, {1268, 892}, -22, 26, "Screen: 1024x768", {848, 636}},  // image 894 x 646
      {96, 2.0, {634, 446}, -11, 13, "Screen: 2048x1536", {832, 624}},
  };
  std::vector<std::pair<std::string, ui::Rect>> design;
  backend.work_area = {0, 0, 2560, 1600};  // room for the window at every density
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixels_per_inch << " dpi, ratio " << c.pixel_ratio);
    backend.pixels_per_inch = c.pixels_per_inch;
    backend.device_pixel_ratio = c.pixel_ratio;
    App().Reset();
    App().Initialize("Dorvane");
    ui::MainWindow& w = Open();
    EXPECT_EQ((ui::Size{w.ClientWidth(), w.ClientHeight()}), c.client);
    EXPECT_EQ(w.Font().height, c.font_height);
    EXPECT_EQ(w.picture_name_label->Font().height, ui::ScaledBy(-13, c.pixels_per_inch, 96));
    EXPECT_EQ(w.file_list->ItemHeight(), c.file_entry_height);
    EXPECT_EQ(w.screen_size_label->Caption(), c.screen);
    EXPECT_EQ(PreviewSize(w), c.preview);
    EXPECT_EQ(w.preview_image->PixelRatio(), c.pixel_ratio);

    // Every control at its designed place scaled, give or take the rounding and the panels'
    // one-pixel bevels, which stay one pixel.
    std::vector<const ui::Control*> pending{&w};
    std::size_t index = 0;
    while (!pending.empty()) {
      const ui::Control* control = pending.back();
      pending.pop_back();
      for (const ui::Control* child : control->Controls()) pending.push_back(child);
      if (control == &w || dynamic_cast<const ui::Label*>(control)) continue;
      if (design.size() <= index) design.emplace_back(control->Name(), control->BoundsRect());
      const auto& [name, designed] = design[index++];
      ASSERT_EQ(control->Name(), name);
      const ui::Rect& r = control->BoundsRect();
      const auto near = [&](int actual, int at_96) {
        return std::abs(actual - ui::ScaledBy(at_96, c.pixels_per_inch, 96)) <= 2;
      };
      EXPECT_TRUE(near(r.left, designed.left) && near(r.top, designed.top) &&
                  near(r.width, designed.width) && near(r.height, designed.height))
          << name;
    }
  }
}

// The window opens at its designed place and size where they fit the work area of its screen;
// elsewhere it is moved, and where need be shrunk, into it, title bar first. The null backend's
// frame is 8 x 27 pixels, so the designed window is 642 x 473 at 192, 107.
TEST_F(MainWindowTest, OpensWithinTheWorkAreaOfASmallScreen) {
  struct Case {
    const char* name;
    int pixels_per_inch;
    ui::Rect work_area;
    ui::Rect opened;  // outer left and top, client width and height
  };
  const Case cases[] = {
      {"room enough", 96, {0, 0, 1024, 740}, {192, 107, 634, 446}},
      {"800 x 600 with a task bar", 96, {0, 0, 800, 570}, {158, 97, 634, 446}},
      {"a panel at the top", 96, {0, 40, 800, 560}, {158, 107, 634, 446}},
      {"a panel at the left", 96, {300, 0, 500, 600}, {300, 107, 492, 446}},
      {"640 x 480", 96, {0, 0, 640, 480}, {0, 7, 632, 446}},
      {"smaller than the window", 96, {0, 0, 600, 400}, {0, 0, 592, 373}},
      {"144 dpi on 1024 x 768", 144, {0, 0, 1024, 740}, {65, 44, 951, 669}},
      {"192 dpi on 1024 x 768", 192, {0, 0, 1024, 740}, {0, 0, 1016, 713}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend.pixels_per_inch = c.pixels_per_inch;
    backend.work_area = c.work_area;
    App().Reset();
    App().Initialize("Dorvane");
    ui::MainWindow& w = Open();
    w.Show();
    EXPECT_EQ(PeerOf(&w).Desc().bounds, c.opened);
    // The user cannot make it smaller than it opened where the screen is smaller than the window.
    const ui::Size min = w.MinClientSize();
    EXPECT_LE(min.width, c.opened.width);
    EXPECT_LE(min.height, c.opened.height);
  }
}

// A window manager that draws a frame of its own makes it known only once the window shows: the
// window is fitted again then, once, frame and all; later moves of the user's stay as they are.
TEST_F(MainWindowTest, IsFittedAgainOnceAWindowManagerFramedIt) {
  backend.work_area = {0, 0, 800, 570};
  ui::MainWindow& w = Open();
  w.Show();
  EXPECT_EQ(PeerOf(&w).Desc().bounds, (ui::Rect{158, 97, 634, 446}));
  backend.manager_frame = {10, 30};  // framed now; the manager reports where it put the window
  PeerOf(&w).SystemPlaces({158, 97, 634, 446});
  EXPECT_EQ(PeerOf(&w).Desc().bounds, (ui::Rect{148, 67, 634, 446}));
  PeerOf(&w).UserPlaces({500, 300, 634, 446});
  EXPECT_EQ(PeerOf(&w).Desc().bounds, (ui::Rect{500, 300, 634, 446}));
}

// The user cannot make the window smaller than 634 x 300 (scaled with the density), and at that
// size no control covers another and every control lies within its parent.
TEST_F(MainWindowTest, KeepsAMinimumSizeAtWhichEveryControlShows) {
  for (const int density : {96, 144}) {
    SCOPED_TRACE(density);
    backend.pixels_per_inch = density;
    backend.work_area = {0, 0, 2560, 1600};
    App().Reset();
    App().Initialize("Dorvane");
    ui::MainWindow& w = Open();
    w.Show();
    const ui::Size min{ui::ScaledBy(634, density, 96), ui::ScaledBy(300, density, 96)};
    EXPECT_EQ(w.MinClientSize(), min);
    PeerOf(&w).UserPlaces({w.Left(), w.Top(), 200, 150});
    EXPECT_EQ((ui::Size{w.ClientWidth(), w.ClientHeight()}), min);

    std::vector<const ui::Control*> parents{&w};
    while (!parents.empty()) {
      const ui::Control* parent = parents.back();
      parents.pop_back();
      const ui::Rect area = parent->ClientRect();
      const auto& children = parent->Controls();
      for (std::size_t i = 0; i < children.size(); ++i) {
        const ui::Control* a = children[i];
        parents.push_back(a);
        const ui::Rect& r = a->BoundsRect();
        if (!dynamic_cast<const ui::Label*>(a)) {
          EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.left + r.width <= area.width &&
                      r.top + r.height <= area.height)
              << a->Name() << " leaves " << parent->Name();
          EXPECT_GT(r.height, 0) << a->Name();
        }
        for (std::size_t j = i + 1; j < children.size(); ++j) {
          const ui::Rect& o = children[j]->BoundsRect();
          const bool overlap = r.left < o.left + o.width && o.left < r.left + r.width &&
                               r.top < o.top + o.height && o.top < r.top + r.height;
          EXPECT_FALSE(overlap) << a->Name() << " and " << children[j]->Name();
        }
      }
    }
    // Four names of the file list still show.
    EXPECT_GE(w.file_list->Height(), 4 * w.file_list->ItemHeight());
  }
}

// The glyphs of the buttons are drawn at the screen's density, beside text of that density: each
// glyph pixel as large as the density makes a design pixel.
TEST_F(MainWindowTest, ButtonGlyphsGrowWithTheDensity) {
  for (const int density : {96, 144, 192}) {
    SCOPED_TRACE(density);
    backend.pixels_per_inch = density;
    App().Reset();
    App().Initialize("Dorvane");
    ui::MainWindow& w = Open();
    const int side = 16 * density / 96;
    const std::pair<const ui::BitBtn*, const ui::Pixels*> buttons[] = {
        {w.set_dir_button, &ui::FolderGlyph()},
        {w.set_wallpaper_button, &ui::MonitorGlyph()},
        {w.about_button, &ui::QuestionGlyph()},
        {w.close_button, &ui::CloseGlyph()},
    };
    for (const auto& [button, art] : buttons) {
      const ui::Pixels design = ui::WithTransparentBottomLeft(*art);
      const ui::Pixels& glyph =
          ui::backend::PixelsOf(PeerOf(button).Desc().As<ui::backend::GlyphButtonPart>().glyph);
      ASSERT_EQ((ui::Size{glyph.width, glyph.height}), (ui::Size{side, side})) << button->Name();
      // Every pixel repeats the design pixel it covers, transparency included.
      for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
          ASSERT_EQ(glyph.At(x, y), design.At(x * 16 / side, y * 16 / side))
              << button->Name() << " at " << x << "," << y;
        }
      }
    }
    // The monitor's sun, 2 x 2 yellow design pixels, covers as many screen pixels as the density
    // makes of them.
    const ui::Pixels& monitor = ui::backend::PixelsOf(
        PeerOf(w.set_wallpaper_button).Desc().As<ui::backend::GlyphButtonPart>().glyph);
    EXPECT_EQ(std::count(monitor.argb.begin(), monitor.argb.end(), 0xFFFFFF00u),
              4 * side * side / 256);
  }
}

TEST_F(MainWindowTest, FillsItsLabelsFromTheSettings) {
  settings.options.wallpaper_dir = pictures.Path();
  settings.options.current_wallpaper = pictures.Path() + "elsewhere.bmp";
  pictures.Write("a.bmp", BitmapFile(8, 6));
  ui::MainWindow& w = Open();
  EXPECT_EQ(w.Caption(), "Dorvane");
  EXPECT_EQ(w.screen_size_label->Caption(), "Screen: 1024x768");
  EXPECT_EQ(w.dir_label->Caption(), NoSeparator(pictures.Path()));
  EXPECT_EQ(w.wallpaper_dir_label->Caption(), "Walpaper directory: " + pictures.Path());
  EXPECT_EQ(w.current_wallpaper_label->Caption(),
            "Current wallpaper: " + pictures.Path() + "elsewhere.bmp");
  // The current wallpaper is not in the list: nothing selected, nothing previewed.
  EXPECT_EQ(w.file_list->ItemIndex(), -1);
  EXPECT_EQ(w.picture_name_label->Caption(), "");
  EXPECT_EQ(w.picture_size_label->Caption(), "");
  EXPECT_FALSE(w.preview_image->HasPicture());
  EXPECT_EQ(w.CurPicture(), "");
  EXPECT_EQ(w.CurDir(), pictures.Path());
  EXPECT_TRUE(TakeMessages().empty());
}

// A stored method other than 0 selects "Random" while the window is made, and that selection is
// stored back as 1; 0 writes nothing.
TEST_F(MainWindowTest, StoredChoiceMethodIsSelectedAndWrittenBack) {
  struct Case {
    int stored;
    int item;
    bool written;
  };
  for (const Case c : {Case{0, 0, false}, Case{1, 1, true}, Case{2, 1, true}, Case{255, 1, true}}) {
    SCOPED_TRACE(c.stored);
    std::filesystem::remove(program.Path() + "dorvane.ini");
    settings.options = WallpaperOptions{pictures.Path(), "", static_cast<uint8_t>(c.stored), ""};
    ui::MainWindow& w = Open();
    EXPECT_EQ(w.method_group->ItemIndex(), c.item);
    EXPECT_EQ(SettingsWritten(), c.written);
    if (c.written) {
      EXPECT_EQ(settings.options.choice_method, 1);
      EXPECT_NE(program.Settings().find("WChM=1\r\n"), std::string::npos) << program.Settings();
    }
    App().Reset();
    App().Initialize("Dorvane");
  }
}

TEST_F(MainWindowTest, ChoosingAMethodSavesItAndTheSelectedOneWritesNothing) {
  settings.options.wallpaper_dir = pictures.Path();
  ui::MainWindow& w = Open();
  ChooseMethod(w.method_group, 0);
  EXPECT_FALSE(SettingsWritten());
  ChooseMethod(w.method_group, 1);
  EXPECT_EQ(settings.options.choice_method, 1);
  EXPECT_NE(program.Settings().find("WChM=1\r\n"), std::string::npos);
  ChooseMethod(w.method_group, 0);
  EXPECT_NE(program.Settings().find("WChM=0\r\n"), std::string::npos);
  EXPECT_EQ(w.wallpaper_dir_label->Caption(),
            "Walpaper directory: " + pictures.Path());  // not refreshed
}

// The current wallpaper's name is looked up in the directory on show, letter case ignored, even
// when the wallpaper lies elsewhere; the entry found is previewed.
TEST_F(MainWindowTest, CurrentWallpaperNameIsSelectedInTheDirectoryOnShow) {
  pictures.Write("Sunset.BMP", BitmapFile(800, 600));
  pictures.Write("b.bmp", BitmapFile(4, 4));
  TempDir other;
  settings.options.wallpaper_dir = NoSeparator(pictures.Path());
  settings.options.current_wallpaper = other.Path() + "sunset.bmp";
  ui::MainWindow& w = Open();
  ASSERT_EQ(w.file_list->ItemIndex(), w.file_list->IndexOf("Sunset.BMP"));
  EXPECT_EQ(w.picture_name_label->Caption(), "Sunset.BMP");
  EXPECT_EQ(w.picture_size_label->Caption(), "Picture: 800x600");
  EXPECT_EQ(w.CurPicture(), pictures.Path() + "Sunset.BMP");
  EXPECT_EQ(PreviewSize(w), (ui::Size{416, 312}));
  EXPECT_FALSE(SettingsWritten());
}

// The settings' WMask is the file list's mask; without it the list shows bitmaps only.
TEST_F(MainWindowTest, FileListShowsThePatternsOfTheSettings) {
  pictures.Write("a.bmp", BitmapFile(8, 6));
  pictures.Write("b.JPG", "not decoded by the list");
  pictures.Write("c.png", "not decoded by the list");
  pictures.Write("notes.txt");
  const struct {
    const char* mask;
    std::vector<std::string> items;
  } cases[] = {
      {"", {"a.bmp"}},
      {"*.jpg;*.bmp", {"a.bmp", "b.JPG"}},
      {"*.bmp;*.jpg;*.jpeg;*.png;*.webp", {"a.bmp", "b.JPG", "c.png"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    App().Reset();
    App().Initialize("Dorvane");
    settings.options.wallpaper_dir = pictures.Path();
    settings.options.mask = c.mask;
    ui::MainWindow& w = Open();
    EXPECT_EQ(w.file_list->Items(), c.items);
  }
}

// With no stored directory the lists stay where the program started, and the current wallpaper's
// name is looked up there.
TEST_F(MainWindowTest, EmptyWallpaperDirectoryKeepsTheStartingDirectory) {
  pictures.Write("current.bmp", BitmapFile(30, 10));
  const CurrentDirectory cwd(pictures.Path());
  settings.options.current_wallpaper = "C:" + std::string(1, kSep) + "old" + kSep + "CURRENT.bmp";
  ui::MainWindow& w = Open();
  EXPECT_EQ(w.CurDir(), "");
  EXPECT_EQ(Folded(w.dir_list->Directory()), Folded(NoSeparator(pictures.Path())));
  EXPECT_EQ(w.picture_name_label->Caption(), "current.bmp");
  EXPECT_EQ(w.picture_size_label->Caption(), "Picture: 30x10");
  EXPECT_EQ(w.wallpaper_dir_label->Caption(), "Walpaper directory: ");
}

// No label shows a control's name: every label is filled in however the opening went.
void ExpectNoInternalNames(const ui::MainWindow& w) {
  std::vector<std::string> names;
  for (const ui::Component* c : w.Components()) names.push_back(c->Name());
  for (const ui::Component* c : w.Components()) {
    const auto* label = dynamic_cast<const ui::Label*>(c);
    if (!label) continue;
    for (const std::string& name : names) {
      EXPECT_EQ(label->Caption().find(name), std::string::npos)
          << label->Name() << " reads \"" << label->Caption() << "\"";
    }
  }
  for (const ui::Label* label :
       {w.dir_label, w.screen_size_label, w.wallpaper_dir_label, w.current_wallpaper_label}) {
    EXPECT_FALSE(label->Caption().empty()) << label->Name();
  }
}

// However the stored folder and the current wallpaper are found at the start, the window opens
// complete: the lists in the stored folder or the nearest one that can be opened, every label
// filled in, a message that names what could not be read, and the window answers as always.
TEST_F(MainWindowTest, OpensCompleteWhateverItFindsAtTheStart) {
  pictures.Write("a.bmp", BitmapFile(8, 8));
  pictures.Write("damaged.bmp", "BM this is no bitmap");
  const std::string program_folder =
      DirectoryPart(platform::ProgramFilePath().value_or(std::string()));
  struct Case {
    const char* name;
    std::string wallpaper_dir;               // stored, under the pictures folder unless absolute
    std::string current;                     // stored name in the pictures folder
    std::string shown;                       // the folder the lists show
    std::vector<std::string> message_parts;  // each in the one message, or no message
    std::string picture_label;
  };
  const std::string base = NoSeparator(pictures.Path());
  const std::string moved = base + kSep + "moved" + kSep + "away";
  const Case cases[] = {
      {"all in place", base, "a.bmp", base, {}, "Picture: 8x8"},
      {"folder moved",
       moved,
       "a.bmp",
       base,
       {"\"" + moved + "\"", "is not there", "The lists show \"" + base + "\""},
       "Picture: 8x8"},
      // A relative folder has no parent left to try once its own are gone.
      {"folder and its parents gone",
       std::string("gone") + kSep + "deeper",
       "",
       NoSeparator(program_folder),
       {"is not there", "\"" + NoSeparator(program_folder) + "\""},
       ""},
      {"current wallpaper damaged",
       base,
       "damaged.bmp",
       base,
       {"The current wallpaper \"" + pictures.Path() + "damaged.bmp\" cannot be shown: "},
       "No preview: the picture cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App().Reset();
    App().Initialize("Dorvane");
    backend.message_boxes.clear();
    const CurrentDirectory cwd(pictures.Path());
    settings.options.wallpaper_dir = c.wallpaper_dir;
    settings.options.current_wallpaper = c.current.empty() ? "" : pictures.Path() + c.current;
    ui::MainWindow& w = Open();

    EXPECT_EQ(Folded(w.dir_list->Directory()), Folded(c.shown));
    EXPECT_EQ(Folded(w.dir_label->Caption()), Folded(c.shown));
    EXPECT_EQ(w.wallpaper_dir_label->Caption(), "Walpaper directory: " + c.wallpaper_dir);
    EXPECT_EQ(w.current_wallpaper_label->Caption(),
              "Current wallpaper: " + settings.options.current_wallpaper);
    EXPECT_EQ(w.picture_size_label->Caption(), c.picture_label);
    ExpectNoInternalNames(w);
    if (c.message_parts.empty()) {
      EXPECT_TRUE(backend.message_boxes.empty());
    } else {
      ASSERT_EQ(backend.message_boxes.size(), 1u);
      const auto& box = backend.message_boxes.front();
      EXPECT_EQ(box.caption, "Dorvane");
      EXPECT_EQ(box.icon, MessageIcon::kError);
      for (const std::string& part : c.message_parts) {
        EXPECT_NE(box.text.find(part), std::string::npos) << box.text << "\nlacks " << part;
      }
    }
    // The stored settings stay as they were, for when the folder is back.
    EXPECT_EQ(settings.options.wallpaper_dir, c.wallpaper_dir);
    EXPECT_FALSE(SettingsWritten());
  }
}

// After a moved folder the window works as always: a picture of the folder shown is previewed,
// and "Set wallpaper directory" makes that folder the stored one.
TEST_F(MainWindowTest, MissingWallpaperDirectoryLeavesAWorkingWindow) {
  pictures.Write("a.bmp", BitmapFile(8, 8));
  settings.options.wallpaper_dir = pictures.Path() + "gone";
  settings.options.current_wallpaper = pictures.Path() + "a.bmp";
  ui::MainWindow& w = Open();
  ASSERT_EQ(TakeMessages().size(), 1u);
  EXPECT_EQ(w.CurDir(), NoSeparator(pictures.Path()));
  // The current wallpaper is in the folder shown, and is previewed.
  EXPECT_EQ(w.picture_size_label->Caption(), "Picture: 8x8");
  Click(w.set_dir_button);
  EXPECT_EQ(settings.options.wallpaper_dir, NoSeparator(pictures.Path()));
  EXPECT_EQ(w.wallpaper_dir_label->Caption(),
            "Walpaper directory: " + NoSeparator(pictures.Path()));
  EXPECT_TRUE(TakeMessages().empty());
}

// The pointer shows the program busy while a picture is read and drawn, and is given back after
// a failed read too; a picture already shown reads nothing and shows nothing.
TEST_F(MainWindowTest, PointerIsBusyWhileAPictureIsRead) {
  pictures.Write("a.bmp", BitmapFile(80, 60));
  pictures.Write("bad.bmp", "BM this is no bitmap");
  settings.options.wallpaper_dir = pictures.Path();
  ui::MainWindow& w = Open();
  const std::vector<bool> once{true, false};
  Select(w.file_list, "a.bmp");
  EXPECT_EQ(backend.busy_changes, once);
  backend.busy_changes.clear();
  Select(w.file_list, "bad.bmp");
  EXPECT_EQ(backend.busy_changes, once);
  EXPECT_EQ(TakeMessages().size(), 1u);
  backend.busy_changes.clear();
  Select(w.file_list, "bad.bmp");
  EXPECT_TRUE(backend.busy_changes.empty());
}

// The check box asks before it changes the shortcut; Cancel puts it back without asking again.
TEST_F(MainWindowTest, StartUpCheckBoxAsksAndFollowsTheAnswer) {
  struct Case {
    bool link_before;
    MessageResult answer;
    bool checked_after;
    bool link_after;
  };
  const Case cases[] = {
      {false, MessageResult::kOk, true, true},
      {false, MessageResult::kCancel, false, false},
      {true, MessageResult::kOk, false, false},
      {true, MessageResult::kCancel, true, true},
  };
  settings.options.wallpaper_dir = pictures.Path();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.link_before << " " << static_cast<int>(c.answer));
    std::filesystem::remove(LinkPath());
    if (c.link_before) startup.Write(std::string(1, kSep) + "Dorvane AUTO mode.lnk");
    ui::MainWindow& w = Open();
    ASSERT_EQ(w.autostart_check->Checked(), c.link_before);
    EXPECT_TRUE(backend.message_boxes.empty());  // setting it at creation asks nothing

    backend.message_box_answers.push_back(c.answer);
    Click(w.autostart_check);
    ASSERT_EQ(backend.message_boxes.size(), 1u);
    const auto& box = backend.message_boxes[0];
    EXPECT_EQ(box.text, std::string(c.link_before ? "Disable" : "Enable") +
                            " autochange wallpaper On StartUp?");
    EXPECT_EQ(box.caption, "Confirm");
    EXPECT_EQ(box.buttons, MessageButtons::kOkCancel);
    EXPECT_EQ(box.icon, MessageIcon::kNone);
    EXPECT_EQ(w.autostart_check->Checked(), c.checked_after);
    EXPECT_EQ(platform::FileExists(LinkPath()), c.link_after);
    EXPECT_FALSE(SettingsWritten());

    App().Reset();
    App().Initialize("Dorvane");
    backend.message_boxes.clear();
  }
}

// A start-up entry that cannot be written is reported, and the box shows that there is none.
TEST_F(MainWindowTest, StartUpEntryThatCannotBeWrittenIsReportedAndUnticked) {
  settings.options.wallpaper_dir = pictures.Path();
  ui::MainWindow& w = Open();
  shell.link_failure = Failure{"write the entry", "No space left on device"};
  backend.message_box_answers.push_back(MessageResult::kOk);
  Click(w.autostart_check);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Enable autochange wallpaper On StartUp?",
                                                      "Unable to write to " + LinkPath() + "."}));
  EXPECT_FALSE(w.autostart_check->Checked());
  EXPECT_EQ(shell.links.size(), 1u);
  EXPECT_TRUE(TakeMessages().empty());  // unticking from code asks nothing
}

TEST_F(MainWindowTest, SetWallpaperBeforeAnyPreviewDoesNothing) {
  pictures.Write("a.bmp", BitmapFile(8, 8));
  settings.options.wallpaper_dir = pictures.Path();
  ui::MainWindow& w = Open();
  Click(w.set_wallpaper_button);
  EXPECT_TRUE(shell.wallpapers.empty());
  EXPECT_FALSE(SettingsWritten());
  EXPECT_EQ(settings.options.current_wallpaper, "");
}

// "Set wallpaper" acts on the picture last previewed, also after the lists moved elsewhere.
TEST_F(MainWindowTest, SetWallpaperUsesTheLastPreviewAfterMovingDirectories) {
  pictures.Write("a.bmp", BitmapFile(64, 48));
  const std::string other = pictures.MakeDir("other");
  settings.options.wallpaper_dir = pictures.Path();
  ui::MainWindow& w = Open();
  Select(w.file_list, "a.bmp");
  const ui::Pixels preview = w.preview_image->Picture();
  w.dir_list->SetDirectory(other);
  EXPECT_EQ(w.dir_label->Caption(), other);
  EXPECT_EQ(w.picture_name_label->Caption(), "");
  EXPECT_EQ(w.picture_size_label->Caption(), "");
  EXPECT_EQ(w.preview_image->Picture(), preview);

  Click(w.set_wallpaper_button);
  const std::string picture = pictures.Path() + "a.bmp";
  EXPECT_EQ(shell.wallpapers, std::vector<std::string>{picture});
  EXPECT_EQ(settings.options.current_wallpaper, picture);
  EXPECT_NE(program.Settings().find("WCur=" + picture + "\r\n"), std::string::npos);
  EXPECT_EQ(w.current_wallpaper_label->Caption(), "Current wallpaper: " + picture);
  EXPECT_EQ(w.wallpaper_dir_label->Caption(), "Walpaper directory: " + pictures.Path());
}

// A previewed file deleted meanwhile: no message and no wallpaper, but WCur is stored all the same.
TEST_F(MainWindowTest, SetWallpaperForADeletedFileStoresItSilently) {
  const std::string picture = pictures.Write("a.bmp", BitmapFile(8, 8));
  settings.options.wallpaper_dir = pictures.Path();
  ui::MainWindow& w = Open();
  Select(w.file_list, "a.bmp");
  std::filesystem::remove(picture);
  Click(w.set_wallpaper_button);
  EXPECT_TRUE(shell.wallpapers.empty());
  EXPECT_TRUE(backend.message_boxes.empty());
  EXPECT_EQ(settings.options.current_wallpaper, picture);
  EXPECT_NE(program.Settings().find("WCur=" + picture + "\r\n"), std::string::npos);
}

// The directory on show becomes the wallpaper directory, a drive's root with its separator; the
// settings are written even when nothing changed.
TEST_F(MainWindowTest, SetWallpaperDirectoryStoresTheDirectoryOnShow) {
  settings.options.wallpaper_dir = pictures.Path();
  ui::MainWindow& w = Open();
#ifdef _WIN32
  const std::string root = pictures.Path().substr(0, 3);
#else
  const std::string root = "/";
#endif
  w.dir_list->SetDirectory(root);
  Click(w.set_dir_button);
  EXPECT_EQ(settings.options.wallpaper_dir, root);
  EXPECT_EQ(w.CurDir(), root);
  EXPECT_NE(program.Settings().find("WDir=" + root + "\r\n"), std::string::npos);
  EXPECT_EQ(w.wallpaper_dir_label->Caption(), "Walpaper directory: " + root);

  std::filesystem::remove(program.Path() + "dorvane.ini");
  Click(w.set_dir_button);
  EXPECT_TRUE(SettingsWritten());
}

// While the window is open, the timed rotation records the next wallpaper and a hand edit adds a
// key: each of the window's saves writes its own setting and leaves theirs, and the window shows
// the wallpaper the file now names.
TEST_F(MainWindowTest, SavesKeepWhatOthersWroteMeanwhile) {
  const std::string a = pictures.Write("a.bmp", BitmapFile(4, 4));
  const std::string b = pictures.Write("b.bmp", BitmapFile(4, 4));
  const std::string dir = NoSeparator(pictures.Path());
  const std::string start = "[General]\r\nWDir=" + dir + "\r\nWCur=" + a + "\r\nWChM=0\r\n";
  program.Write("dorvane.ini", start);
  settings = Settings::Load(program.SettingsPath(), program.Path());
  ui::MainWindow& w = Open();

  Settings rotation = Settings::Load(program.SettingsPath(), program.Path());
  rotation.options.current_wallpaper = b;
  rotation.Save();
  ChooseMethod(w.method_group, 1);
  EXPECT_EQ(program.Settings(), "[General]\r\nWDir=" + dir + "\r\nWCur=" + b + "\r\nWChM=1\r\n");

  program.Write("dorvane.ini", program.Settings() + "WMask=*.png;*.bmp\r\n");
  Click(w.set_dir_button);
  EXPECT_EQ(program.Settings(),
            "[General]\r\nWDir=" + dir + "\r\nWCur=" + b + "\r\nWChM=1\r\nWMask=*.png;*.bmp\r\n");
  EXPECT_EQ(w.current_wallpaper_label->Caption(), "Current wallpaper: " + b);
  EXPECT_TRUE(TakeMessages().empty());
}

#ifndef _WIN32
// Started in "Pics" with the wallpaper directory "pics": the lists move to "pics", and "Set
// wallpaper directory" stores it, not the folder the program started in.
TEST_F(MainWindowTest, FoldersThatDifferOnlyInCaseAreTwoFolders) {
  const std::string lower = pictures.MakeDir("pics");
  const std::string upper = pictures.MakeDir("Pics");
  const CurrentDirectory cwd(upper);
  settings.options.wallpaper_dir = lower;
  ui::MainWindow& w = Open();
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(w.dir_list->Directory(), lower);
  Click(w.set_dir_button);
  EXPECT_EQ(settings.options.wallpaper_dir, lower);
  EXPECT_NE(program.Settings().find("WDir=" + lower + "\r\n"), std::string::npos);
}

// A path with a line break cannot be recorded: both buttons refuse it with a message, and neither
// the wallpaper, the settings record nor the file changes.
TEST_F(MainWindowTest, PathsWithLineBreaksAreRefused) {
  const std::string dir = pictures.MakeDir("x\n[Evil]\nWChM=1\nz");
  const std::string picture = pictures.Write("x\n[Evil]\nWChM=1\nz/a\r.bmp", BitmapFile(8, 8));
  settings.options.wallpaper_dir = dir;
  ui::MainWindow& w = Open();
  ASSERT_EQ(w.dir_list->Directory(), dir);
  Select(w.file_list, "a\r.bmp");
  ASSERT_EQ(w.CurPicture(), picture);

  Click(w.set_wallpaper_button);
  Click(w.set_dir_button);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                "The settings file cannot record a path that holds a line break: " + picture + ".",
                "The settings file cannot record a path that holds a line break: " + dir + "."}));
  EXPECT_TRUE(shell.wallpapers.empty());
  EXPECT_EQ(settings.options.current_wallpaper, "");
  EXPECT_EQ(settings.options.wallpaper_dir, dir);
  EXPECT_FALSE(SettingsWritten());
}
#endif

// A settings file that cannot be written ends the handler with the standard error box; what it
// changed before stays, and the window goes on.
TEST_F(MainWindowTest, FailedSaveIsReportedAndTheWindowCarriesOn) {
  settings.options.wallpaper_dir = pictures.Path();
  ui::MainWindow& w = Open();
  settings.path = program.Path() + "no such folder" + kSep + "dorvane.ini";
  Click(w.set_dir_button);
  ASSERT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(backend.message_boxes[0].text,
            "Unable to write to " + program.Path() + "no such folder" + kSep + "dorvane.ini.");
  EXPECT_EQ(backend.message_boxes[0].caption, "Dorvane");
  EXPECT_EQ(backend.message_boxes[0].icon, MessageIcon::kError);
  EXPECT_EQ(settings.options.wallpaper_dir, NoSeparator(pictures.Path()));
  EXPECT_EQ(w.wallpaper_dir_label->Caption(), "Walpaper directory: " + pictures.Path());
  ChooseMethod(w.method_group, 1);
  EXPECT_EQ(backend.message_boxes.size(), 2u);
}

// The preview: fitted into the image less a margin of 5 pixels, redrawn from memory after every
// resize, empty when the window is too small for the margins.
TEST_F(MainWindowTest, PreviewIsFittedAgainOnEveryResize) {
  const std::string picture = pictures.Write("wide.bmp", BitmapFile(300, 100, 0xFF8000));
  settings.options.wallpaper_dir = pictures.Path();
  ui::MainWindow& w = Open();
  Select(w.file_list, "wide.bmp");
  EXPECT_EQ(PreviewSize(w), (ui::Size{437, 146}));
  EXPECT_EQ(w.preview_image->Picture().At(0, 0), 0xFFFF8000u);
  std::filesystem::remove(picture);  // a resize reads nothing

  struct Case {
    int client_w, client_h;
    ui::Size preview;
  };
  const Case cases[] = {
      {834, 546, {637, 212}},                        // image 647 x 422
      {200 + 185, 23 + 99 + 2 + 5, {0, 0}},          // image 198 x 5: a negative box height
      {10 + 2 + 185, 23 + 99 + 2 + 50, {0, 0}},      // 10 x 50: a box of 0 x 40
      {10 + 2 + 185, 23 + 99 + 2 + 10, {300, 100}},  // 10 x 10: the picture's own size
      {634, 446, {437, 146}},
  };
  for (const Case& c : cases) {
    ResizeClient(w, c.client_w, c.client_h);
    EXPECT_EQ(PreviewSize(w), c.preview) << c.client_w << "x" << c.client_h;
  }
  EXPECT_TRUE(backend.message_boxes.empty());
}

// A damaged file is reported and changes nothing of the preview; its path is still the current
// one, so selecting it again reads nothing and shows the size of the picture read before.
TEST_F(MainWindowTest, DamagedFileKeepsThePreviousPreview) {
  pictures.Write("good.bmp", BitmapFile(800, 600));
  const std::string bad = pictures.Write("bad.bmp", "BM this is no bitmap");
  const std::string other = pictures.MakeDir("other");
  settings.options.wallpaper_dir = pictures.Path();
  ui::MainWindow& w = Open();
  Select(w.file_list, "good.bmp");
  const ui::Pixels preview = w.preview_image->Picture();

  Select(w.file_list, "bad.bmp");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Bitmap image is not valid."});
  EXPECT_EQ(w.picture_name_label->Caption(), "bad.bmp");
  EXPECT_EQ(w.picture_size_label->Caption(), "");
  EXPECT_EQ(w.CurPicture(), bad);
  EXPECT_EQ(w.LoadedPicture()->Width(), 800);
  EXPECT_EQ(w.preview_image->Picture(), preview);
  ResizeClient(w, 634, 546);
  EXPECT_EQ(PreviewSize(w), (ui::Size{437, 328}));
  EXPECT_TRUE(TakeMessages().empty());

  w.dir_list->SetDirectory(other);
  w.dir_list->SetDirectory(NoSeparator(pictures.Path()));
  Select(w.file_list, "bad.bmp");
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(w.picture_size_label->Caption(), "Picture: 800x600");

  Click(w.set_wallpaper_button);  // acts on the failed path
  EXPECT_EQ(shell.wallpapers, std::vector<std::string>{bad});
}

// A zero-length file reads as an empty picture, whose every redraw fails in the size computation
// until another picture is read.
TEST_F(MainWindowTest, ZeroLengthFileFailsEveryRedraw) {
  pictures.Write("empty.bmp", "");
  pictures.Write("good.bmp", BitmapFile(40, 30));
  settings.options.wallpaper_dir = pictures.Path();
  ui::MainWindow& w = Open();
  Select(w.file_list, "good.bmp");
  const ui::Pixels preview = w.preview_image->Picture();

  Select(w.file_list, "empty.bmp");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Invalid floating point operation."});
  EXPECT_EQ(w.picture_size_label->Caption(), "");
  EXPECT_EQ(w.preview_image->Picture(), preview);
  ResizeClient(w, 700, 500);
  ResizeClient(w, 640, 480);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Invalid floating point operation.",
                                                      "Invalid floating point operation."}));
  Select(w.file_list, "good.bmp");
  ResizeClient(w, 634, 446);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(PreviewSize(w), (ui::Size{416, 312}));
}

// The current path requested again reads nothing, even when the file changed on disk meanwhile.
TEST_F(MainWindowTest, CurrentPathIsNotReadAgain) {
  const std::string picture = pictures.Write("a.bmp", BitmapFile(20, 10));
  pictures.Write("b.bmp", BitmapFile(8, 8));
  const std::string other = pictures.MakeDir("other");
  settings.options.wallpaper_dir = pictures.Path();
  ui::MainWindow& w = Open();
  Select(w.file_list, "a.bmp");
  pictures.Write("a.bmp", BitmapFile(50, 50));
  w.dir_list->SetDirectory(other);
  w.dir_list->SetDirectory(NoSeparator(pictures.Path()));
  Select(w.file_list, "a.bmp");
  EXPECT_EQ(w.picture_size_label->Caption(), "Picture: 20x10");
  Select(w.file_list, "b.bmp");
  Select(w.file_list, "a.bmp");
  EXPECT_EQ(w.picture_size_label->Caption(), "Picture: 50x50");
}

TEST_F(MainWindowTest, CloseButtonEndsTheApplicationWithoutSaving) {
  settings.options.wallpaper_dir = pictures.Path();
  ui::MainWindow& w = Open();
  backend.user_actions.push_back([&] { Click(w.close_button); });
  App().Run();
  EXPECT_TRUE(App().Terminated());
  EXPECT_FALSE(SettingsWritten());
}

}  // namespace
}  // namespace dorvane::test
