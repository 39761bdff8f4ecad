#include "ui/main_window.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "base/errors.h"
#include "base/path.h"
#include "core/autostart.h"
#include "core/current_shell.h"
#include "core/options.h"
#include "core/recordable.h"
#include "core/rotation.h"
#include "core/rotation_actions.h"
#include "core/wallpaper.h"
#include "core/wallpaper_mask.h"
#include "picture/fit_size.h"
#include "platform/filesystem.h"
#include "platform/program.h"
#include "ui/about_box.h"
#include "ui/folder_fallback.h"
#include "ui/framework/application.h"
#include "ui/framework/busy_cursor.h"
#include "ui/framework/dispatch.h"
#include "ui/framework/screen.h"
#include "ui/preview_bitmap.h"
#include "ui/window_glyphs.h"

namespace dorvane::ui {

namespace {

// A control of kind T named `name` on `parent`, at `bounds` (labels size themselves).
template <class T>
T* Make(Form* form, Control* parent, const char* name, Rect bounds) {
  T* control = new T(form);
  control->SetName(name);
  control->SetParent(parent);
  control->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
  return control;
}

// Empty until the window fills it in: a window whose opening failed part way still shows no
// control's name as its text.
Label* MakeLabel(Form* form, Control* parent, const char* name, int left, int top) {
  return Make<Label>(form, parent, name, {left, top, 0, 0});
}

Panel* MakePanel(Form* form, Control* parent, const char* name, Rect bounds, Align align,
                 Bevel bevel_outer) {
  Panel* panel = Make<Panel>(form, parent, name, bounds);
  panel->SetBevelOuter(bevel_outer);
  panel->SetAlign(align);
  return panel;
}

BitBtn* MakeButton(Form* form, Control* parent, const char* name, Rect bounds, const char* caption,
                   const char* hint) {
  BitBtn* button = Make<BitBtn>(form, parent, name, bounds);
  button->SetCaption(caption);
  button->SetHint(hint);
  return button;
}

// The placements in the order the preview's menu offers them.
struct FitChoice {
  const char* caption;
  Fit fit;
};
constexpr FitChoice kFitChoices[] = {
    {"Fill", Fit::kFill},
    {"Fit", Fit::kFit},
    {"Stretch", Fit::kStretch},
    {"Center", Fit::kCenter},
    {"Tile", Fit::kTile},
    {"Span", Fit::kSpan},
    {"Desktop's own", Fit::kDesktop},
};

// `text` shown as it is in a caption where "&" marks an accelerator.
std::string Literal(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == '&') shown += '&';
    shown += c;
  }
  return shown;
}

// A folder as the directory list names it: without a separator at its end, but for a root.
std::string WithoutEndSeparator(std::string dir) {
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == kPathSeparator) &&
         dir[dir.size() - 2] != ':') {
    dir.pop_back();
  }
  return dir;
}

std::string MissingFolderText(const std::string& stored, const std::string& reason,
                              const std::string& shown) {
  const bool gone = !platform::DirectoryExists(stored);
  std::string text = "The wallpaper folder \"" + stored + "\" ";
  text += gone ? "is not there: it may have been moved or renamed, or be on a drive that is not "
                 "connected."
               : "cannot be opened: " + ErrorBoxText(reason);
  return text + "\nThe lists show \"" + shown + "\" instead.";
}

std::string SizeText(const char* format, int width, int height) {
  char text[64];
  std::snprintf(text, sizeof text, format, width, height);
  return text;
}

}  // namespace

