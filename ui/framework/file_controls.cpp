/*
 * Provides a drive combo box, a directory list box and a file list box that can be chained: a
 * drive box to a directory list, and a directory list to a file list. Each link is held on both
 * sides, and each destructor clears its partner's pointer back to it. Entering a directory reads
 * it once through ReadDirectory, rebuilds the directory tree, makes the drive box follow and hands
 * the same listing to the file list. A read failure becomes an EInOutError before anything
 * changes. The user's selections run through Dispatch.
 */
#include "ui/framework/file_controls.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <utility>

#include "base/errors.h"
#include "base/path.h"
#include "platform/collation.h"
#include "platform/directory_listing.h"
#include "ui/framework/dispatch.h"

namespace dorvane::ui {

namespace {

// Pixels of indent per tree level in FillDesc: a subdirectory of /usr/lib sits at level 3, so it
// is indented 24 pixels.
constexpr int kIndentPerLevel = 8;

// Folds only ASCII letters, so SameText compares every other byte exactly.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerText(std::string text) {
  for (char& c : text) c = Lower(c);
  return text;
}

bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// Whether two paths or names name the same thing as the file system matches them: without regard
// to case on Windows, byte for byte on Linux.
bool SamePath(const std::string& a, const std::string& b) {
  return kFileNamesIgnoreCase ? SameText(a, b) : a == b;
}

// A path in the form under which the file system takes it as one: lower case on Windows.
std::string PathKey(const std::string& path) {
  return kFileNamesIgnoreCase ? LowerText(path) : path;
}

bool EndsWithSeparator(const std::string& path) {
  return !path.empty() && path.back() == kPathSeparator;
}

std::string Join(const std::string& dir, const std::string& name) {
  return EndsWithSeparator(dir) ? dir + name : dir + kPathSeparator + name;
}

// The root among `roots` that holds `path`: the longest that is a whole-component prefix.
int VolumeIndexOf(const std::string& path, const std::vector<std::string>& roots) {
  // Example with roots "/" and "/mnt/data": "/mnt/data/x" picks "/mnt/data" as the longer root.
  // "/mnt/data2" matches only "/", because '2' does not start a new path component. The result is
  // -1 when no root holds the path.
  int best = -1;
  for (int i = 0; i < static_cast<int>(roots.size()); ++i) {
    const std::string& root = roots[i];
    if (root.empty() || root.size() > path.size()) continue;
    if (!SamePath(path.substr(0, root.size()), root)) continue;
    const bool whole = EndsWithSeparator(root) || path.size() == root.size() ||
                       path[root.size()] == kPathSeparator;
    if (whole && (best < 0 || root.size() > roots[best].size())) best = i;
  }
  return best;
}

std::vector<std::string> VolumeRoots() {
  std::vector<std::string> roots;
  for (const platform::Volume& volume : platform::ListVolumes()) roots.push_back(volume.root);
  return roots;
}

// The directory last entered on each volume while the program runs, by the root's PathKey:
// where choosing that drive again leads, as Windows keeps a current directory per drive.
std::map<std::string, std::string>& LastDirectories() {
  // Lives for the whole program. Keying by PathKey makes "C:\" and "c:\" share one entry on
  // Windows.
  static std::map<std::string, std::string> last;
  return last;
}

std::vector<platform::DirectoryEntry> ReadDirectory(const std::string& dir) {
  Result<std::vector<platform::DirectoryEntry>> entries = platform::ListDirectory(dir);
  // Only access denied is told apart; every other failure reports "File not found".
  if (!entries) {
    throw Error("EInOutError", entries.failure().kind == FailureKind::kAccessDenied
                                   ? "File access denied"
                                   : "File not found");
  }
  return std::move(*entries);
}

// Sorted as the user's locale orders names, letter case ignored; equal keys keep a fixed order.
// The sort moves positions, not names: a folder of many pictures sorts without shuffling strings.
void SortNames(std::vector<std::string>& names) {
  std::vector<std::string> keys;
  keys.reserve(names.size());
  for (const std::string& name : names) keys.push_back(platform::CollationKey(name));
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // std::sort is not stable, so names with equal collation keys are ordered by their bytes. For
  // example, "README" comes before "Readme" because 'E' sorts before 'e'.
  std::sort(order.begin(), order.end(), [&keys, &names](std::size_t a, std::size_t b) {
    const int by_key = keys[a].compare(keys[b]);
    return by_key != 0 ? by_key < 0 : names[a] < names[b];
  });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  // Moves each name out by index; `names` is replaced as a whole right after.
  for (const std::size_t i : order) sorted.push_back(std::move(names[i]));
  names = std::move(sorted);
}

}  // namespace

