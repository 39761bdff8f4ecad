#pragma once

#include <memory>
#include <string>

#include "core/options.h"
#include "core/random.h"
#include "picture/picture.h"
#include "ui/framework/ext_controls.h"
#include "ui/framework/file_controls.h"
#include "ui/framework/form.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/std_controls.h"

namespace dorvane::ui {

// The main window: the drive, directory and bitmap lists, the preview of the selected bitmap, and
// the commands that set the wallpaper, the wallpaper directory, the choice method and the start-up
// shortcut. Every change of a setting is saved at once, and only that setting: what another writer
// (the timed rotation, a hand edit) put in the file meanwhile stays.
class MainWindow : public Form {
 public:
  // `settings` is the run's settings record and file, which the window changes and saves; it
  // outlives the window.
  MainWindow(Component* owner, Settings& settings);

  // The controls, each with its component name (SetName; the layout table lists them).
  Panel* right_panel;              // Panel1
  Panel* dir_panel;                // Panel7
  BitBtn* set_dir_button;          // SetWPDirBB
  Label* dir_label;                // SetWpDirL
  DriveComboBox* drive_combo;      // DriveComboBox1
  DirectoryListBox* dir_list;      // WPaperDLB
  FileListBox* file_list;          // WPaperFLB
  CheckBox* autostart_check;       // AutoChangeCB
  Panel* close_panel;              // Panel3
  BitBtn* close_button;            // BitBtn1
  Panel* preview_panel;            // Panel2
  Panel* size_panel;               // Panel5
  Label* screen_size_label;        // SResolL
  Label* picture_size_label;       // PicResL
  Image* preview_image;            // WpI
  Panel* command_panel;            // Panel4
  Panel* set_panel;                // Panel6
  BitBtn* set_wallpaper_button;    // SetWallPBB
  Label* picture_name_label;       // SetWpL
  BitBtn* about_button;            // AboutBB
  RadioGroup* method_group;        // DorvaneMethodRG
  GroupBox* options_group;         // GroupBox1
  Label* wallpaper_dir_label;      // WPDirL
  Label* current_wallpaper_label;  // WPCurWPL
  // The preview's context menu: the placement, a picture per monitor, the folder of the monitor
  // under the window. Each choice is saved at once.
  PopupMenu* preview_menu;  // PreviewPM

  void FormCreate(Component& sender);
  void FormDestroy(Component& sender);
  void DirListChange(Component& sender);
  void FileListChange(Component& sender);
  void SetDirButtonClick(Component& sender);
  void SetWallpaperButtonClick(Component& sender);
  void AboutButtonClick(Component& sender);
  void MethodGroupClick(Component& sender);
  void AutostartCheckClick(Component& sender);
  void PreviewPanelResize(Component& sender);
  void PreviewMenuPopup(Component& sender);

  // For tests: what the window holds.
  const std::string& CurDir() const { return cur_dir_; }
  const std::string& CurPicture() const { return cur_picture_; }
  const picture::Picture* LoadedPicture() const { return picture_.get(); }

 private:
  void ShowDirectory(const std::string& dir);
  void ShowWallpaperFolder();
  void ShowFirstPicture();
  void ShowOptions();
  void ShowPicture(const std::string& path);
  void RedrawPreview();
  // Whether `screen`'s own folder is the directory the list shows.
  bool ShownFolderIsScreens(const std::string& screen) const;
  void ToggleScreenFolder(const std::string& screen);
  // The rotation's items of the preview's menu: back, next, hide, shuffle, the hidden pictures
  // and the timer's interval.
  void AddRotationItems();
  // Runs a rotation action; its failure is told in a box, and the window shows what is current.
  void RunRotationAction(const std::string& text);
  picture::Picture& CurrentPicture();

  Settings& settings_;
  std::string cur_dir_;
  std::string cur_picture_;
  std::unique_ptr<picture::Picture> picture_;
  bool react_to_click_ = false;
  RandomGenerator random_;
};

}  // namespace dorvane::ui
