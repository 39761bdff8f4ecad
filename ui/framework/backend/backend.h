#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ui/framework/types.h"

// The native side of the window framework (ui/framework). The framework decides everything: what
// exists, where it lies, what it shows, what a key or a click means. A backend only gives each
// control a native peer, draws it as the framework describes it, and reports what the user did.
// One backend per system (win32/, qt/); null/ is the headless one. Backends speak the
// framework's vocabulary (ui/framework/types.h): sizes, rectangles, colours, fonts, pictures.
namespace dorvane::ui::backend {

enum class WidgetKind {
  kForm,
  kLabel,
  kStaticText,
  kGlyphButton,
  kImage,
  kPanel,        // bevelled container, caption centred beneath its children
  kGroupBox,     // container framed with its caption
  kCheckBox,     // the framework decides the checked state; a click only reports
  kRadioGroup,   // a group box with one radio per item at item_bounds; a click only reports
  kSpeedButton,  // flat or raised face drawn by the backend, never takes the focus
  kComboBox,     // drop-down list of items, item_index selected
  kListBox,      // list of items (indented by item_indent), at most item_index selected
};
// A panel's edge: none, or one pixel of raised or lowered bevel.
enum class Bevel { kNone, kRaised, kLowered };
enum class Cursor { kDefault, kHandPoint };
enum class DialogKey { kEnter, kEscape };

// What a peer reports. The framework's controls implement it; each call runs on the GUI thread
// from inside the backend's message dispatch.
class WidgetSink {
 public:
  virtual void NativeClicked() {}
  // The user asked to close a form (close box, system menu, Alt+F4).
  virtual void NativeCloseRequested() {}
  // Enter or Escape pressed in a form; true when the framework used the key.
  virtual bool NativeDialogKey(DialogKey) { return false; }
  // A form now lies elsewhere, has another size or another state: the user or the window system
  // moved, resized, maximized, minimized or restored it. `bounds` as in WidgetDesc (outer left and
  // top, client width and height) of the window as the user sees it; while minimized, where it
  // returns when restored. The peer already shows this, and takes it as its description's bounds.
  virtual void NativePlaced(const Rect& /*bounds*/, ShowState) {}
  // A form now lies on a screen of another density (pixels per inch); the system suggests the
  // form's new outer bounds there (left, top, width, height of the whole window).
  virtual void NativeDensityChanged(int /*pixels_per_inch*/, const Rect& /*suggested*/) {}
  // The peer got (true) or lost (false) the keyboard focus.
  virtual void NativeFocusChanged(bool) {}
  // The user chose item `index` of a list, combo box or radio group (mouse or keyboard). The
  // framework decides what becomes of it and applies the result.
  virtual void NativeItemSelected(int /*index*/) {}
  // The user opened item `index` of a list (double-click).
  virtual void NativeItemActivated(int /*index*/) {}
  // The pointer over a peer that follows it (speed buttons); the framework decides what the face
  // shows and whether a release is a click. Moved: the pointer is over the peer (inside), or,
  // while the button is held and the peer has the pointer captured, moved off it. Left: the
  // pointer went away without the button held. Pressed and Released: the left button, the release
  // reported wherever it happens after a press on the peer. Cancelled: the system took the
  // captured pointer away while the button was held.
  virtual void NativePointerMoved(bool /*inside*/) {}
  virtual void NativePointerLeft() {}
  virtual void NativePointerPressed() {}
  virtual void NativePointerReleased(bool /*inside*/) {}
  virtual void NativePointerCancelled() {}
  // The user asked for the context menu on the peer: the right mouse button at `at` (the peer's
  // client coordinates), or the menu key or Shift+F10 while the peer has the focus (nothing).
  virtual void NativeContextMenu(std::optional<Point> /*at*/) {}

