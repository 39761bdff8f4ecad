/*
 * Tests the linked drive box, directory list and file list over the null backend, and also the
 * file-mask matcher and the Linux mount-table reader. Each fixture test builds a fixed tree in a
 * temporary directory and creates FileControlsForm, whose OnChange handlers append one line per
 * event to its log. SetUp then points the directory list at the tree's root and clears the log, so
 * each test sees only the events it causes. The order of the log lines is the order in which the
 * controls report: drive, then files, then dirs. Native events are fed through the peers' sinks in
 * place of the user.
 */
#include "ui/framework/file_controls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/path.h"
#include "platform/directory_listing.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/framework/headless.h"
#include "ui/framework/form.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/linux/mount_table.h"
#endif

namespace dorvane::test {
namespace {

using ui::backend::DialogKey;
using ui::backend::NullWidget;
// Used to build the expected paths, which join the directory and the name with the platform's
// separator.
constexpr char kSep = kPathSeparator;

// A file the system counts as hidden: on Linux its name begins with ".", on Windows it carries the
// attribute (and a dotted name alone is nothing special there).
void WriteHidden(const TempDir& dir, const std::string& name) {
#ifdef _WIN32
  // The path that Write returns gets the hidden attribute; the name itself stays undotted.
  SetFileAttributesA(dir.Write(name).c_str(), FILE_ATTRIBUTE_HIDDEN);
#else
  dir.Write("." + name);
#endif
}

// The main window's three file controls, linked, on a form that has its native peers.
class FileControlsForm : public ui::Form {
 public:
  // The form is each control's owner and parent. The two SetXxxList links form a chain, so a
  // change of drive reaches the directory list and a change of directory reaches the file list.
  explicit FileControlsForm(ui::Component* owner) : Form(owner) {
    SetClientSize(300, 400);
    drives = new ui::DriveComboBox(this);
    drives->SetParent(this);
    drives->SetBounds(5, 5, 174, 19);
    dirs = new ui::DirectoryListBox(this);
    dirs->SetParent(this);
    dirs->SetBounds(5, 30, 174, 97);
    // Only the directory list gets an item height; the file list keeps the default, which a test
    // expects to be 13.
    dirs->SetItemHeight(16);
    files = new ui::FileListBox(this);
    files->SetParent(this);
    files->SetBounds(5, 130, 174, 203);
    // With this mask the file list starts out showing only the bitmaps of the tree.
    files->SetMask("*.bmp");
    drives->SetDirList(dirs);
    dirs->SetFileList(files);
    files->OnChange = [this](ui::Component&) {
      log.push_back("files " + files->Directory() + " " + std::to_string(files->Items().size()) +
                    " " + files->FileName());
    };
    dirs->OnChange = [this](ui::Component&) { log.push_back("dirs " + dirs->Directory()); };
    drives->OnChange = [this](ui::Component&) { log.push_back("drive " + drives->Drive()); };
  }
  // Created with the form as owner; a test that deletes one of them sets its pointer to null
  // itself.
  ui::DriveComboBox* drives;
  ui::DirectoryListBox* dirs;
  ui::FileListBox* files;
  // One line per OnChange, in the order they came, to show both which events fire and their
  // sequence.
  std::vector<std::string> log;
};

// A tree of pictures and others:
//   a.bmp b.BMP C.bmp notes.txt x.bmpx (hidden bmp) dir.bmp/ Sub/s.bmp alpha/ (hidden dir)/
class FileControls : public Headless {
 protected:
  // Names are written out of order and in mixed case so the tests can check sorting. x.bmpx and
  // the directory dir.bmp match "*.bmp" only in part or only as a directory, so both must stay out
  // of the file list.
  void SetUp() override {
    Headless::SetUp();
    for (const char* name : {"b.BMP", "C.bmp", "a.bmp", "notes.txt", "x.bmpx"}) tree.Write(name);
    WriteHidden(tree, "secret.bmp");
#ifdef _WIN32
    // A system file that matches the mask; the file list's expected contents leave it out on
    // Windows.
    SetFileAttributesA(tree.Write("sys.bmp").c_str(), FILE_ATTRIBUTE_SYSTEM);
#endif
    tree.MakeDir("dir.bmp");
    sub = tree.MakeDir("Sub");
    tree.Write(std::string("Sub") + kSep + "s.bmp");
    tree.MakeDir("alpha");
#ifdef _WIN32
    SetFileAttributesA(tree.MakeDir("hid").c_str(), FILE_ATTRIBUTE_HIDDEN);
#else
    tree.MakeDir(".hid");
#endif
    // Path() ends in a separator; dropping the last character gives the form the lists report for
    // the current directory.
    root = tree.Path().substr(0, tree.Path().size() - 1);
    form = App().CreateForm<FileControlsForm>();
    // Going through the directory list also moves the linked file list there. The log is cleared
    // next, so SetUp's own events are not counted.
    form->dirs->SetDirectory(root);
    form->log.clear();
  }

