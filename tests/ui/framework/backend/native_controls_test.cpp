// Every control of the main window and the about box as a native peer of the system's backend
// (Win32 under Wine, Qt offscreen on Linux): created where the framework placed it, showing what
// the framework holds, and the user's clicks, choices and double-clicks reaching the framework.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/path.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/framework/headless.h"
#include "ui/framework/application.h"
#include "ui/framework/backend/backend.h"
#include "ui/framework/ext_controls.h"
#include "ui/framework/file_controls.h"
#include "ui/framework/form.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/std_controls.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#endif

namespace dorvane::test {
namespace {

using ui::Rect;

// How the tests read a peer and act on it as the user.
namespace native {

#ifdef _WIN32

// On Win32 the peer's handle is the control's window.
HWND Of(const ui::Control* control) {
  return static_cast<HWND>(control->Peer()->Handle());
}

// Drains the queued messages without waiting, so that notifications sent or posted by a helper
// reach the framework before the test checks anything.
void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Returns the window's class name, at most 63 characters. Other helpers use it to tell list boxes
// and buttons apart.
std::string Kind(const ui::Control* control) {
  char name[64] = {};
  GetClassNameA(Of(control), name, sizeof name);
  return name;
}

// GetWindowRect gives screen coordinates. Mapping its two corners into the parent's client area
// gives the same frame the framework's BoundsRect uses.
Rect Bounds(const ui::Control* control) {
  RECT rect;
  GetWindowRect(Of(control), &rect);
  MapWindowPoints(nullptr, GetParent(Of(control)), reinterpret_cast<POINT*>(&rect), 2);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The class name is compared in both spellings, and either one counts as a list box.
bool IsList(const ui::Control* c) {
  return Kind(c) == "ListBox" || Kind(c) == "LISTBOX";
}

// Any control that is not a list box is queried as a combo box.
int Count(const ui::Control* list) {
  const bool combo = !IsList(list);
  return static_cast<int>(SendMessageA(Of(list), combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
}

// Returns -1 when nothing is selected.
int Selected(const ui::Control* list) {
  const bool combo = !IsList(list);
  return static_cast<int>(SendMessageA(Of(list), combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

// LB_GETTEXTLEN gives the length without the terminator, and a negative value for an index out of
// range. The buffer gets one more character for the terminator, which the resize then drops.
std::string EntryText(const ui::Control* list, int index) {
  const auto length = SendMessageA(Of(list), LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return "(none)";
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessageA(Of(list), LB_GETTEXT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// Whether the entry lies wholly in the list's visible rows.
bool EntryInView(const ui::Control* list, int index) {
  const auto top = SendMessageA(Of(list), LB_GETTOPINDEX, 0, 0);
  const auto height = SendMessageA(Of(list), LB_GETITEMHEIGHT, 0, 0);
  RECT client;
  GetClientRect(Of(list), &client);
  const auto rows = height > 0 ? (client.bottom - client.top) / height : 0;
  return index >= top && index < top + rows;
}

// Sends the parent the WM_COMMAND a control sends on its own: the control's id and the code in
// wParam, the window in lParam.
void Notify(const ui::Control* control, int code) {
  HWND hwnd = Of(control);
  SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
               reinterpret_cast<LPARAM>(hwnd));
}

// Setting the selection by message does not notify the parent, so Notify adds the notification a
// user's choice would cause.
void UserSelects(const ui::Control* list, int index) {
  if (IsList(list)) {
    SendMessageA(Of(list), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Notify(list, LBN_SELCHANGE);
  } else {
    SendMessageA(Of(list), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Notify(list, CBN_SELCHANGE);
  }
}

// Selects the entry and then reports a double-click on it, which the framework takes as opening
// the entry.
void UserOpens(const ui::Control* list, int index) {
  SendMessageA(Of(list), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  Notify(list, LBN_DBLCLK);
}

// Standard buttons are clicked with BM_CLICK. Any other window, such as the self-drawn speed
// button, gets a left press and release at client point (5, 5).
void UserClicks(const ui::Control* button) {
  if (Kind(button) == "Button" || Kind(button) == "BUTTON") {
    SendMessageA(Of(button), BM_CLICK, 0, 0);
  } else {
    SendMessageA(Of(button), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(Of(button), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }
}

// The radios carry the ids 1, 2, ... within their group.
std::vector<HWND> Radios(const ui::Control* group) {
  std::vector<HWND> radios;
  while (HWND radio = GetDlgItem(Of(group), static_cast<int>(radios.size()) + 1)) {
    radios.push_back(radio);
  }
  return radios;
}

// Returns -1 when no radio is checked.
int CheckedRadio(const ui::Control* group) {
  const std::vector<HWND> radios = Radios(group);
  for (std::size_t i = 0; i < radios.size(); ++i) {
    if (SendMessageA(radios[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return static_cast<int>(i);
  }
  return -1;
}

void UserClicksRadio(const ui::Control* group, int index) {
  SendMessageA(Radios(group)[index], BM_CLICK, 0, 0);
}

bool Checked(const ui::Control* box) {
  return SendMessageA(Of(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Makes the form the active window and handles the messages that follow, so that focus and
// keyboard routing match a window the user has brought forward.
void Activate(const ui::Control* form) {
  SetActiveWindow(Of(form));
  Pump();
}

// Tab or an arrow key pressed in the focused control, as the message loop hands it on.
enum class Key { kTab, kDown, kUp };
// IsDialogMessageA, called with the top-level form as the dialog, performs the Tab and arrow
// navigation the message loop would. Pump then delivers the focus and selection messages that
// follow.
void Press(Key key) {
  MSG message{};
  message.hwnd = GetFocus();
  message.message = WM_KEYDOWN;
  message.wParam = key == Key::kTab ? VK_TAB : key == Key::kDown ? VK_DOWN : VK_UP;
  IsDialogMessageA(GetAncestor(message.hwnd, GA_ROOT), &message);
  Pump();
}

// The control whose window has the focus: a radio stands for its group.
bool HasFocus(const ui::Control* control) {
  HWND focus = GetFocus();
  return focus && (focus == Of(control) || GetParent(focus) == Of(control));
}

// The entries of the popup menu being shown, read once as its loop runs.
std::vector<std::string>* menu_seen = nullptr;
HHOOK menu_hook = nullptr;

// Reads the entry's type, state and text. A separator becomes "-", a radio entry gets "(o) " or "(
// ) ", another checked entry gets "[x] ", and a disabled one ends in " (disabled)". Texts are
// limited to 127 characters.
std::string Describe(HMENU menu, int index) {
  char text[128] = {};
  MENUITEMINFOA item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
  item.dwTypeData = text;
  item.cch = sizeof text;
  GetMenuItemInfoA(menu, static_cast<UINT>(index), TRUE, &item);
  if (item.fType & MFT_SEPARATOR) return "-";
  std::string mark;
  if (item.fType & MFT_RADIOCHECK)
    mark = (item.fState & MFS_CHECKED) ? "(o) " : "( ) ";
  else if (item.fState & MFS_CHECKED)
    mark = "[x] ";
  return mark + text + ((item.fState & MFS_DISABLED) ? " (disabled)" : "");
}

// Runs for messages seen inside the menu's modal loop. The entries are read only while the list is
// empty, so only the first message fills it. The call is always passed on to the next hook.
LRESULT CALLBACK MenuFilter(int code, WPARAM wparam, LPARAM lparam) {
  // When a window of that class exists, MN_GETHMENU gives the menu handle it shows, and each of
  // its entries is described in order.
  if (code == MSGF_MENU && menu_seen && menu_seen->empty()) {
    if (HWND window = FindWindowA("#32768", nullptr)) {
      auto menu = reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0));
      for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        menu_seen->push_back(Describe(menu, i));
      }
    }
  }
  return CallNextHookEx(menu_hook, code, wparam, lparam);
}

// Runs `ask`, which opens a popup menu, and chooses in it by keys: Down `downs` times, then
// Enter. Returns the entries the menu showed. The keys wait in the queue for the menu's loop.
std::vector<std::string> ChooseInMenu(const ui::Control* form, const std::function<void()>& ask,
                                      int downs) {
  std::vector<std::string> seen;
  menu_seen = &seen;
  // The hook is set and the keys are posted before ask, because ask does not return until the
  // menu's loop has ended. That loop then takes the keys from the queue.
  menu_hook = SetWindowsHookExA(WH_MSGFILTER, MenuFilter, nullptr, GetCurrentThreadId());
  for (int i = 0; i < downs; ++i) PostMessageA(Of(form), WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(Of(form), WM_KEYDOWN, VK_RETURN, 0);
  ask();
  // The hook is removed and the pointer cleared before seen goes out of scope, so no later menu
  // writes into it.
  UnhookWindowsHookEx(menu_hook);
  menu_seen = nullptr;
  Pump();
  return seen;
}

// A right press and release at client point (x, y), sent straight to the control.
void RightClick(const ui::Control* control, int x, int y) {
  SendMessageA(Of(control), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
  SendMessageA(Of(control), WM_RBUTTONUP, 0, MAKELPARAM(x, y));
}

// What the system sends for Shift+F10 or the menu key in the form's focused window.
void MenuKey(const ui::Control*) {
  HWND focus = GetFocus();
  SendMessageA(focus, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(focus), MAKELPARAM(-1, -1));
}
// On Win32, Shift+F10 and the menu key produce the same message, so this reuses MenuKey.
void ShiftF10(const ui::Control* form) {
  MenuKey(form);
}

#else

// With Qt the peer's handle is the widget.
QWidget* Of(const ui::Control* control) {
  return static_cast<QWidget*>(control->Peer()->Handle());
}

// Two passes handle the events that were posted while the first pass ran.
void Pump() {
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

// These names only label failure messages.
std::string Kind(const ui::Control* control) {
  QWidget* widget = Of(control);
  if (qobject_cast<QListView*>(widget)) return "list";
  if (qobject_cast<QComboBox*>(widget)) return "combo";
  if (qobject_cast<QCheckBox*>(widget)) return "check";
  return "widget";
}

// The geometry is relative to the parent widget, as BoundsRect is.
Rect Bounds(const ui::Control* control) {
  const QRect g = Of(control)->geometry();
  return {g.x(), g.y(), g.width(), g.height()};
}

int Count(const ui::Control* list) {
  if (auto* combo = qobject_cast<QComboBox*>(Of(list))) return combo->count();
  return qobject_cast<QListView*>(Of(list))->model()->rowCount();
}

// For a list, -1 when the selection model has nothing selected, even if it has a current index.
int Selected(const ui::Control* list) {
  if (auto* combo = qobject_cast<QComboBox*>(Of(list))) return combo->currentIndex();
  auto* widget = qobject_cast<QListView*>(Of(list));
  return widget->selectionModel()->hasSelection() ? widget->currentIndex().row() : -1;
}

std::string EntryText(const ui::Control* list, int index) {
  auto* widget = qobject_cast<QListView*>(Of(list));
  return widget->model()->data(widget->model()->index(index, 0)).toString().toStdString();
}

// Whether the entry lies wholly in the list's visible rows.
bool EntryInView(const ui::Control* list, int index) {
  auto* widget = qobject_cast<QListView*>(Of(list));
  const QRect entry = widget->visualRect(widget->model()->index(index, 0));
  return !entry.isEmpty() && widget->viewport()->rect().contains(entry);
}

// For a combo box, setCurrentIndex alone does not emit activated, which is the signal for a user's
// choice, so it is emitted here. For a list, the selection change emits the model's own signals.
void UserSelects(const ui::Control* list, int index) {
  if (auto* combo = qobject_cast<QComboBox*>(Of(list))) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return;
  }
  auto* widget = qobject_cast<QListView*>(Of(list));
  widget->selectionModel()->setCurrentIndex(widget->model()->index(index, 0),
                                            QItemSelectionModel::ClearAndSelect);
}

// Selects the entry, then emits the double-click that opening an entry causes.
void UserOpens(const ui::Control* list, int index) {
  auto* widget = qobject_cast<QListView*>(Of(list));
  const QModelIndex entry = widget->model()->index(index, 0);
  widget->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
  emit widget->doubleClicked(entry);
  Pump();
}

// Real buttons are clicked through QAbstractButton. Other widgets get a synthesized left press and
// release at local point (5, 5), with its global position, delivered synchronously.
void UserClicks(const ui::Control* button) {
  if (auto* box = qobject_cast<QAbstractButton*>(Of(button))) {
    box->click();
    return;
  }
  QWidget* widget = Of(button);
  const QPointF at(5, 5);
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QApplication::sendEvent(widget, &release);
}

// The radios are returned in child order, which is the order of the group's items.
QList<QRadioButton*> Radios(const ui::Control* group) {
  return Of(group)->findChildren<QRadioButton*>();
}

int CheckedRadio(const ui::Control* group) {
  const QList<QRadioButton*> radios = Radios(group);
  for (int i = 0; i < radios.size(); ++i) {
    if (radios[i]->isChecked()) return i;
  }
  return -1;
}

void UserClicksRadio(const ui::Control* group, int index) {
  Radios(group)[index]->click();
}

bool Checked(const ui::Control* box) {
  return qobject_cast<QCheckBox*>(Of(box))->isChecked();
}

// Makes the form Qt's active window and handles the events that follow.
void Activate(const ui::Control* form) {
  QApplication::setActiveWindow(Of(form));
  Pump();
}

enum class Key { kTab, kDown, kUp };
// The key event goes straight to the widget with focus. When no widget has focus, nothing happens.
void Press(Key key) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return;
  const int code = key == Key::kTab ? Qt::Key_Tab : key == Key::kDown ? Qt::Key_Down : Qt::Key_Up;
  QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
  QApplication::sendEvent(focus, &press);
  Pump();
}

// A radio's parent is its group, so focus on a radio counts as focus on the group.
bool HasFocus(const ui::Control* control) {
  QWidget* focus = QApplication::focusWidget();
  return focus && (focus == Of(control) || focus->parentWidget() == Of(control));
}

// A member of an exclusive action group is shown as a radio entry. Otherwise the marks follow the
// Win32 Describe, so both backends give the same strings.
std::string Describe(const QAction* action) {
  if (action->isSeparator()) return "-";
  std::string mark;
  const bool radio = action->actionGroup() && action->actionGroup()->isExclusive();
  if (radio) {
    mark = action->isChecked() ? "(o) " : "( ) ";
  } else if (action->isChecked()) {
    mark = "[x] ";
  }
  return mark + action->text().toStdString() + (action->isEnabled() ? "" : " (disabled)");
}

// Runs `ask`, which opens a popup menu, and, once the menu shows, chooses in it by keys: Down
// `downs` times, then Enter. Returns the entries the menu showed.
std::vector<std::string> ChooseInMenu(const ui::Control*, const std::function<void()>& ask,
                                      int downs) {
  std::vector<std::string> seen;
  int ticks_after = 0;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    if (seen.empty()) {
      for (const QAction* action : menu->actions()) seen.push_back(Describe(action));
      for (int i = 0; i < downs; ++i) QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
    } else if (++ticks_after > 3000) {
      menu->close();  // the keys did not end it: fail rather than wait forever
    }
  });
  poll.start();
  ask();
  poll.stop();
  Pump();
  return seen;
}

// The user's input comes through the window, as the platform delivers it: Qt itself makes the
// context menu request of a right click, and the keys reach the focused widget.
void RightClick(const ui::Control* control, int x, int y) {
  // The click goes to the top-level window at the widget's point mapped into window coordinates.
  // Qt then turns it into a context-menu request itself.
  QWidget* widget = Of(control);
  QTest::mouseClick(widget->window()->windowHandle(), Qt::RightButton, Qt::NoModifier,
                    widget->mapTo(widget->window(), QPoint(x, y)));
}
// Sent to the form's window, so that Qt routes the key to the widget with focus.
void MenuKey(const ui::Control* form) {
  QTest::keyClick(Of(form)->windowHandle(), Qt::Key_Menu);
}
void ShiftF10(const ui::Control* form) {
  QTest::keyClick(Of(form)->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
}

#endif

}  // namespace native

// A form holding one of each control the tests need: a panel with an image, a group, a radio
// group, a check box and a link, beside linked drive, directory and file lists. Each handler
// appends a line to log, so tests can see which events reached the framework and in what order.
class ControlsForm : public ui::Form {
 public:
  explicit ControlsForm(ui::Component* owner) : Form(owner) {
    SetCaption("Controls");
    SetClientSize(600, 420);
    panel = Add<ui::Panel>(this, 0, 0, 400, 420);
    panel->SetCaption("Panel1");
    panel->SetBevelOuter(ui::Bevel::kLowered);
    panel->SetColor(ui::Rgb(0, 0, 255));
    image = Add<ui::Image>(panel, 10, 10, 40, 20);
    image->SetCenter(true);
    // A 4 by 2 picture inside a 40 by 20 image with centring on, used by the pixel test at the
    // end.
    image->SetPixels(4, 2, std::vector<uint32_t>(8, 0x00FF0000));
    group = Add<ui::GroupBox>(panel, 10, 40, 200, 56);
    group->SetCaption("Current options");
    label = Add<ui::Label>(group, 16, 17, 0, 0);
    label->SetCaption("WPDirL");
    radios = Add<ui::RadioGroup>(panel, 10, 100, 131, 56);
    radios->SetCaption("Auto choice method");
    radios->SetItems({"Serial", "Random"});
    radios->SetItemIndex(0);
    check = Add<ui::CheckBox>(panel, 10, 160, 170, 17);
    check->SetCaption("Change wallpaper on StartUp");
    link = Add<ui::SpeedButton>(panel, 10, 180, 193, 22);
    link->SetFlat(true);
    link->SetCursor(ui::Cursor::kHandPoint);
    link->SetCaption("example.org");
    drives = Add<ui::DriveComboBox>(this, 405, 5, 174, 19);
    dirs = Add<ui::DirectoryListBox>(this, 405, 30, 174, 97);
    files = Add<ui::FileListBox>(this, 405, 130, 174, 203);
    files->SetMask("*.bmp");
    // Connects drive to directories and directories to files, so a change in one list reloads the
    // next.
    drives->SetDirList(dirs);
    dirs->SetFileList(files);
    radios->OnClick = [this](ui::Component&) {
      log.push_back("radio " + std::to_string(radios->ItemIndex()));
    };
    check->OnClick = [this](ui::Component&) {
      log.push_back(check->Checked() ? "checked" : "unchecked");
    };
    link->OnClick = [this](ui::Component&) { log.push_back("link"); };
    files->OnChange = [this](ui::Component&) { log.push_back("files " + files->FileName()); };
    dirs->OnChange = [this](ui::Component&) { log.push_back("dirs " + dirs->Directory()); };
  }
  ui::Panel* panel;
  ui::Image* image;
  ui::GroupBox* group;
  ui::Label* label;
  ui::RadioGroup* radios;
  ui::CheckBox* check;
  ui::SpeedButton* link;
  ui::DriveComboBox* drives;
  ui::DirectoryListBox* dirs;
  ui::FileListBox* files;
  std::vector<std::string> log;
};

class NativeControls : public ::testing::Test {
 protected:
  // The backend is chosen before Reset and Initialize. The files are written before the form reads
  // the directory.
  void SetUp() override {
    ui::backend::SetBackend(nullptr);
    App().Reset();
    App().Initialize("Dorvane");
    tree.Write("a.bmp");
    tree.Write("b.bmp");
    sub = tree.MakeDir("Sub");
    // Path ends in the separator, so the last character is dropped: "/tmp/d/" becomes "/tmp/d".
    root = tree.Path().substr(0, tree.Path().size() - 1);
    form = App().CreateForm<ControlsForm>();
    form->dirs->SetDirectory(root);
    form->Show();
    native::Pump();
    // Events fired while the form is built and shown are cleared, so tests see only their own.
    form->log.clear();
  }
  void TearDown() override { App().Reset(); }
  static ui::Application& App() { return ui::Application::Instance(); }

  TempDir tree;
  std::string root;
  std::string sub;
  ControlsForm* form = nullptr;
};

TEST_F(NativeControls, EachControlHasAPeerWhereTheFrameworkPlacedIt) {
  const ui::Control* controls[] = {form->panel, form->image, form->group, form->label, form->radios,
                                   form->check, form->link,  form->dirs,  form->files};
  for (const ui::Control* control : controls) {
    ASSERT_NE(control->Peer(), nullptr);
    EXPECT_EQ(native::Bounds(control), control->BoundsRect()) << native::Kind(control);
  }
  // The drive box's height is not compared; only its left, top and width are.
  const Rect drive = native::Bounds(form->drives);
  EXPECT_EQ(drive.left, 405);
  EXPECT_EQ(drive.top, 5);
  EXPECT_EQ(drive.width, 174);

  EXPECT_EQ(native::Count(form->files), 2);
  // The file list starts with nothing selected.
  EXPECT_EQ(native::Selected(form->files), -1);
  EXPECT_EQ(native::Count(form->dirs), static_cast<int>(form->dirs->Items().size()));
  EXPECT_EQ(native::Selected(form->dirs), form->dirs->ItemIndex());
  EXPECT_EQ(native::Count(form->drives), static_cast<int>(form->drives->Items().size()));
  EXPECT_EQ(native::Selected(form->drives), form->drives->ItemIndex());
  EXPECT_EQ(native::CheckedRadio(form->radios), 0);
  EXPECT_FALSE(native::Checked(form->check));

  // State set by the program shows natively.
  form->files->SetItemIndex(1);
  form->radios->SetItemIndex(1);
  form->check->SetChecked(true);
  native::Pump();
  EXPECT_EQ(native::Selected(form->files), 1);
  EXPECT_EQ(native::CheckedRadio(form->radios), 1);
  EXPECT_TRUE(native::Checked(form->check));
}

TEST_F(NativeControls, TheUsersActionsReachTheFramework) {
  native::UserSelects(form->files, 1);
  native::UserClicks(form->check);
  native::UserClicksRadio(form->radios, 1);
  // The second click on the radio that is already selected adds nothing to log, so it holds a
  // single "radio 1".
  native::UserClicksRadio(form->radios, 1);  // the selected one: nothing
  native::UserClicks(form->link);
  native::Pump();
  const std::string sep(1, kPathSeparator);
  EXPECT_EQ(form->log, (std::vector<std::string>{"files " + root + sep + "b.bmp", "checked",
                                                 "radio 1", "link"}));
  EXPECT_TRUE(native::Checked(form->check));
  EXPECT_EQ(native::CheckedRadio(form->radios), 1);

  // A click on a directory only marks it; opening it enters it.
  form->log.clear();
  // The entry after the current directory is its only sub-directory, Sub.
  const int sub_entry = form->dirs->ItemIndex() + 1;
  native::UserSelects(form->dirs, sub_entry);
  native::Pump();
  EXPECT_EQ(form->dirs->Directory(), root);
  EXPECT_EQ(form->dirs->ItemIndex(), sub_entry);
  native::UserOpens(form->dirs, sub_entry);
  native::Pump();
  EXPECT_EQ(form->dirs->Directory(), sub);
  // Entering Sub first empties the file list, since Sub holds no files, so FileName is empty. Only
  // then does the directory list report its change.
  EXPECT_EQ(form->log, (std::vector<std::string>{"files ", "dirs " + sub}));
  EXPECT_EQ(native::Count(form->files), 0);
  EXPECT_EQ(native::Count(form->dirs), static_cast<int>(form->dirs->Items().size()));

  // Choosing the drive the list is on already changes nothing.
  form->log.clear();
  // Selecting the drive's current index must add nothing to log and leave the directory unchanged.
  native::UserSelects(form->drives, form->drives->ItemIndex());
  native::Pump();
  EXPECT_TRUE(form->log.empty());
  EXPECT_EQ(form->dirs->Directory(), sub);
}

// A folder of thousands of pictures: the native list holds every name in the control's order, each
// as the file system spells it, and the entry the program selects is scrolled into view, as the
// main window selects the current wallpaper.
TEST_F(NativeControls, ALongFolderListsEveryNameAndShowsTheSelectedEntry) {
  TempDir folder;
  constexpr int kCount = 3000;
  // Writing 3000 files makes the list longer than its visible rows, so an entry near the end
  // starts out of view.
  for (int i = 0; i < kCount; ++i) folder.Write("Picture " + std::to_string(i) + ".bmp");
  form->dirs->SetDirectory(folder.Path());
  native::Pump();
  ASSERT_EQ(native::Count(form->files), kCount);
  const std::vector<std::string>& items = form->files->Items();
  for (const int i : {0, 1, kCount / 2, kCount - 1}) {
    EXPECT_EQ(native::EntryText(form->files, i), items[i]) << i;
  }
  EXPECT_FALSE(native::EntryInView(form->files, kCount - 2));

  form->log.clear();
  // Selecting an entry from the program must scroll it into view, which moves the first entry out
  // of view.
  form->files->SetItemIndex(kCount - 2);
  native::Pump();
  EXPECT_EQ(native::Selected(form->files), kCount - 2);
  EXPECT_TRUE(native::EntryInView(form->files, kCount - 2));
  EXPECT_FALSE(native::EntryInView(form->files, 0));
  EXPECT_TRUE(form->log.empty()) << "the program's own selection fires nothing";

  // Read again: the same names, nothing selected.
  form->files->Update();
  native::Pump();
  EXPECT_EQ(native::Count(form->files), kCount);
  EXPECT_EQ(native::Selected(form->files), -1);
}

// Tab walks the framework's tab order depth first, the radio group is one stop, and the arrow keys
// move within the group, choosing as they go.
TEST_F(NativeControls, TabFollowsTheFrameworksOrderAndArrowsStayInTheRadioGroup) {
  // With files first in the form's order, the walk from files goes to the panel's stops (the radio
  // group, then the check box), then to drives, dirs and back to files.
  form->files->SetTabOrder(0);  // ahead of the panel that holds the radio group and the check box
  native::Activate(form);
  form->files->SetFocus();
  native::Pump();
  const ui::Control* walk[] = {form->radios, form->check, form->drives, form->dirs, form->files};
  for (const ui::Control* expected : walk) {
    native::Press(native::Key::kTab);
    EXPECT_TRUE(native::HasFocus(expected)) << "Tab to " << expected->Name();
    EXPECT_EQ(form->FocusedControl(), expected);
  }
  native::Press(native::Key::kTab);
  ASSERT_TRUE(native::HasFocus(form->radios));
  // Down moves to the second radio and chooses it, which logs "radio 1". Up chooses the first
  // radio again and logs "radio 0".
  native::Press(native::Key::kDown);
  EXPECT_TRUE(native::HasFocus(form->radios));
  EXPECT_EQ(form->radios->ItemIndex(), 1);
  EXPECT_EQ(native::CheckedRadio(form->radios), 1);
  native::Press(native::Key::kUp);
  EXPECT_EQ(form->radios->ItemIndex(), 0);
  EXPECT_EQ(form->log, (std::vector<std::string>{"radio 1", "radio 0"}));
  native::Press(native::Key::kTab);
  EXPECT_TRUE(native::HasFocus(form->check));
}

// The right mouse button on a control with a menu, and Shift+F10 and the menu key while another
// control has the focus, open the framework's menu as it describes it; the keys choose in it.
TEST_F(NativeControls, TheContextMenuOpensByMouseAndKeyboardAndTakesAChoiceByKeys) {
  // The form owns the menu. OnPopup rebuilds the entries at each opening, so openings counts how
  // often the menu was asked for.
  auto* menu = new ui::PopupMenu(form);
  int openings = 0;
  menu->OnPopup = [&](ui::Component&) {
    ++openings;
    menu->Clear();
    const auto log = [&](const char* what) {
      return [this, what](ui::Component&) { form->log.push_back(what); };
    };
    ui::MenuItem& first = menu->Add("First", log("first"));
    first.radio = true;
    ui::MenuItem& second = menu->Add("Second", log("second"));
    second.radio = true;
    second.checked = true;
    menu->AddSeparator();
    menu->Add("Per monitor", log("per monitor")).checked = true;
    menu->Add("Elsewhere", log("elsewhere")).enabled = false;
  };
  form->image->SetPopupMenu(menu);
  // Keyboard requests open the image's menu even while the file list has the focus.
  form->SetKeyboardMenuControl(form->image);
  native::Activate(form);
  form->files->SetFocus();
  native::Pump();
  const std::vector<std::string> shown = {"( ) First", "(o) Second", "-", "[x] Per monitor",
                                          "Elsewhere (disabled)"};
  struct Case {
    const char* name;
    std::function<void()> ask;
    int downs;
    const char* chosen;
  };
  // The keys skip the separator: 1 Down reaches First, 2 reaches Second, and 3 reaches Per
  // monitor.
  const Case cases[] = {
      {"right button on the picture", [this] { native::RightClick(form->image, 5, 5); }, 2,
       "second"},
      {"Shift+F10 in the file list", [this] { native::ShiftF10(form); }, 1, "first"},
      {"menu key in the file list", [this] { native::MenuKey(form); }, 3, "per monitor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form->log.clear();
    openings = 0;
    native::Activate(form);
    EXPECT_TRUE(native::HasFocus(form->files));
    EXPECT_EQ(native::ChooseInMenu(form, c.ask, c.downs), shown);
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(form->log, std::vector<std::string>{c.chosen});
  }
  // A right click where no control has a menu opens none.
  openings = 0;
  // The file list has no menu, so OnPopup never runs.
  native::RightClick(form->files, 5, 5);
  native::Pump();
  EXPECT_EQ(openings, 0);
}

TEST_F(NativeControls, TheFormNamesItsScreenAsTheSystemDoes) {
#ifdef _WIN32
  EXPECT_EQ(form->ScreenName(), "\\\\.\\DISPLAY1");
#else
  // Offscreen names its screen with nothing; the X server's output is checked end to end.
  EXPECT_EQ(form->ScreenName(), QGuiApplication::primaryScreen()->name().toStdString());
#endif
}

#ifndef _WIN32
TEST_F(NativeControls, TheImageShowsItsPictureCentredOnTheParentsColour) {
  // The panel is captured as drawn. The picture lies at (40 - 4) / 2 = 18 and (20 - 2) / 2 = 9 in
  // the image, so it covers x 18 to 21 and y 9 to 10.
  const QImage shot = native::Of(form->panel)->grab().toImage();
  // The 4 x 2 picture lies at (18, 9) in the 40 x 20 image, which lies at (10, 10) in the panel.
  EXPECT_EQ(shot.pixel(10 + 18, 10 + 9) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shot.pixel(10 + 21, 10 + 10) & 0xFFFFFF, 0xFF0000u);
  // Pixels just outside the picture show the panel's blue, as does the image's corner at (10, 10).
  EXPECT_EQ(shot.pixel(10 + 17, 10 + 9) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(shot.pixel(10 + 22, 10 + 10) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(shot.pixel(10, 10) & 0xFFFFFF, 0x0000FFu);
  form->image->Clear();
  native::Pump();
  const QImage cleared = native::Of(form->panel)->grab().toImage();
  // Once the image is cleared, the panel's colour shows where the picture was.
  EXPECT_EQ(cleared.pixel(10 + 18, 10 + 9) & 0xFFFFFF, 0x0000FFu);
}
#endif

}  // namespace
}  // namespace dorvane::test