 protected:
  ~WidgetSink() = default;
};

// A picture handed to peers: shared, never changed once made. A new picture is a new object, so
// that comparing two references tells whether the picture changed.
using PixelsRef = std::shared_ptr<const Pixels>;
// The pixels behind `ref`; no picture reads as an empty one.
const Pixels& PixelsOf(const PixelsRef& ref);

// What each kind adds to the common part of a description.
// Labels and static texts.
struct TextPart {
  bool show_accelerator = true;  // "&" marks an accelerator
  bool word_wrap = false;
  bool sunken = false;
  bool transparent = false;  // the parent shows through
  bool operator==(const TextPart&) const = default;
};
struct GlyphButtonPart {
  PixelsRef glyph;             // 16 x 16, alpha already applied
  bool default_frame = false;  // drawn as the button Enter activates
  bool operator==(const GlyphButtonPart&) const = default;
};
struct ImagePart {
  PixelsRef picture;
  bool center = false;
  double ratio = 1.0;  // picture pixels per framework pixel: above 1 drawn that much smaller
  bool operator==(const ImagePart&) const = default;
};
struct FormPart {
  FormBorder border = FormBorder::kSizeable;
  // The smallest client size the user may give a sizeable form; 0 x 0 for no limit.
  Size min_client;
  bool operator==(const FormPart&) const = default;
};
// Panels.
struct PanelPart {
  Bevel outer = Bevel::kNone;
  Bevel inner = Bevel::kNone;
  bool operator==(const PanelPart&) const = default;
};
struct CheckBoxPart {
  bool checked = false;
  bool operator==(const CheckBoxPart&) const = default;
};
// A list's texts, unchangeable and shared by its copies: a folder's names go from the control to
// its description and on to the peer without being copied each time, and two descriptions of the
// same list compare at once. Reads as the vector it holds.
class TextList {
 public:
  using value_type = std::string;
  using const_iterator = std::vector<std::string>::const_iterator;
  using iterator = const_iterator;

  TextList() = default;
  // Implicit both ways, as the vector it stands for.
  TextList(std::vector<std::string> texts)
      : texts_(std::make_shared<const std::vector<std::string>>(std::move(texts))) {}
  TextList(std::initializer_list<std::string> texts) : TextList(std::vector<std::string>(texts)) {}

  const std::vector<std::string>& Texts() const { return texts_ ? *texts_ : Empty(); }
  operator const std::vector<std::string>&() const { return Texts(); }
  const_iterator begin() const { return Texts().begin(); }
  const_iterator end() const { return Texts().end(); }
  std::size_t size() const { return Texts().size(); }
  bool empty() const { return Texts().empty(); }
  const std::string& operator[](std::size_t i) const { return Texts()[i]; }

  friend bool operator==(const TextList& a, const TextList& b) {
    return a.texts_ == b.texts_ || a.Texts() == b.Texts();
  }
  friend bool operator==(const TextList& a, const std::vector<std::string>& b) {
    return a.Texts() == b;
  }

 private:
  static const std::vector<std::string>& Empty() {
    static const std::vector<std::string> empty;
    return empty;
  }
  std::shared_ptr<const std::vector<std::string>> texts_;
};

// List boxes, combo boxes and radio groups: the entries and the selected one (-1 for none).
struct ListPart {
  TextList items;
  int index = -1;
  int item_height = 0;            // lists: pixels per entry
  std::vector<int> indent;        // lists: pixels each entry's text is moved right, per entry
  std::vector<Rect> item_bounds;  // radio groups: each radio's place within the group
  bool operator==(const ListPart&) const = default;
};
// Flat draws no frame except while the pointer is over it (hot, raised) or it is held with the
// pointer over it (down, sunken); the caption is centred. The framework follows the pointer.
struct SpeedButtonPart {
  bool flat = false;
  bool transparent = false;  // the parent shows through
  bool hot = false;
  bool down = false;
  bool operator==(const SpeedButtonPart&) const = default;
};
// Group boxes draw their etched frame and need nothing more.
struct NoPart {
  bool operator==(const NoPart&) const = default;
};

// A part that names its kind: the part `Payload` of a `Kind` control.
template <WidgetKind Kind, class Payload>
struct KindPart : Payload {
  bool operator==(const KindPart&) const = default;
};

// One alternative per kind, in the order of WidgetKind, so that the part held is the kind.
using WidgetPart = std::variant<
    KindPart<WidgetKind::kForm, FormPart>, KindPart<WidgetKind::kLabel, TextPart>,
    KindPart<WidgetKind::kStaticText, TextPart>,
    KindPart<WidgetKind::kGlyphButton, GlyphButtonPart>, KindPart<WidgetKind::kImage, ImagePart>,
    KindPart<WidgetKind::kPanel, PanelPart>, KindPart<WidgetKind::kGroupBox, NoPart>,
    KindPart<WidgetKind::kCheckBox, CheckBoxPart>, KindPart<WidgetKind::kRadioGroup, ListPart>,
    KindPart<WidgetKind::kSpeedButton, SpeedButtonPart>, KindPart<WidgetKind::kComboBox, ListPart>,
    KindPart<WidgetKind::kListBox, ListPart>>;
static_assert(std::variant_size_v<WidgetPart> == static_cast<std::size_t>(WidgetKind::kListBox) + 1,
              "one part per kind");

// Everything a peer shows, as the framework computed it. Handed over whole at creation and on every
// change; a peer applies what differs from what it shows.
struct WidgetDesc {
  WidgetDesc() = default;
  // A `kind` control's description, its part at the kind's defaults.
  explicit WidgetDesc(WidgetKind kind);