  TempDir tree;
  std::string root;  // the tree, without a trailing separator
  std::string sub;
  FileControlsForm* form = nullptr;
};

// Of the tree's files, only the visible regular files that match "*.bmp" are listed, ordered as a,
// b, C regardless of case. Nothing is selected at first, and the peer shows the same items as the
// model.
TEST_F(FileControls, TheFileListShowsMatchingVisibleFilesSortedWithoutRegardToCase) {
  EXPECT_EQ(form->files->Directory(), root);
  EXPECT_EQ(form->files->Items(), (std::vector<std::string>{"a.bmp", "b.BMP", "C.bmp"}));
  EXPECT_EQ(form->files->ItemIndex(), -1);
  EXPECT_EQ(form->files->FileName(), "");
  EXPECT_EQ(PeerOf(form->files).Desc().As<ui::backend::ListPart>().items, form->files->Items());
  EXPECT_EQ(PeerOf(form->files).Desc().As<ui::backend::ListPart>().item_height, 13);

  // Patterns are separated by ";" and their case is ignored. Changing the mask re-reads the list
  // and fires exactly one OnChange: two items, no file name.
  form->files->SetMask("*.txt;*.BMPX");
  EXPECT_EQ(form->files->Items(), (std::vector<std::string>{"notes.txt", "x.bmpx"}));
  EXPECT_EQ(form->log, (std::vector<std::string>{"files " + root + " 2 "}));
}

// Each case gives the index to set, the index expected back, and the name that FileName should
// then end in. Past the end (3) or negative (-5) leaves no selection. Selecting from code fires no
// OnChange.
TEST_F(FileControls, SelectingFromCodeFiresNothingAndTheSelectedPathJoinsDirectoryAndName) {
  const struct {
    int set;
    int index;
    std::string name;
  } cases[] = {{1, 1, "b.BMP"}, {2, 2, "C.bmp"}, {3, -1, ""}, {-5, -1, ""}, {0, 0, "a.bmp"}};
  for (const auto& c : cases) {
    form->files->SetItemIndex(c.set);
    EXPECT_EQ(form->files->ItemIndex(), c.index) << c.set;
    EXPECT_EQ(form->files->FileName(), c.name.empty() ? "" : root + kSep + c.name) << c.set;
    EXPECT_EQ(PeerOf(form->files).Desc().As<ui::backend::ListPart>().index, c.index) << c.set;
  }
  EXPECT_TRUE(form->log.empty());
}

// Only a whole name matches, in any case: "b.bm" is a prefix and finds nothing. notes.txt exists
// in the tree but is not in the list under the current mask.
TEST_F(FileControls, LookupComparesWholeNamesWithoutRegardToCase) {
  const struct {
    std::string name;
    int index;
  } cases[] = {{"A.BMP", 0}, {"c.bmp", 2}, {"b.bmp", 1}, {"b.bm", -1}, {"", -1}, {"notes.txt", -1}};
  for (const auto& c : cases) EXPECT_EQ(form->files->IndexOf(c.name), c.index) << c.name;
}

#ifndef _WIN32
// Names that differ only in case are two files on Linux: each finds itself, another spelling the
// first of them.
TEST_F(FileControls, OfNamesThatDifferOnlyInCaseTheLookupFindsItselfThenTheFirst) {
  // These two names count as two files only on a file system that tells case apart. Update
  // re-reads the directory so that both appear.
  tree.Write("dup.bmp");
  tree.Write("DUP.bmp");
  form->files->Update();
  const std::vector<std::string>& items = form->files->Items();
  // "Dup.Bmp" is spelt like neither file, so the lookup falls back to the first that matches
  // without regard to case. The next lines check that an exact spelling still finds its own entry.
  const int first = form->files->IndexOf("Dup.Bmp");
  ASSERT_GE(first, 0);
  ASSERT_LT(first + 1, static_cast<int>(items.size()));
  EXPECT_NE(items[first], items[first + 1]);
  EXPECT_EQ(form->files->IndexOf(items[first]), first);
  EXPECT_EQ(form->files->IndexOf(items[first + 1]), first + 1);
}
#endif

// A native selection fires OnChange once. Selecting the same entry again fires nothing, and index
// 17, past the end, is ignored. The single log line carries the count 3 and the full path of
// C.bmp.
TEST_F(FileControls, TheUsersSelectionFiresTheChangeOnceAndAReReadLeavesNothingSelected) {
  form->Show();
  PeerOf(form->files).Sink().NativeItemSelected(2);
  PeerOf(form->files).Sink().NativeItemSelected(2);   // no change
  PeerOf(form->files).Sink().NativeItemSelected(17);  // no such entry
  EXPECT_EQ(form->log, (std::vector<std::string>{"files " + root + " 3 " + root + kSep + "C.bmp"}));

  // Re-reading the list clears the selection and reports the change with an empty file name.
  form->files->Update();
  EXPECT_EQ(form->files->ItemIndex(), -1);
  EXPECT_EQ(form->log.back(), "files " + root + " 3 ");
}

// Entering Sub, which holds one bitmap, logs the file list's change before the directory list's.
TEST_F(FileControls, EnteringADirectoryReReadsTheFileListFirstThenTheDirectoryListReports) {
  form->dirs->SetDirectory(sub);
  EXPECT_EQ(form->log, (std::vector<std::string>{"files " + sub + " 1 ", "dirs " + sub}));
  EXPECT_EQ(form->files->Items(), (std::vector<std::string>{"s.bmp"}));
}

// Every spelling here resolves to the current directory: an empty text, a trailing separator, or a
// path through Sub, "..", and ".". None of them counts as a move, so no event fires.
TEST_F(FileControls, SettingTheDirectoryToNothingNewChangesNothing) {
  auto upper = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  std::vector<std::string> cases = {
      "",                                     // empty text
      root,                                   // the same
      root + kSep,                            // with a trailing separator
      sub + kSep + ".." + kSep + "." + kSep,  // by another road
  };
  // Only where file names ignore case does the upper-case spelling name the same folder.
  if (kFileNamesIgnoreCase) cases.push_back(upper(root));  // the same file there
  for (const std::string& text : cases) {
    form->dirs->SetDirectory(text);
    EXPECT_EQ(form->dirs->Directory(), root) << text;
  }
  EXPECT_TRUE(form->log.empty());
}

#ifndef _WIN32
// On Linux a folder spelt in another case is another folder: both lists move to it.
TEST_F(FileControls, OnLinuxAFolderInAnotherCaseIsAnotherFolder) {
  // Two sibling folders whose names differ only in case; only "Pics" holds a bitmap.
  const std::string lower = tree.MakeDir("pics");
  const std::string upper = tree.MakeDir("Pics");
  tree.Write("Pics/u.bmp");
  form->dirs->SetDirectory(lower);
  // The move to "pics" is logged and then cleared, so only the move to "Pics" is checked.
  form->log.clear();
  form->dirs->SetDirectory(upper);
  EXPECT_EQ(form->dirs->Directory(), upper);
  EXPECT_EQ(form->files->Directory(), upper);
  EXPECT_EQ(form->files->Items(), std::vector<std::string>{"u.bmp"});
  EXPECT_EQ(form->log, (std::vector<std::string>{"files " + upper + " 1 ", "dirs " + upper}));
  // Setting the file list directly moves only the file list. "pics" is empty, so the list is too.
  form->files->SetDirectory(lower);
  EXPECT_EQ(form->files->Directory(), lower);
  EXPECT_TRUE(form->files->Items().empty());
}
#endif

// A selection is made first to show that a failed move keeps it. A missing path and a path to a
// plain file both throw "File not found". Both lists keep their directory and items, and no event
// fires.
TEST_F(FileControls, ADirectoryThatCannotBeEnteredFailsAndChangesNothing) {
  form->files->SetItemIndex(1);
  const std::vector<std::string> items = form->dirs->Items();
  for (const std::string& bad : {root + kSep + "missing", root + kSep + "notes.txt"}) {
    try {
      form->dirs->SetDirectory(bad);
      // Reached only when SetDirectory did not throw.
      ADD_FAILURE() << bad << " was entered";
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), "File not found");
    }
    EXPECT_EQ(form->dirs->Directory(), root);
    EXPECT_EQ(form->dirs->Items(), items);
    EXPECT_EQ(form->files->Directory(), root);
    EXPECT_EQ(form->files->FileName(), root + kSep + "b.BMP");
  }
  EXPECT_TRUE(form->log.empty());
  // The file list refuses a missing directory the same way when set on its own.
  EXPECT_THROW(form->files->SetDirectory(root + kSep + "missing"), Error);
  EXPECT_EQ(form->files->Directory(), root);
}