MainWindow::MainWindow(Component* owner, Settings& settings) : Form(owner), settings_(settings) {
  random_.Seed(platform::ClockSeed());
  SetName("DorvaneF");
  SetCaption("Dorvane");
  SetColor(kClBtnFace);
  SetFont(ui::Font{});
  // Outer size 642 x 473 with the classic sizeable frame; the system's frame decides the rest.
  SetClientSize(634, 446);
  SetBounds(192, 107, Width(), Height());
  // Narrower, the right-hand column would cover the buttons of the preview side; lower, the file
  // list would show fewer than four names.
  SetMinClientSize(634, 300);
  SetShowHint(true);

  // The right-hand column.
  right_panel = MakePanel(this, this, "Panel1", {449, 0, 185, 446}, Align::kRight, Bevel::kRaised);
  right_panel->SetCaption("Panel1");

  dir_panel = MakePanel(this, right_panel, "Panel7", {1, 1, 183, 52}, Align::kTop, Bevel::kLowered);
  set_dir_button = MakeButton(this, dir_panel, "SetWPDirBB", {7, 3, 170, 25},
                              "Set wallpaper directory", "Set wallpaper directory");
  set_dir_button->SetGlyph(FolderGlyph());
  dir_label = MakeLabel(this, dir_panel, "SetWpDirL", 9, 33);

  drive_combo = Make<DriveComboBox>(this, right_panel, "DriveComboBox1", {5, 56, 174, 19});
  dir_list = Make<DirectoryListBox>(this, right_panel, "WPaperDLB", {5, 77, 174, 97});
  dir_list->SetItemHeight(16);
  file_list = Make<FileListBox>(this, right_panel, "WPaperFLB", {5, 176, 174, 203});
  file_list->SetAnchors({.left = true, .top = true, .right = false, .bottom = true});
  file_list->SetItemHeight(13);
  // The wallpaper directory's pictures: "*.bmp" unless the settings name other patterns.
  file_list->SetMask(WallpaperMask(settings_.options.mask));
  drive_combo->SetDirList(dir_list);
  dir_list->SetFileList(file_list);

  autostart_check = Make<CheckBox>(this, right_panel, "AutoChangeCB", {8, 385, 170, 17});
  // Kept at its distance above close_panel: anchored to the top, the growing file list would cover
  // it, and a shrinking window would put it under close_panel.
  autostart_check->SetAnchors({.left = true, .top = false, .right = false, .bottom = true});
  autostart_check->SetCaption("Change wallpaper on StartUp");
  autostart_check->SetHint("Change wallpaper automatically when your computer startups");

  close_panel =
      MakePanel(this, right_panel, "Panel3", {1, 404, 183, 41}, Align::kBottom, Bevel::kNone);
  close_panel->SetCaption("Panel3");
  close_button = Make<BitBtn>(this, close_panel, "BitBtn1", {6, 9, 171, 25});
  close_button->SetKind(BitBtnKind::kClose);
  close_button->SetHint("Exit Dorvane");

  // The preview side.
  preview_panel =
      MakePanel(this, this, "Panel2", {0, 0, 449, 446}, Align::kClient, Bevel::kLowered);
  preview_panel->SetColor(kClBtnShadow);

  size_panel =
      MakePanel(this, preview_panel, "Panel5", {1, 1, 447, 23}, Align::kTop, Bevel::kRaised);
  screen_size_label = MakeLabel(this, size_panel, "SResolL", 10, 5);
  picture_size_label = MakeLabel(this, size_panel, "PicResL", 151, 5);

  preview_image = Make<Image>(this, preview_panel, "WpI", {1, 24, 447, 322});
  preview_image->SetAlign(Align::kClient);
  preview_image->SetCenter(true);
  preview_image->SetIncrementalDisplay(true);

  command_panel =
      MakePanel(this, preview_panel, "Panel4", {1, 346, 447, 99}, Align::kBottom, Bevel::kRaised);
  set_panel =
      MakePanel(this, command_panel, "Panel6", {5, 4, 359, 33}, Align::kNone, Bevel::kLowered);
  set_wallpaper_button =
      MakeButton(this, set_panel, "SetWallPBB", {3, 3, 105, 27}, "Set wallpaper", "Set wallpaper");
  set_wallpaper_button->SetGlyph(MonitorGlyph());
  picture_name_label = MakeLabel(this, set_panel, "SetWpL", 112, 8);
  ui::Font large = Font();
  large.height = -13;
  picture_name_label->SetFont(large);

  about_button =
      MakeButton(this, command_panel, "AboutBB", {372, 7, 67, 27}, "About", "About Dorvane");
  about_button->SetGlyph(QuestionGlyph());

  method_group = Make<RadioGroup>(this, command_panel, "DorvaneMethodRG", {5, 39, 131, 56});
  method_group->SetCaption("Auto choice method");
  method_group->SetItems({"Serial", "Random"});
  method_group->SetItemIndex(0);

  options_group = Make<GroupBox>(this, command_panel, "GroupBox1", {144, 39, 297, 56});
  options_group->SetCaption("Current options");
  wallpaper_dir_label = MakeLabel(this, options_group, "WPDirL", 16, 17);
  current_wallpaper_label = MakeLabel(this, options_group, "WPCurWPL", 16, 35);

  // The preview's menu, on the picture and the panel around it; the keyboard reaches it from
  // wherever the focus is, since the picture never takes it.
  preview_menu = new PopupMenu(this);
  preview_menu->SetName("PreviewPM");
  preview_image->SetPopupMenu(preview_menu);
  preview_panel->SetPopupMenu(preview_menu);
  SetKeyboardMenuControl(preview_image);

  // Tab order among siblings, first to last.
  right_panel->SetTabOrder(0);
  preview_panel->SetTabOrder(1);
  drive_combo->SetTabOrder(0);
  dir_list->SetTabOrder(1);
  file_list->SetTabOrder(2);
  close_panel->SetTabOrder(3);
  dir_panel->SetTabOrder(4);
  autostart_check->SetTabOrder(5);
  command_panel->SetTabOrder(0);
  size_panel->SetTabOrder(1);
  method_group->SetTabOrder(0);
  about_button->SetTabOrder(1);
  options_group->SetTabOrder(2);
  set_panel->SetTabOrder(3);
  SetActiveControl(file_list);

  // The handlers last: setting the design values above fires nothing of the window's.
  OnCreate = [this](Component& sender) { FormCreate(sender); };
  OnDestroy = [this](Component& sender) { FormDestroy(sender); };
  dir_list->OnChange = [this](Component& sender) { DirListChange(sender); };
  file_list->OnChange = [this](Component& sender) { FileListChange(sender); };
  set_dir_button->OnClick = [this](Component& sender) { SetDirButtonClick(sender); };
  set_wallpaper_button->OnClick = [this](Component& sender) { SetWallpaperButtonClick(sender); };
  about_button->OnClick = [this](Component& sender) { AboutButtonClick(sender); };
  method_group->OnClick = [this](Component& sender) { MethodGroupClick(sender); };
  autostart_check->OnClick = [this](Component& sender) { AutostartCheckClick(sender); };
  preview_panel->OnResize = [this](Component& sender) { PreviewPanelResize(sender); };
  preview_menu->OnPopup = [this](Component& sender) { PreviewMenuPopup(sender); };
}

