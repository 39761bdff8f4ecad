#include "ui/main_window.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "base/errors.h"
#include "base/path.h"
#include "core/autostart.h"
#include "core/options.h"
#include "core/recordable.h"
#include "core/wallpaper.h"
#include "core/wallpaper_mask.h"
#include "picture/fit_size.h"
#include "ui/about_box.h"
#include "ui/framework/application.h"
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

Label* MakeLabel(Form* form, Control* parent, const char* name, int left, int top) {
  Label* label = Make<Label>(form, parent, name, {left, top, 0, 0});
  label->SetCaption(name);  // the design text, until the window fills it in
  return label;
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

std::string SizeText(const char* format, int width, int height) {
  char text[64];
  std::snprintf(text, sizeof text, format, width, height);
  return text;
}

}  // namespace

MainWindow::MainWindow(Component* owner, Settings& settings) : Form(owner), settings_(settings) {
  SetName("DorvaneF");
  SetCaption("Dorvane");
  SetColor(kClBtnFace);
  SetFont(ui::Font{});
  // Outer size 642 x 473 with the classic sizeable frame; the system's frame decides the rest.
  SetClientSize(634, 446);
  SetBounds(192, 107, Width(), Height());
  SetShowHint(true);

  // The right-hand column.
  Panel1 = MakePanel(this, this, "Panel1", {449, 0, 185, 446}, Align::kRight, Bevel::kRaised);
  Panel1->SetCaption("Panel1");

  Panel7 = MakePanel(this, Panel1, "Panel7", {1, 1, 183, 52}, Align::kTop, Bevel::kLowered);
  SetWPDirBB = MakeButton(this, Panel7, "SetWPDirBB", {7, 3, 170, 25}, "Set wallpaper directory",
                          "Set wallpaper directory");
  SetWPDirBB->SetGlyph(FolderGlyph());
  SetWpDirL = MakeLabel(this, Panel7, "SetWpDirL", 9, 33);

  DriveComboBox1 = Make<DriveComboBox>(this, Panel1, "DriveComboBox1", {5, 56, 174, 19});
  WPaperDLB = Make<DirectoryListBox>(this, Panel1, "WPaperDLB", {5, 77, 174, 97});
  WPaperDLB->SetItemHeight(16);
  WPaperFLB = Make<FileListBox>(this, Panel1, "WPaperFLB", {5, 176, 174, 203});
  WPaperFLB->SetAnchors({.left = true, .top = true, .right = false, .bottom = true});
  WPaperFLB->SetItemHeight(13);
  // The wallpaper directory's pictures: "*.bmp" unless the settings name other patterns.
  WPaperFLB->SetMask(WallpaperMask(settings_.options.mask));
  DriveComboBox1->SetDirList(WPaperDLB);
  WPaperDLB->SetFileList(WPaperFLB);

  AutoChangeCB = Make<CheckBox>(this, Panel1, "AutoChangeCB", {8, 385, 170, 17});
  // Kept at its distance above Panel3: anchored to the top, the growing file list would cover
  // it, and a shrinking window would put it under Panel3.
  AutoChangeCB->SetAnchors({.left = true, .top = false, .right = false, .bottom = true});
  AutoChangeCB->SetCaption("Change wallpaper on StartUp");
  AutoChangeCB->SetHint("Change wallpaper automatically when your computer startups");

  Panel3 = MakePanel(this, Panel1, "Panel3", {1, 404, 183, 41}, Align::kBottom, Bevel::kNone);
  Panel3->SetCaption("Panel3");
  BitBtn1 = Make<BitBtn>(this, Panel3, "BitBtn1", {6, 9, 171, 25});
  BitBtn1->SetKind(BitBtnKind::kClose);
  BitBtn1->SetHint("Exit Dorvane");

  // The preview side.
  Panel2 = MakePanel(this, this, "Panel2", {0, 0, 449, 446}, Align::kClient, Bevel::kLowered);
  Panel2->SetColor(kClBtnShadow);

  Panel5 = MakePanel(this, Panel2, "Panel5", {1, 1, 447, 23}, Align::kTop, Bevel::kRaised);
  SResolL = MakeLabel(this, Panel5, "SResolL", 10, 5);
  PicResL = MakeLabel(this, Panel5, "PicResL", 151, 5);

  WpI = Make<Image>(this, Panel2, "WpI", {1, 24, 447, 322});
  WpI->SetAlign(Align::kClient);
  WpI->SetCenter(true);
  WpI->SetIncrementalDisplay(true);

  Panel4 = MakePanel(this, Panel2, "Panel4", {1, 346, 447, 99}, Align::kBottom, Bevel::kRaised);
  Panel6 = MakePanel(this, Panel4, "Panel6", {5, 4, 359, 33}, Align::kNone, Bevel::kLowered);
  SetWallPBB =
      MakeButton(this, Panel6, "SetWallPBB", {3, 3, 105, 27}, "Set wallpaper", "Set wallpaper");
  SetWallPBB->SetGlyph(MonitorGlyph());
  SetWpL = MakeLabel(this, Panel6, "SetWpL", 112, 8);
  ui::Font large = Font();
  large.height = -13;
  SetWpL->SetFont(large);

  AboutBB = MakeButton(this, Panel4, "AboutBB", {372, 7, 67, 27}, "About", "About Dorvane");
  AboutBB->SetGlyph(QuestionGlyph());

  DorvaneMethodRG = Make<RadioGroup>(this, Panel4, "DorvaneMethodRG", {5, 39, 131, 56});
  DorvaneMethodRG->SetCaption("Auto choice method");
  DorvaneMethodRG->SetItems({"Serial", "Random"});
  DorvaneMethodRG->SetItemIndex(0);

  GroupBox1 = Make<GroupBox>(this, Panel4, "GroupBox1", {144, 39, 297, 56});
  GroupBox1->SetCaption("Current options");
  WPDirL = MakeLabel(this, GroupBox1, "WPDirL", 16, 17);
  WPCurWPL = MakeLabel(this, GroupBox1, "WPCurWPL", 16, 35);

  // Tab order among siblings, first to last.
  Panel1->SetTabOrder(0);
  Panel2->SetTabOrder(1);
  DriveComboBox1->SetTabOrder(0);
  WPaperDLB->SetTabOrder(1);
  WPaperFLB->SetTabOrder(2);
  Panel3->SetTabOrder(3);
  Panel7->SetTabOrder(4);
  AutoChangeCB->SetTabOrder(5);
  Panel4->SetTabOrder(0);
  Panel5->SetTabOrder(1);
  DorvaneMethodRG->SetTabOrder(0);
  AboutBB->SetTabOrder(1);
  GroupBox1->SetTabOrder(2);
  Panel6->SetTabOrder(3);
  SetActiveControl(WPaperFLB);

  // The handlers last: setting the design values above fires nothing of the window's.
  OnCreate = [this](Component& sender) { FormCreate(sender); };
  OnDestroy = [this](Component& sender) { FormDestroy(sender); };
  WPaperDLB->OnChange = [this](Component& sender) { WPaperDLBChange(sender); };
  WPaperFLB->OnChange = [this](Component& sender) { WPaperFLBChange(sender); };
  SetWPDirBB->OnClick = [this](Component& sender) { SetWPDirBBClick(sender); };
  SetWallPBB->OnClick = [this](Component& sender) { SetWallPBBClick(sender); };
  AboutBB->OnClick = [this](Component& sender) { AboutBBClick(sender); };
  DorvaneMethodRG->OnClick = [this](Component& sender) { DorvaneMethodRGClick(sender); };
  AutoChangeCB->OnClick = [this](Component& sender) { AutoChangeCBClick(sender); };
  Panel2->OnResize = [this](Component& sender) { Panel2Resize(sender); };
}