  Rect bounds;  // within the parent's client area; for a form: outer left/top, client width/height
  std::string text;  // caption; "&" marks an accelerator unless the kind says otherwise
  std::string hint;  // tool tip, empty for none
  Font font;
  Color color = kClBtnFace;  // background
  bool visible = true;
  bool enabled = true;
  bool tab_stop = false;
  Cursor cursor = Cursor::kDefault;
  // What the kind adds; the alternative held is the kind.
  WidgetPart part{std::in_place_index<static_cast<std::size_t>(WidgetKind::kLabel)>};

  WidgetKind Kind() const { return static_cast<WidgetKind>(part.index()); }

  // The kind's part; its defaults where the kind has another.
  template <class Payload>
  const Payload& As() const {
    static const Payload kDefaults{};
    const Payload* held = std::visit(
        [](const auto& kind_part) -> const Payload* {
          if constexpr (std::is_base_of_v<Payload, std::decay_t<decltype(kind_part)>>) {
            return &kind_part;
          } else {
            return nullptr;
          }
        },
        part);
    return held ? *held : kDefaults;
  }

  // Sets the kind's part. Throws std::logic_error when the kind has a part of another type: the
  // framework describes each control as the kind it was made.
  template <class Payload>
  void Fill(Payload payload) {
    std::visit(
        [&payload](auto& kind_part) {
          if constexpr (std::is_base_of_v<Payload, std::decay_t<decltype(kind_part)>>) {
            static_cast<Payload&>(kind_part) = std::move(payload);
          } else {
            throw std::logic_error("a widget described with another kind's part");
          }
        },
        part);
  }
  bool operator==(const WidgetDesc&) const = default;
};

// A native peer. Destroying it destroys the native object (a form's children are destroyed first by
// the framework).
class Widget {
 public:
  virtual ~Widget() = default;
  virtual void Apply(const WidgetDesc& desc) = 0;
  virtual void SetFocus() = 0;
  // Forms only.
  virtual void Show(ShowState) {}
  virtual void Hide() {}
  virtual void SetModalDisabled(bool) {}  // disabled while another form is shown modally
  // The native handle (HWND, QWidget*), for owner windows of message boxes.
  virtual void* Handle() = 0;
};

// One entry of a popup menu as the framework describes it.
enum class MenuMark { kNone, kCheck, kRadio };
struct MenuEntry {
  std::string text;  // "&" marks an accelerator
  bool separator = false;
  MenuMark mark = MenuMark::kNone;  // drawn only while checked
  bool checked = false;
  bool enabled = true;
  bool operator==(const MenuEntry&) const = default;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Creates the peer of a control; `parent` is the parent's peer, nullptr for a form.
  virtual std::unique_ptr<Widget> CreateWidget(const WidgetDesc& desc, Widget* parent,
                                               WidgetSink& sink) = 0;
  // Native tab order of sibling peers, first to last.
  virtual void SetTabOrder(const std::vector<Widget*>& siblings) = 0;