void MainWindow::FormCreate(Component&) {
  cur_dir_.clear();
  cur_picture_.clear();
  react_to_click_ = false;
  autostart_check->SetChecked(AutoStartLinkExists());
  react_to_click_ = true;
  screen_size_label->SetCaption(
      SizeText("Screen: %dx%d", Screen::PixelWidth(), Screen::PixelHeight()));
  // No preview is larger than the screen, so a photo need not be decoded larger either.
  picture::Picture::SetLargestView(Screen::PixelWidth(), Screen::PixelHeight());
  picture_ = std::make_unique<picture::Picture>();
  // Any stored value other than 0 selects an item anew, whose click stores it back.
  method_group->SetItemIndex(settings_.options.choice_method);
  ShowWallpaperFolder();
  const int current = file_list->IndexOf(ExtractFileName(settings_.options.current_wallpaper));
  if (current >= 0) file_list->SetItemIndex(current);
  // Called as steps of the window's creation, not as events: they run even where the lists did not
  // change. A picture that cannot be read is reported and leaves the rest of the window complete.
  DirListChange(*dir_list);
  ShowFirstPicture();
  ShowOptions();
}

// A folder that cannot be opened leaves the lists in the nearest one that can, and the window says
// which of the two it shows; the stored folder stays as it was, for when it is back.
void MainWindow::ShowWallpaperFolder() {
  const std::string stored = settings_.options.wallpaper_dir;
  std::string reason;
  try {
    ShowDirectory(stored);
    return;
  } catch (const std::exception& error) {
    reason = error.what();
  }
  const std::string program = DirectoryPart(platform::ProgramFilePath().value_or(std::string()));
  for (const std::string& folder : FallbackFolders(stored, program)) {
    try {
      ShowDirectory(folder);
      break;
    } catch (const std::exception&) {
      // The next one nearer the root, or the program's folder.
    }
  }
  Application& application = Application::Instance();
  application.MessageBox(MissingFolderText(stored, reason, dir_list->Directory()),
                         application.Title(), MessageButtons::kOk, MessageIcon::kError);
}

void MainWindow::ShowFirstPicture() {
  try {
    FileListChange(*file_list);
  } catch (const std::exception& error) {
    picture_size_label->SetCaption("No preview: the picture cannot be read");
    Application& application = Application::Instance();
    application.MessageBox("The current wallpaper \"" + file_list->FileName() +
                               "\" cannot be shown: " + ErrorBoxText(error.what()),
                           application.Title(), MessageButtons::kOk, MessageIcon::kError);
  }
}

void MainWindow::FormDestroy(Component&) {
  picture_.reset();
}

void MainWindow::ShowDirectory(const std::string& dir) {
  if (dir == cur_dir_) return;
  cur_dir_ = dir;
  dir_list->SetDirectory(cur_dir_);
}

void MainWindow::ShowOptions() {
  wallpaper_dir_label->SetCaption("Walpaper directory: " + settings_.options.wallpaper_dir);
  current_wallpaper_label->SetCaption("Current wallpaper: " + settings_.options.current_wallpaper);
}

