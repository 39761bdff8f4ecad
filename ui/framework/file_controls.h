#pragma once

#include <string>
#include <vector>

#include "platform/wildcard.h"
#include "ui/framework/control.h"

namespace dorvane::platform {
struct DirectoryEntry;
}

// The file controls: a drive box, a directory list and a file list, linked drive box ->
// directory list -> file list. Directory paths are full paths without a trailing separator, except
// a drive's root ("C:\", "/"). Drives are the system's volumes: "A:" to "Z:" on Windows; "/" and
// the mounted file systems on Linux, each named by its mount point.
//
// Every change of the directory list's directory, by the user or the program, runs one sequence:
// the drive box follows the drive, the file list moves to the new directory, re-reads and fires its
// OnChange, and then the directory list fires its OnChange.
//
// Events fire whenever the state they report changes, also during a form's constructor; link the
// controls and set Mask before assigning the handlers, as loading a design does. A failure (a
// directory that cannot be entered) is thrown as dorvane::Error; in a handler of the user's action
// the framework shows it in the standard error box.
namespace dorvane::ui {

class DirectoryListBox;
class FileListBox;

// Lists the drives; the selected one is the drive of the linked directory list's directory.
class DriveComboBox : public Control {
 public:
  explicit DriveComboBox(Component* owner);  // lists the drives; tab stop
  ~DriveComboBox() override;

  // The drives' texts as shown ("c:" on Windows, the mount point on Linux).
  const std::vector<std::string>& Items() const { return items_; }
  // The root directory of the selected drive ("C:\", "/media/usb"), empty for none.
  std::string Drive() const;
  int ItemIndex() const { return item_index_; }
  // Selects the drive whose root is `root` (compared as the file system matches names) and moves
  // the directory list to that drive's current directory; throws, and keeps the former drive, when
  // it cannot be entered.
  void SetDrive(const std::string& root);

  DirectoryListBox* DirList() const { return dir_list_; }
  // Links the directory list (nullptr unlinks); the box shows that list's drive at once.
  void SetDirList(DirectoryListBox* dir_list);

  // Fires after the selected drive changed.
  NotifyEvent OnChange;

 protected:
  bool Focusable() const override { return true; }
  void FillDesc(ui::backend::WidgetDesc& desc) const override;
  void NativeItemSelected(int index) override;

 private:
  friend class DirectoryListBox;
  // Shows the drive that holds `directory`; fires OnChange when that is another drive.
  void Follow(const std::string& directory);

  std::vector<std::string> roots_;
  std::vector<std::string> items_;
  int item_index_ = -1;
  DirectoryListBox* dir_list_ = nullptr;
};

// Shows the path from the drive's root down to the current directory, then that directory's
// sub-directories (hidden and system ones left out), sorted without regard to case. A single click
// only marks an entry; a double-click or Enter opens it.
class DirectoryListBox : public Control {
 public:
  // Starts in the process's current directory; tab stop.
  explicit DirectoryListBox(Component* owner);
  ~DirectoryListBox() override;

  // The current directory as a full path; a drive's root ends in the separator.
  const std::string& Directory() const { return directory_; }
  // Empty text, or the current directory (compared as the file system matches names, after
  // resolving it to a full path): nothing happens. Otherwise enters the directory with the sequence
  // above; a directory that cannot be entered throws Error "File not found" (missing, or not a
  // directory) or "File access denied" and changes nothing.
  void SetDirectory(const std::string& directory);
  // The root of the current directory's drive, empty when it lies on none of the listed drives.
  std::string Drive() const;
  // Enters the current directory last seen on the drive whose root is `root`, or the drive's root.
  void SetDrive(const std::string& root);

  // The entries as shown: the path components (the root as its full path), then sub-directories.
  const std::vector<std::string>& Items() const { return texts_; }
  // The marked entry, -1 for none; marking enters nothing.
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);
  // The full path an entry stands for.
  std::string ItemPath(int index) const;
  // Enters the marked entry's directory, as a double-click does.
  void OpenCurrent();
  // Reads the current directory again (runs the change sequence).
  void Update();