// The directory list holds the path from the drive down to the current directory, then the current
// directory's visible subdirectories in case-blind order. ItemIndex is the current directory, so
// current + 3 is Sub, after alpha and dir.bmp.
TEST_F(FileControls, TheDirectoryListShowsThePathDownFromTheRootThenTheVisibleSubDirectories) {
  const std::vector<std::string>& items = form->dirs->Items();
  const int current = form->dirs->ItemIndex();
  ASSERT_GE(current, 0);
  EXPECT_EQ(form->dirs->ItemPath(current), root);
  EXPECT_EQ(form->dirs->ItemPath(0), form->dirs->Drive());
  EXPECT_EQ(items.back(), "Sub");  // hidden ones left out, sorted without regard to case
  EXPECT_EQ(std::vector<std::string>(items.begin() + current + 1, items.end()),
            (std::vector<std::string>{"alpha", "dir.bmp", "Sub"}));
  EXPECT_EQ(form->dirs->ItemPath(current + 3), sub);
  // Each entry of the path lies one level below the one before it, the sub-directories one more.
  const std::vector<int>& indent = PeerOf(form->dirs).Desc().As<ui::backend::ListPart>().indent;
  ASSERT_EQ(indent.size(), items.size());
  // The indent grows at each step of the path and once more for the first subdirectory, then stays
  // level for the others.
  for (int i = 1; i <= current + 1; ++i) EXPECT_GT(indent[i], indent[i - 1]) << i;
  for (std::size_t i = current + 2; i < indent.size(); ++i) EXPECT_EQ(indent[i], indent[i - 1]);
  for (int i = 0; i < current; ++i) {
    // rfind(prefix, 0) == 0 tests "starts with": each path entry's path begins with the path of
    // the entry above it.
    EXPECT_EQ(form->dirs->ItemPath(i + 1).rfind(form->dirs->ItemPath(i), 0), 0u) << i;
  }
}