void MainWindow::DirListChange(Component&) {
  dir_label->SetCaption(dir_list->Directory());
}

void MainWindow::FileListChange(Component&) {
  const std::string path = file_list->FileName();
  picture_name_label->SetCaption(ExtractFileName(path));
  picture_size_label->SetCaption("");
  if (path.empty()) return;
  ShowPicture(path);
  picture_size_label->SetCaption(
      SizeText("Picture: %dx%d", CurrentPicture().Width(), CurrentPicture().Height()));
}

void MainWindow::SetDirButtonClick(Component&) {
  const std::string dir = dir_list->Directory();
  if (!Recordable(dir)) throw Error("EInOutError", UnrecordablePathText(dir));
  settings_.Apply({.wallpaper_dir = dir});
  ShowDirectory(settings_.options.wallpaper_dir);
  ShowOptions();
}

void MainWindow::SetWallpaperButtonClick(Component&) {
  if (cur_picture_.empty()) return;
  // Refused before the wallpaper changes, so that what is set is always what is recorded.
  if (!Recordable(cur_picture_)) throw Error("EInOutError", UnrecordablePathText(cur_picture_));
  // A file gone since its preview is not reported; a picture the desktop refused is, and is not
  // recorded.
  if (const std::string text = SetWallpaper(cur_picture_, settings_.options.fit);
      text.starts_with(kRefusalStart)) {
    Application::Instance().MessageBox(text, "Dorvane", MessageButtons::kOk, MessageIcon::kError);
    return;
  }
  settings_.Apply({.current_wallpaper = cur_picture_});
  ShowOptions();
}

void MainWindow::AboutButtonClick(Component&) {
  Form::Create<AboutBox>(this)->ShowModal();
}

void MainWindow::MethodGroupClick(Component&) {
  settings_.Apply({.choice_method = static_cast<uint8_t>(method_group->ItemIndex())});
}

void MainWindow::AutostartCheckClick(Component&) {
  if (!react_to_click_) return;
  const bool checked = autostart_check->Checked();
  const std::string question =
      std::string(checked ? "Enable" : "Disable") + " autochange wallpaper On StartUp?";
  const MessageResult answer = Application::Instance().MessageBox(
      question, "Confirm", MessageButtons::kOkCancel, MessageIcon::kNone);
  if (answer == MessageResult::kOk) {
    try {
      SetAutoStart(checked);
    } catch (...) {
      // The box shows what the start-up folder holds after a reported failure.
      react_to_click_ = false;
      autostart_check->SetChecked(AutoStartLinkExists());
      react_to_click_ = true;
      throw;
    }
    return;
  }
  react_to_click_ = false;
  autostart_check->SetChecked(!checked);
  react_to_click_ = true;
}

void MainWindow::PreviewPanelResize(Component&) {
  RedrawPreview();
}

// Built at every opening, so that the marks say what the settings hold now: a save since the last
// opening may have taken in what another writer (the rotation, a hand edit) put in the file.
void MainWindow::PreviewMenuPopup(Component&) {
  const WallpaperOptions& options = settings_.options;
  preview_menu->Clear();
  for (const FitChoice& choice : kFitChoices) {
    const Fit fit = choice.fit;
    MenuItem& item = preview_menu->Add(choice.caption,
                                       [this, fit](Component&) { settings_.Apply({.fit = fit}); });
    item.radio = true;
    item.checked = options.fit == fit;
  }
  preview_menu->AddSeparator();
  preview_menu
      ->Add("A picture per monitor",
            [this](Component&) {
              settings_.Apply({.each_monitor = !settings_.options.each_monitor});
            })
      .checked = options.each_monitor;
  const std::string screen = ScreenName();
  MenuItem& folder = preview_menu->Add(
      screen.empty() ? "This folder for this monitor" : "This folder for " + Literal(screen),
      [this, screen](Component&) { ToggleScreenFolder(screen); });
  folder.enabled = !screen.empty();
  folder.checked = !screen.empty() && ShownFolderIsScreens(screen);
  AddRotationItems();
}

// The intervals the timed rotation offers, in minutes; 0 is none.
struct IntervalChoice {
  const char* caption;
  int minutes;
};
constexpr IntervalChoice kIntervalChoices[] = {{"Change every: never", 0},
                                               {"Change every: 15 minutes", 15},
                                               {"Change every: hour", 60},
                                               {"Change every: day", 1440}};
// The most hidden pictures the menu lists one by one, the last hidden first.
constexpr std::size_t kListedHidden = 10;