void MainWindow::FormCreate(Component&) {
  cur_dir_.clear();
  cur_picture_.clear();
  react_to_click_ = false;
  AutoChangeCB->SetChecked(AutoStartLinkExists());
  react_to_click_ = true;
  SResolL->SetCaption(SizeText("Screen: %dx%d", Screen::PixelWidth(), Screen::PixelHeight()));
  // No preview is larger than the screen, so a photo need not be decoded larger either.
  picture::Picture::SetLargestView(Screen::PixelWidth(), Screen::PixelHeight());
  picture_ = std::make_unique<picture::Picture>();
  // Any stored value other than 0 selects an item anew, whose click stores it back.
  DorvaneMethodRG->SetItemIndex(settings_.options.choice_method);
  ShowDirectory(settings_.options.wallpaper_dir);
  const int current = WPaperFLB->IndexOf(ExtractFileName(settings_.options.current_wallpaper));
  if (current >= 0) WPaperFLB->SetItemIndex(current);
  // Called as steps of the window's creation, not as events: they run even where the lists did not
  // change, and a failure in them belongs to the creation.
  WPaperDLBChange(*WPaperDLB);
  WPaperFLBChange(*WPaperFLB);
  ShowOptions();
}

void MainWindow::FormDestroy(Component&) {
  picture_.reset();
}