// A native selection only marks the entry, leaving the directory and the log unchanged. Activating
// the entry enters it and produces the usual files-then-dirs pair.
TEST_F(FileControls, AClickOnlyMarksAnEntryADoubleClickOrEnterOpensIt) {
  form->Show();
  const int current = form->dirs->ItemIndex();
  NullWidget& list = PeerOf(form->dirs);
  list.Sink().NativeItemSelected(current + 3);  // "Sub"
  EXPECT_EQ(form->dirs->Directory(), root);
  EXPECT_EQ(form->dirs->ItemIndex(), current + 3);
  EXPECT_TRUE(form->log.empty());

  list.Sink().NativeItemActivated(current + 3);
  EXPECT_EQ(form->dirs->Directory(), sub);
  EXPECT_EQ(form->log, (std::vector<std::string>{"files " + sub + " 1 ", "dirs " + sub}));

  // Enter on the focused list opens the marked entry: the parent, one above the current one.
  form->dirs->SetFocus();
  // Marks the entry just above the current one, which is the parent (the tree root). Enter on the
  // form is handled, so it returns true.
  form->dirs->SetItemIndex(form->dirs->ItemIndex() - 1);
  EXPECT_TRUE(PeerOf(form).Sink().NativeDialogKey(DialogKey::kEnter));
  EXPECT_EQ(form->dirs->Directory(), root);
}