// ---- DriveComboBox ----

DriveComboBox::DriveComboBox(Component* owner) : Control(owner, backend::WidgetKind::kComboBox) {
  SetTabStop(true);
  for (const platform::Volume& volume : platform::ListVolumes()) {
    roots_.push_back(volume.root);
    items_.push_back(volume.label);
  }
  // Stays -1 when the current directory lies on none of the listed volumes.
  item_index_ = VolumeIndexOf(platform::FullPath(platform::CurrentDirectory()), roots_);
}

DriveComboBox::~DriveComboBox() {
  if (dir_list_) dir_list_->drive_box_ = nullptr;
}

std::string DriveComboBox::Drive() const {
  return item_index_ >= 0 ? roots_[item_index_] : std::string();
}

void DriveComboBox::SetDrive(const std::string& root) {
  int index = -1;
  for (int i = 0; i < static_cast<int>(roots_.size()); ++i) {
    // If two roots match, the later one wins.
    if (SamePath(roots_[i], root)) index = i;
  }
  // An unknown root throws before the box or a linked list changes.
  if (index < 0) throw Error("EInOutError", "Invalid drive " + root);
  // With a linked list, the list decides where to go. The box then follows the directory the list
  // actually entered, and OnChange fires through Follow. If entering fails, the box keeps its old
  // drive.
  if (dir_list_) {
    dir_list_->SetDrive(roots_[index]);
    Follow(dir_list_->Directory());
    return;
  }
  if (index == item_index_) return;
  item_index_ = index;
  Changed();
  Notify(OnChange);
}

void DriveComboBox::SetDirList(DirectoryListBox* dir_list) {
  // Relinking detaches the old list. It also takes the new list away from any other drive box, so
  // each list has at most one drive box.
  if (dir_list == dir_list_) return;
  if (dir_list_) dir_list_->drive_box_ = nullptr;
  dir_list_ = dir_list;
  if (!dir_list_) return;
  if (dir_list_->drive_box_) dir_list_->drive_box_->dir_list_ = nullptr;
  dir_list_->drive_box_ = this;
  Follow(dir_list_->Directory());
}

void DriveComboBox::Follow(const std::string& directory) {
  int index = VolumeIndexOf(directory, roots_);
  // The volume list is rebuilt from scratch. If the directory still lies on no volume, the index
  // becomes -1.
  if (index < 0) {
    // A volume mounted since the list was made.
    roots_.clear();
    items_.clear();
    for (const platform::Volume& volume : platform::ListVolumes()) {
      roots_.push_back(volume.root);
      items_.push_back(volume.label);
    }
    index = VolumeIndexOf(directory, roots_);
    // The items changed, so the peer needs updating even when the index stays the same.
    Changed();
  }
  if (index == item_index_) return;
  item_index_ = index;
  Changed();
  Notify(OnChange);
}

void DriveComboBox::FillDesc(backend::WidgetDesc& desc) const {
  backend::ListPart list;
  list.items = items_;
  list.index = item_index_;
  desc.Fill(std::move(list));
}

void DriveComboBox::NativeItemSelected(int index) {
  Dispatch([this, index] {
    // Dispatch shows a failure from SetDrive in the error box. The index then still differs from
    // the user's choice, so the whole description is applied again.
    if (index >= 0 && index < static_cast<int>(roots_.size())) SetDrive(roots_[index]);
  });
  // A drive that could not be entered leaves the box on the former one.
  if (item_index_ != index) PeerOutOfDate();
}

// ---- DirectoryListBox ----

DirectoryListBox::DirectoryListBox(Component* owner)
    : Control(owner, backend::WidgetKind::kListBox) {
  SetTabStop(true);
  // An unreadable start directory still shows its path entries, just with no subdirectories.
  directory_ = platform::FullPath(platform::CurrentDirectory());
  std::vector<platform::DirectoryEntry> listing;
  if (auto entries = platform::ListDirectory(directory_)) listing = std::move(*entries);
  Show(directory_, listing);
}

DirectoryListBox::~DirectoryListBox() {
  // Unlinks both partners so neither calls into a destroyed list.
  if (file_list_) file_list_->dir_list_ = nullptr;
  if (drive_box_) drive_box_->dir_list_ = nullptr;
}

