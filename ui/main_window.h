#pragma once

#include <memory>
#include <string>

#include "core/options.h"
#include "picture/picture.h"
#include "ui/framework/ext_controls.h"
#include "ui/framework/file_controls.h"
#include "ui/framework/form.h"
#include "ui/framework/std_controls.h"

namespace dorvane::ui {

// The main window: the drive, directory and bitmap lists, the preview of the selected bitmap, and
// the commands that set the wallpaper, the wallpaper directory, the choice method and the start-up
// shortcut. Every change of a setting is saved at once.
class MainWindow : public Form {
 public:
  // `settings` is the run's settings record and file, which the window changes and saves; it
  // outlives the window.
  MainWindow(Component* owner, Settings& settings);

  Panel* Panel1;
  Panel* Panel7;
  BitBtn* SetWPDirBB;
  Label* SetWpDirL;
  DriveComboBox* DriveComboBox1;
  DirectoryListBox* WPaperDLB;
  FileListBox* WPaperFLB;
  CheckBox* AutoChangeCB;
  Panel* Panel3;
  BitBtn* BitBtn1;
  Panel* Panel2;
  Panel* Panel5;
  Label* SResolL;
  Label* PicResL;
  Image* WpI;
  Panel* Panel4;
  Panel* Panel6;
  BitBtn* SetWallPBB;
  Label* SetWpL;
  BitBtn* AboutBB;
  RadioGroup* DorvaneMethodRG;
  GroupBox* GroupBox1;
  Label* WPDirL;
  Label* WPCurWPL;

  void FormCreate(Component& sender);
  void FormDestroy(Component& sender);
  void WPaperDLBChange(Component& sender);
  void WPaperFLBChange(Component& sender);
  void SetWPDirBBClick(Component& sender);
  void SetWallPBBClick(Component& sender);
  void AboutBBClick(Component& sender);
  void DorvaneMethodRGClick(Component& sender);
  void AutoChangeCBClick(Component& sender);
  void Panel2Resize(Component& sender);

  // For tests: what the window holds.
  const std::string& CurDir() const { return cur_dir_; }
  const std::string& CurPicture() const { return cur_picture_; }
  const picture::Picture* LoadedPicture() const { return picture_.get(); }

 private:
  void ShowDirectory(const std::string& dir);
  void ShowOptions();
  void ShowPicture(const std::string& path);
  void RedrawPreview();
  picture::Picture& CurrentPicture();

  Settings& settings_;
  std::string cur_dir_;
  std::string cur_picture_;
  std::unique_ptr<picture::Picture> picture_;
  bool react_to_click_ = false;
};

}  // namespace dorvane::ui