// The drive box has one item per volume from ListVolumes. Its selected drive is the directory
// list's drive, which is also the directory list's top entry. On Linux the first volume is "/".
TEST_F(FileControls, TheDriveBoxShowsTheDriveOfTheDirectoryList) {
  ASSERT_GE(form->drives->ItemIndex(), 0);
  EXPECT_EQ(form->drives->Drive(), form->dirs->Drive());
  EXPECT_EQ(form->dirs->ItemPath(0), form->drives->Drive());
  const std::vector<platform::Volume> volumes = platform::ListVolumes();
  ASSERT_EQ(form->drives->Items().size(), volumes.size());
  EXPECT_EQ(PeerOf(form->drives).Desc().As<ui::backend::ListPart>().items, form->drives->Items());
#ifndef _WIN32
  EXPECT_EQ(form->drives->Items()[0], "/");
#endif
}

TEST_F(FileControls, MovingToAnotherDriveRunsTheDriveBoxTheFileListAndTheDirectoryList) {
  const std::vector<platform::Volume> volumes = platform::ListVolumes();
  std::string other;
  for (const platform::Volume& volume : volumes) {
    // A volume that differs from the current drive and whose root can be listed; if there is none,
    // the test is skipped.
    if (volume.root != form->drives->Drive() && platform::ListDirectory(volume.root)) {
      other = volume.root;
      break;
    }
  }
  if (other.empty()) GTEST_SKIP() << "a single volume here";
  const std::string first = form->drives->Drive();
  form->dirs->SetDirectory(other);
  // Moving the directory list to another drive's root logs exactly three lines, drive first. The
  // file count there is unknown, so the files line is checked only by its prefix.
  ASSERT_EQ(form->log.size(), 3u);
  EXPECT_EQ(form->log[0], "drive " + other);
  EXPECT_EQ(form->log[1].rfind("files " + other, 0), 0u);
  EXPECT_EQ(form->log[2], "dirs " + other);

  // Back through the drive box, as the user chooses the drive: to where that drive was left.
  form->Show();
  form->log.clear();
  // The drive box's items were shown above to match ListVolumes in count, and the volume's
  // position is used as the native index.
  int index = -1;
  for (int i = 0; i < static_cast<int>(volumes.size()); ++i) {
    if (volumes[i].root == first) index = i;
  }
  PeerOf(form->drives).Sink().NativeItemSelected(index);
  // Choosing the first drive again returns to the directory that was current on it, not to its
  // root.
  EXPECT_EQ(form->dirs->Directory(), root);
  EXPECT_EQ(form->drives->Drive(), first);
  EXPECT_EQ(form->log.front(), "drive " + first);
  EXPECT_EQ(form->log.back(), "dirs " + root);
}