void DirectoryListBox::Show(const std::string& directory,
                            const std::vector<platform::DirectoryEntry>& listing) {
  std::vector<Entry> entries;
  const std::vector<std::string> roots = VolumeRoots();
  const int volume = VolumeIndexOf(directory, roots);
  // A directory on no volume becomes a single root entry; the loop then does not run, because
  // start equals its size.
  const std::string root = volume >= 0 ? roots[volume] : directory;
  entries.push_back({root, root, 0});
  // The path below the root, one entry per directory.
  std::string path = root;
  std::size_t start = root.size();
  // Example: root "/" and directory "/usr/lib" give "/" at level 0, "usr" at level 1 and "lib" at
  // level 2. Empty parts from doubled separators are skipped.
  while (start < directory.size()) {
    std::size_t end = directory.find(kPathSeparator, start);
    if (end == std::string::npos) end = directory.size();
    if (end > start) {
      const std::string part = directory.substr(start, end - start);
      path = Join(path, part);
      entries.push_back({part, path, static_cast<int>(entries.size())});
    }
    start = end + 1;
  }
  const int current = static_cast<int>(entries.size()) - 1;
  std::vector<std::string> subdirectories;
  for (const platform::DirectoryEntry& entry : listing) {
    // Hidden and system directories are left out.
    if (entry.directory && !entry.hidden && !entry.system) subdirectories.push_back(entry.name);
  }
  SortNames(subdirectories);
  for (const std::string& name : subdirectories) {
    entries.push_back({name, Join(directory, name), current + 1});
  }
  directory_ = directory;
  entries_ = std::move(entries);
  texts_.clear();
  for (const Entry& entry : entries_) texts_.push_back(entry.text);
  // The selection starts on the entry of the directory being shown.
  item_index_ = current;
  // Remembers where this volume was left, for a later SetDrive.
  LastDirectories()[PathKey(root)] = directory;
  Changed();
}

void DirectoryListBox::SetDirectory(const std::string& directory) {
  if (directory.empty()) return;
  const std::string full = platform::FullPath(directory);
  // A path that is already shown, as SamePath matches it, is neither reread nor fired.
  if (SamePath(full, directory_)) return;
  Enter(full);
}

void DirectoryListBox::Enter(const std::string& directory) {
  // ReadDirectory throws before anything is touched, so a failed Enter leaves both lists and the
  // drive box as they were.
  std::vector<platform::DirectoryEntry> listing = ReadDirectory(directory);
  Show(directory, listing);
  // Order of events: the drive box's OnChange (if its drive changed), then the file list's
  // OnChange, then this list's.
  if (drive_box_) drive_box_->Follow(directory_);
  if (file_list_) {
    // One reading of the directory serves both lists; the file list, the last, takes its names.
    file_list_->Show(directory_, std::move(listing));
    file_list_->Notify(file_list_->OnChange);
  }
  Notify(OnChange);
}

void DirectoryListBox::Update() {
  // Rereads even the same directory, bypassing SetDirectory's sameness check.
  Enter(directory_);
}

std::string DirectoryListBox::Drive() const {
  // Asks for the volumes again on each call, so newly mounted volumes count.
  const std::vector<std::string> roots = VolumeRoots();
  const int volume = VolumeIndexOf(directory_, roots);
  return volume >= 0 ? roots[volume] : std::string();
}

void DirectoryListBox::SetDrive(const std::string& root) {
  if (SamePath(Drive(), root)) return;
  // Prefers the directory last entered on this volume in this run over the platform's current
  // directory for it.
  std::string target = platform::VolumeCurrentDirectory(root);
  const auto last = LastDirectories().find(PathKey(root));
  if (last != LastDirectories().end()) target = last->second;
  // Where the drive was left may be gone; its root is the way in then.
  if (!platform::ListDirectory(target)) target = root;
  SetDirectory(target);
}

void DirectoryListBox::SetItemIndex(int index) {
  // An out-of-range index becomes -1 rather than being clamped; no event fires.
  if (index < -1 || index >= static_cast<int>(entries_.size())) index = -1;
  if (index == item_index_) return;
  item_index_ = index;
  Changed();
}

std::string DirectoryListBox::ItemPath(int index) const {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return {};
  return entries_[index].path;
}

void DirectoryListBox::OpenCurrent() {
  if (item_index_ < 0) return;
  // Opening an ancestor entry goes up the tree. Opening the current entry does nothing, since it
  // is the same path.
  SetDirectory(entries_[item_index_].path);
}

void DirectoryListBox::SetItemHeight(int height) {
  item_height_ = height;
  Changed();
}

