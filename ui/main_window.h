#pragma once

#include <memory>
#include <string>

#include "ui/framework/ext_controls.h"
#include "ui/framework/file_controls.h"
#include "ui/framework/form.h"
#include "ui/framework/std_controls.h"
#include "picture/picture.h"

namespace dorvane::ui {

// The main window: the drive, directory and bitmap lists, the preview of the selected bitmap, and
// the commands that set the wallpaper, the wallpaper directory, the choice method and the start-up
// shortcut. Every change of a setting is saved at once.
class TDorvaneF : public Form {
 public:
  explicit TDorvaneF(Component* owner);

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
  const std::string& CurDir() const { return FCurDir; }
  const std::string& CurPicture() const { return FCurPicture; }
  const picture::TPicture* Picture() const { return FPicture.get(); }

 private:
  void ShowDirectory(const std::string& dir);
  void ShowOptions();
  void ShowPicture(const std::string& path);
  void RedrawPreview();
  picture::TPicture& CurrentPicture();

  std::string FCurDir;
  std::string FCurPicture;
  std::unique_ptr<picture::TPicture> FPicture;
  bool FReactToClick = false;
};

extern TDorvaneF* DorvaneF;

}  // namespace dorvane::ui