void MainWindow::ShowDirectory(const std::string& dir) {
  if (dir == cur_dir_) return;
  cur_dir_ = dir;
  WPaperDLB->SetDirectory(cur_dir_);
}

void MainWindow::ShowOptions() {
  WPDirL->SetCaption("Walpaper directory: " + settings_.options.wallpaper_dir);
  WPCurWPL->SetCaption("Current wallpaper: " + settings_.options.current_wallpaper);
}

void MainWindow::WPaperDLBChange(Component&) {
  SetWpDirL->SetCaption(WPaperDLB->Directory());
}

void MainWindow::WPaperFLBChange(Component&) {
  const std::string path = WPaperFLB->FileName();
  SetWpL->SetCaption(ExtractFileName(path));
  PicResL->SetCaption("");
  if (path.empty()) return;
  ShowPicture(path);
  PicResL->SetCaption(
      SizeText("Picture: %dx%d", CurrentPicture().Width(), CurrentPicture().Height()));
}

void MainWindow::SetWPDirBBClick(Component&) {
  const std::string dir = WPaperDLB->Directory();
  if (!Recordable(dir)) throw Error("EInOutError", UnrecordablePathText(dir));
  settings_.options.wallpaper_dir = dir;
  settings_.Save();
  ShowDirectory(settings_.options.wallpaper_dir);
  ShowOptions();
}

void MainWindow::SetWallPBBClick(Component&) {
  if (cur_picture_.empty()) return;
  // Refused before the wallpaper changes, so that what is set is always what is recorded.
  if (!Recordable(cur_picture_)) throw Error("EInOutError", UnrecordablePathText(cur_picture_));
  SetWallpaper(cur_picture_);  // a file gone since its preview is not reported
  settings_.options.current_wallpaper = cur_picture_;
  settings_.Save();
  ShowOptions();
}

void MainWindow::AboutBBClick(Component&) {
  Form::Create<AboutBox>(this)->ShowModal();
}

void MainWindow::DorvaneMethodRGClick(Component&) {
  settings_.options.choice_method = static_cast<uint8_t>(DorvaneMethodRG->ItemIndex());
  settings_.Save();
}

void MainWindow::AutoChangeCBClick(Component&) {
  if (!react_to_click_) return;
  const bool checked = AutoChangeCB->Checked();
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
      AutoChangeCB->SetChecked(AutoStartLinkExists());
      react_to_click_ = true;
      throw;
    }
    return;
  }
  react_to_click_ = false;
  AutoChangeCB->SetChecked(!checked);
  react_to_click_ = true;
}

void MainWindow::Panel2Resize(Component&) {
  RedrawPreview();
}

void MainWindow::ShowPicture(const std::string& path) {
  if (path == cur_picture_) return;
  cur_picture_ = path;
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
  const picture::FittedSize size = picture::FitSize(
      picture.Width(), picture.Height(), real(WpI->Width() - 10), real(WpI->Height() - 10));
  // A side below 1 (a window too small for the margins) leaves the preview empty.
  Pixels bitmap = PreviewBitmap(picture, size.width, size.height);
  WpI->SetPixelRatio(ratio);
  WpI->SetPixels(bitmap.width, bitmap.height, std::move(bitmap.argb));
}

// The picture exists from step 6 of FormCreate on; a creation that failed before has none.
picture::Picture& MainWindow::CurrentPicture() {
  if (!picture_) throw Error("EAccessViolation", "Access violation");
  return *picture_;
}

}  // namespace dorvane::ui