void MainWindow::AddRotationItems() {
  preview_menu->AddSeparator();
  preview_menu->Add("Previous", [this](Component&) { RunRotationAction(GoBack(settings_)); });
  preview_menu->Add("Next",
                    [this](Component&) { RunRotationAction(NextWallpaper(settings_, random_)); });
  MenuItem& hide = preview_menu->Add("Hide this picture", [this](Component&) {
    RunRotationAction(HidePicture(settings_, cur_picture_, random_));
  });
  hide.enabled = !cur_picture_.empty();
  preview_menu
      ->Add("Shuffle: each picture once",
            [this](Component&) { settings_.Apply({.no_repeat = !settings_.options.no_repeat}); })
      .checked = settings_.options.no_repeat;
  const std::vector<std::string> hidden = HiddenPictures(settings_.path);
  for (std::size_t i = 0; i < hidden.size() && i < kListedHidden; ++i) {
    const std::string path = hidden[hidden.size() - 1 - i];
    preview_menu->Add("Show again: " + Literal(ExtractFileName(path)), [this, path](Component&) {
      RunRotationAction(Unhide(settings_.path, path));
    });
  }
  if (hidden.size() > 1) {
    preview_menu->Add("Show every hidden picture again", [this](Component&) {
      RunRotationAction(Unhide(settings_.path, std::string()));
    });
  }
  preview_menu->AddSeparator();
  const Result<int> interval = CurrentShell().RotationInterval();
  for (const IntervalChoice& choice : kIntervalChoices) {
    const int minutes = choice.minutes;
    MenuItem& item = preview_menu->Add(choice.caption, [this, minutes](Component&) {
      const Result<void> set = CurrentShell().SetRotationInterval(
          minutes, platform::ProgramFilePath().value_or(std::string()));
      RunRotationAction(set ? std::string()
                            : "Unable to change the timer: " + set.failure().Describe());
    });
    item.radio = true;
    item.enabled = interval.has_value();
    item.checked = interval && *interval == minutes;
  }
}

void MainWindow::RunRotationAction(const std::string& text) {
  if (!text.empty()) {
    Application::Instance().MessageBox(text, "Dorvane", MessageButtons::kOk, MessageIcon::kError);
  }
  ShowOptions();
}

bool MainWindow::ShownFolderIsScreens(const std::string& screen) const {
  for (const MonitorSetting& setting : settings_.options.monitor_dirs) {
    if (setting.monitor == screen && !setting.value.empty()) {
      return WithoutEndSeparator(setting.value) == WithoutEndSeparator(dir_list->Directory());
    }
  }
  return false;
}

// Chosen while the shown folder is the monitor's, the monitor goes back to the shared folder.
void MainWindow::ToggleScreenFolder(const std::string& screen) {
  if (ShownFolderIsScreens(screen)) {
    settings_.Apply({.monitor_dir = MonitorSetting{screen, ""}});
    return;
  }
  const std::string dir = dir_list->Directory();
  if (!Recordable(dir)) throw Error("EInOutError", UnrecordablePathText(dir));
  settings_.Apply({.monitor_dir = MonitorSetting{screen, dir}});
}

void MainWindow::ShowPicture(const std::string& path) {
  if (path == cur_picture_) return;
  cur_picture_ = path;
  // A large photo takes seconds to read; meanwhile the old preview still stands.
  const BusyCursor busy;
  CurrentPicture().LoadFromFile(path);
  RedrawPreview();
}

void MainWindow::RedrawPreview() {
  if (cur_picture_.empty()) return;
  const picture::Picture& picture = CurrentPicture();
  // The box in the screen's own pixels, so that a system that scales the window shows the preview
  // crisp rather than a small bitmap blown up.
  const double ratio = Screen::PixelRatio();
  const auto real = [ratio](int pixels) {
    return static_cast<int32_t>(std::lround(pixels * ratio));
  };
  const Size size =
      picture::FitSize(picture.Width(), picture.Height(), real(preview_image->Width() - 10),
                       real(preview_image->Height() - 10));
  // A side below 1 (a window too small for the margins) leaves the preview empty.
  Pixels bitmap = PreviewBitmap(picture, size.width, size.height);
  preview_image->SetPixelRatio(ratio);
  preview_image->SetPixels(bitmap.width, bitmap.height, std::move(bitmap.argb));
}

// The picture exists from step 6 of FormCreate on; a creation that failed before has none.
picture::Picture& MainWindow::CurrentPicture() {
  if (!picture_) throw Error("EAccessViolation", "Access violation");
  return *picture_;
}

}  // namespace dorvane::ui