TEST_F(FileControls, AFailingChangeHandlerEndsTheSequenceAndReachesTheCaller) {
  // The file list's handler is replaced by one that throws, so its log line is gone too. The
  // failure propagates out of SetDirectory after the directory has changed, and the directory
  // list's own change is never reported.
  form->files->OnChange = [](ui::Component&) { throw Error("EFoo", "Bitmap image is not valid"); };
  EXPECT_THROW(form->dirs->SetDirectory(sub), Error);
  EXPECT_EQ(form->dirs->Directory(), sub);  // entered before the handler failed
  EXPECT_TRUE(form->log.empty());           // the directory list's change did not come

  form->Show();
  // Marks the drive entry at the top and activates it as the user would. The failure then ends in
  // an error box, whose text gains a full stop, instead of reaching the caller.
  form->dirs->SetItemIndex(0);
  PeerOf(form->dirs).Sink().NativeItemActivated(0);  // the user's: the standard error box
  ASSERT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(backend.message_boxes[0].text, "Bitmap image is not valid.");
}

TEST_F(FileControls, UnlinkedOrFreedPartnersAreLeftAlone) {
  // Deleting the file list unlinks it from the directory list. A later move logs only the
  // directory list's change.
  delete form->files;
  form->files = nullptr;
  EXPECT_EQ(form->dirs->FileList(), nullptr);
  form->dirs->SetDirectory(sub);
  EXPECT_EQ(form->log, (std::vector<std::string>{"dirs " + sub}));
  // Here the link is cleared by hand before the directory list is deleted; the drive box must
  // still show no partner afterwards.
  form->drives->SetDirList(nullptr);
  delete form->dirs;
  form->dirs = nullptr;
  EXPECT_EQ(form->drives->DirList(), nullptr);
}

// "*" matches any run of characters, including none, which is why ".bmp" matches. "?" matches
// exactly one character, and ";" separates alternatives. An empty mask or an empty alternative
// matches nothing, while "*" matches even an empty name. In "abcabd" against "*ab?", the first
// "ab" leaves "cabd", which is too long for "?", so the match must move on to the "ab" at position
// 3.
TEST(MatchesMask, PatternsMatchWholeNamesWithoutRegardToCase) {
  const struct {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"a.bmp", "*.bmp", true},
      {"A.BMP", "*.bmp", true},
      {"a.bmpx", "*.bmp", false},
      {"bmp", "*.bmp", false},
      {".bmp", "*.bmp", true},
      {"a.b.bmp", "*.bmp", true},
      {"a.bmp.txt", "*.bmp", false},
      {"ab", "a?", true},
      {"a", "a?", false},
      {"x.txt", "*.bmp;*.txt", true},
      {"x.txt", "*.bmp;", false},
      {"x", "", false},
      {"", "*", true},
      {"abcabd", "*ab?", true},
      {"aXbXc", "a*b*c", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ui::MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

#ifndef _WIN32
// Of this table, only the block-device, vfat and network mounts count, in the order they first
// appear. Proc, sysfs, tmpfs, squashfs, devpts and overlay entries are dropped, and so is the
// repeated USB line. The "\040" in a mount point comes back as a space. /etc/hosts, a mount of a
// single file from an ext4 device, is kept.
TEST(MountTable, RealFileSystemsAreTheVolumes) {
  const std::string table =
      "proc /proc proc rw 0 0\n"
      "sysfs /sys sysfs rw 0 0\n"
      "/dev/vda1 / ext4 rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "/dev/sdb1 /media/me/USB\\040Stick vfat rw 0 0\n"
      "/dev/loop3 /snap/core/1 squashfs ro 0 0\n"
      "server:/export /mnt/share nfs4 rw 0 0\n"
      "/dev/vda1 /etc/hosts ext4 rw 0 0\n"
      "/dev/sdb1 /media/me/USB\\040Stick vfat rw 0 0\n"
      "devpts /dev/pts devpts rw 0 0\n"
      "overlay /var/lib/docker/x overlay rw 0 0\n";
  EXPECT_EQ(platform::linux_fs::RealFileSystemMounts(table),
            (std::vector<std::string>{"/", "/media/me/USB Stick", "/mnt/share", "/etc/hosts"}));
}
#endif

}  // namespace
}  // namespace dorvane::test