void DirectoryListBox::SetFileList(FileListBox* file_list) {
  if (file_list == file_list_) return;
  if (file_list_) file_list_->dir_list_ = nullptr;
  file_list_ = file_list;
  if (!file_list_) return;
  // Takes the file list away from any other directory list. The file list then moves to this
  // directory, firing its OnChange unless it was already there.
  if (file_list_->dir_list_) file_list_->dir_list_->file_list_ = nullptr;
  file_list_->dir_list_ = this;
  file_list_->SetDirectory(directory_);
}

void DirectoryListBox::FillDesc(backend::WidgetDesc& desc) const {
  backend::ListPart list;
  list.items = texts_;
  list.index = item_index_;
  list.item_height = item_height_;
  list.indent.reserve(entries_.size());
  for (const Entry& entry : entries_) list.indent.push_back(entry.level * kIndentPerLevel);
  desc.Fill(std::move(list));
}

bool DirectoryListBox::ReturnPressed() {
  // Always claims the key, even when nothing is selected.
  OpenCurrent();
  return true;
}

void DirectoryListBox::NativeItemSelected(int index) {
  // A single selection only moves the highlight; activating an entry is what enters it.
  Dispatch([this, index] { SetItemIndex(index); });
}

void DirectoryListBox::NativeItemActivated(int index) {
  Dispatch([this, index] {
    SetItemIndex(index);
    OpenCurrent();
  });
}

// ---- FileListBox ----

FileListBox::FileListBox(Component* owner) : Control(owner, backend::WidgetKind::kListBox) {
  SetTabStop(true);
  directory_ = platform::FullPath(platform::CurrentDirectory());
  // Read throws Error on failure; catching it leaves the list empty.
  try {
    Read(directory_);
  } catch (const Error&) {
    // An unreadable start directory shows an empty list.
  }
}

FileListBox::~FileListBox() {
  if (dir_list_) dir_list_->file_list_ = nullptr;
}

void FileListBox::Read(const std::string& directory) {
  Show(directory, ReadDirectory(directory));
}

void FileListBox::Show(const std::string& directory,
                       std::vector<platform::DirectoryEntry> listing) {
  std::vector<std::string> names;
  for (platform::DirectoryEntry& entry : listing) {
    // Only ordinary, visible files whose names match mask_ are kept.
    if (!entry.directory && !entry.hidden && !entry.system && MatchesMask(entry.name, mask_)) {
      names.push_back(std::move(entry.name));
    }
  }
  SortNames(names);
  directory_ = directory;
  items_ = std::move(names);
  // Every reread clears the selection.
  item_index_ = -1;
  Changed();
}

void FileListBox::SetDirectory(const std::string& directory) {
  if (directory.empty()) return;
  const std::string full = platform::FullPath(directory);
  if (SamePath(full, directory_)) return;
  Read(full);
  Notify(OnChange);
}

void FileListBox::SetMask(const std::string& mask) {
  if (mask == mask_) return;
  const std::string old = mask_;
  mask_ = mask;
  // If the read fails, the old mask comes back so mask_ still matches the shown names, and the
  // caller gets the failure.
  try {
    Read(directory_);
  } catch (...) {
    mask_ = old;
    throw;
  }
  Notify(OnChange);
}

void FileListBox::Update() {
  Read(directory_);
  Notify(OnChange);
}

int FileListBox::IndexOf(const std::string& name) const {
  // Where names that differ in case are different files, the name itself comes first.
  if (!kFileNamesIgnoreCase) {
    const auto exact = std::find(items_.begin(), items_.end(), name);
    if (exact != items_.end()) return static_cast<int>(exact - items_.begin());
  }
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    if (SameText(items_[i], name)) return i;
  }
  return -1;
}

void FileListBox::SetItemIndex(int index) {
  // As in the directory list, an out-of-range index becomes -1, and no event fires.
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == item_index_) return;
  item_index_ = index;
  Changed();
}

std::string FileListBox::FileName() const {
  if (item_index_ < 0) return {};
  // Empty when nothing is selected; otherwise the full path of the selected file.
  return Join(directory_, items_[item_index_]);
}

void FileListBox::SetItemHeight(int height) {
  item_height_ = height;
  Changed();
}

void FileListBox::FillDesc(backend::WidgetDesc& desc) const {
  backend::ListPart list;
  list.items = items_;
  list.index = item_index_;
  list.item_height = item_height_;
  desc.Fill(std::move(list));
}

void FileListBox::NativeItemSelected(int index) {
  Dispatch([this, index] {
    // Unlike SetItemIndex, the user's selection fires OnChange. The same item or an out-of-range
    // index is ignored.
    if (index < 0 || index >= static_cast<int>(items_.size()) || index == item_index_) return;
    item_index_ = index;
    Changed();
    Notify(OnChange);
  });
}

}  // namespace dorvane::ui