  // Size of `text` drawn in `font` on one line, accelerators processed.
  virtual Size TextExtent(const Font& font, const std::string& text) = 0;
  // Width and height that a form's frame adds to its client area.
  virtual Size FrameSize(FormBorder border) = 0;
  // Width and height of the frame around the shown `form` as the window system drew it. Where a
  // window manager draws frames of its own (Qt on X11), FrameSize is 0 x 0 and this is what the
  // manager added, known once it has framed the window; elsewhere it is FrameSize.
  virtual Size DrawnFrameSize(Widget& /*form*/, FormBorder border) { return FrameSize(border); }
  // The screen's size in the framework's pixels.
  virtual Size ScreenSize() = 0;
  // The part of the screen that holds most of `outer` (a form's whole window, or the nearest
  // screen where none does) that windows may cover: the screen less its task bars and panels.
  virtual Rect WorkArea(const Rect& /*outer*/) {
    const Size screen = ScreenSize();
    return {0, 0, screen.width, screen.height};
  }
  // The screen's density in pixels per inch of the framework's pixels: a form designed at 96 is
  // scaled by it when it is created.
  virtual int PixelsPerInch() { return 96; }
  // Screen pixels per framework pixel, above 1 where the system scales the framework's pixels
  // itself (Qt's device pixel ratio): a picture meant to be crisp is made this much larger.
  virtual double DevicePixelRatio() { return 1.0; }

  // The program's main icon ("MAINICON", 32 x 32).
  virtual Pixels ApplicationIcon() = 0;

  // A modal message box over `owner` (a form's peer or nullptr); usable before any form exists.
  virtual MessageResult MessageBox(Widget* owner, const std::string& text,
                                   const std::string& caption, MessageButtons buttons,
                                   MessageIcon icon) = 0;

  // Shows a popup menu of `entries` with its top left corner at `at` in `owner`'s client area and
  // waits until the user chooses an entry or dismisses the menu. Returns the index of the chosen
  // entry, or -1. Nothing else of the framework runs meanwhile except what the system dispatches.
  virtual int TrackPopupMenu(Widget& owner, Point at, const std::vector<MenuEntry>& entries) = 0;

  // The name the system gives the screen that holds most of `form` (an X output, a Wayland
  // output, a Windows display device such as "\\.\DISPLAY1"); "" where it gives none.
  virtual std::string ScreenName(Widget& form) = 0;

  // Shows the pointer busy over every window of the program from now until SetBusy(false): the
  // program reads or draws something slow and answers no input meanwhile.
  virtual void SetBusy(bool /*busy*/) {}

  // How the system asked the process to show its first window.
  virtual ShowState StartupShowState() = 0;

  // Empty where the backend shows windows that a user can answer. Otherwise why it shows none (no
  // display, or a run that nobody watches): its message boxes and forms go to standard error and
  // count as answered at once.
  virtual std::string WindowlessReason() { return {}; }

  // Dispatches the user's input and the system's messages until `done` returns true, checking it
  // after each dispatched message and after Wake.
  virtual void RunLoop(const std::function<bool()>& done) = 0;
  // Makes a running loop check `done` again soon.
  virtual void Wake() = 0;
};

// The backend in use: the system's own unless a test replaced it or ReportOnStandardError chose
// the windowless one.
Backend& CurrentBackend();
// Replaces the backend in use (nullptr restores the system's own); for tests.
void SetBackend(Backend* backend);
// The system's own backend; on Linux without a display that answers, one that writes to standard
// error (its WindowlessReason says which display was missing).
Backend& SystemBackend();
// From now on the backend in use (unless a test replaced it) writes to standard error and shows no
// window, whatever display there is, for a run that nobody watches: nothing may wait for a click.
// `reason` becomes its WindowlessReason. Call it before anything is shown.
void ReportOnStandardError(const std::string& reason);

// `text` as shown with accelerator processing: a single "&" dropped, "&&" shown as "&". `underline`
// receives the index in the result of the marked character, or -1.
std::string StripAccelerator(const std::string& text, int* underline = nullptr);

}  // namespace dorvane::ui::backend