  int ItemHeight() const { return item_height_; }
  void SetItemHeight(int height);

  FileListBox* FileList() const { return file_list_; }
  // Links the file list (nullptr unlinks) and moves it to this list's directory.
  void SetFileList(FileListBox* file_list);

  NotifyEvent OnChange;

 protected:
  bool Focusable() const override { return true; }
  void FillDesc(ui::backend::WidgetDesc& desc) const override;
  void ScaleExtras(int to, int from) override { item_height_ = ScaledBy(item_height_, to, from); }
  bool ReturnPressed() override;
  void NativeItemSelected(int index) override;
  void NativeItemActivated(int index) override;

 private:
  friend class DriveComboBox;
  friend class FileListBox;
  struct Entry {
    std::string text;
    std::string path;
    int level = 0;
  };
  // Reads `directory` (a full path) and, when that worked, makes it the current one and runs the
  // change sequence.
  void Enter(const std::string& directory);
  // Makes `directory` the current one with `listing` as its entries; fires nothing.
  void Show(const std::string& directory, const std::vector<platform::DirectoryEntry>& listing);

  std::string directory_;
  std::vector<Entry> entries_;
  std::vector<std::string> texts_;
  int item_index_ = -1;
  int item_height_ = 16;
  FileListBox* file_list_ = nullptr;
  DriveComboBox* drive_box_ = nullptr;
};

// The names, without directory, of the files of Directory that match Mask and are neither hidden
// nor system files (on Linux: names beginning with "."), sorted without regard to case; at most
// one entry is selected.
class FileListBox : public Control {
 public:
  // Lists the process's current directory with Mask "*"; tab stop.
  explicit FileListBox(Component* owner);
  ~FileListBox() override;

  const std::string& Directory() const { return directory_; }
  // Empty text or the same directory (compared as the file system matches names): nothing.
  // Otherwise reads the new directory and fires OnChange; a directory that cannot be read throws as
  // DirectoryListBox::SetDirectory does and changes nothing.
  void SetDirectory(const std::string& directory);

  // One or more patterns separated by ";" ("*" any run, "?" any one character, case ignored).
  const std::string& Mask() const { return mask_; }
  // A different mask re-reads the directory and fires OnChange.
  void SetMask(const std::string& mask);

  const std::vector<std::string>& Items() const { return items_.Texts(); }
  // The entry whose whole name is `name`, on Linux exactly if one is, else the first equal to it
  // without regard to case; -1 when none is.
  int IndexOf(const std::string& name) const;
  // The selected entry, -1 for none. Setting it from code fires nothing; out of range means none.
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);
  // The selected file's path: Directory, a separator unless Directory ends in one, and the name;
  // empty when nothing is selected.
  std::string FileName() const;
  // Reads the directory again, leaving nothing selected, and fires OnChange.
  void Update();

  int ItemHeight() const { return item_height_; }
  void SetItemHeight(int height);

  // Fires after each re-read (nothing selected then) and after the user changed the selection.
  NotifyEvent OnChange;

 protected:
  bool Focusable() const override { return true; }
  void FillDesc(ui::backend::WidgetDesc& desc) const override;
  void ScaleExtras(int to, int from) override { item_height_ = ScaledBy(item_height_, to, from); }
  void NativeItemSelected(int index) override;

 private:
  friend class DirectoryListBox;
  // Reads `directory` (a full path); replaces the entries only when that worked.
  void Read(const std::string& directory);
  // Makes `directory` the one shown, with the files of `listing` (whose names it takes); nothing
  // selected, fires nothing.
  void Show(const std::string& directory, std::vector<platform::DirectoryEntry> listing);

  std::string directory_;
  std::string mask_ = "*";
  // Shared with the descriptions of the list: a folder of many pictures is held once.
  backend::TextList items_;
  int item_index_ = -1;
  int item_height_ = 13;
  DirectoryListBox* dir_list_ = nullptr;
};

using platform::MatchesMask;

}  // namespace dorvane::ui
