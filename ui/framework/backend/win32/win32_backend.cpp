// The window framework's peers as raw Win32 windows: STATIC, owner-drawn BUTTON, and small classes
// of our own for forms and images.
#include <windows.h>
// windows.h first
#include <commctrl.h>
#undef MessageBox
#ifndef WM_DPICHANGED
// Defined here only when the included Windows headers lack it, so the form procedure can still
// handle the per-monitor density message.
#define WM_DPICHANGED 0x02E0
#endif

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/win32/pixel_canvas.h"
#include "ui/framework/backend/backend.h"
#include "ui/framework/backend/faces.h"

namespace dorvane::ui::backend {
namespace {

// Window class names registered by RegisterClasses; the form and image classes get their own
// procedures, while the container and speed-button classes share CustomProc.
constexpr char kFormClass[] = "DorvaneForm";
constexpr char kImageClass[] = "DorvaneImage";
constexpr char kContainerClass[] = "DorvaneContainer";
constexpr char kSpeedButtonClass[] = "DorvaneSpeedButton";
// Each child made by CreateChild takes the next number from here as its control id, counting up
// across all peers.
constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL

// The handle of the running executable, used as the instance for every class, window and resource
// load here.
HINSTANCE Module() {
  return GetModuleHandleA(nullptr);
}

// A system colour keeps its index in the low byte and is looked up through GetSysColor each time;
// any other colour keeps only its low 24 bits, so a value with bits set above them still gives a
// plain COLORREF.
COLORREF ToColorRef(Color color) {
  return IsSystemColor(color) ? GetSysColor(static_cast<int>(color & 0xFF)) : color & 0xFFFFFF;
}

// Fonts and brushes live as long as the backend; peers only borrow them.
class GdiCache {
 public:
  // One cache is shared through Gdi(); copying is deleted because each cached handle is owned by a
  // GdiObject wrapper in the maps.
  GdiCache() = default;
  GdiCache(const GdiCache&) = delete;
  GdiCache& operator=(const GdiCache&) = delete;
  // Fonts are keyed on name, height, bold, italic and underline only, so two descriptions that
  // differ only in text colour share one HFONT; the first request creates and stores it, later
  // ones return the stored handle.
  HFONT Font(const ui::Font& desc) {
    const auto key =
        std::make_tuple(desc.name, desc.height, desc.bold, desc.italic, desc.underline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.Get();
    HFONT font = Create(desc, desc.height);
    fonts_.emplace(key, platform::win32::GdiObject<HFONT>(font));
    return font;
  }
  // Brushes are keyed on the resolved COLORREF, so a system colour and a literal colour that
  // resolve to the same RGB share one brush.
  HBRUSH Brush(Color color) {
    const COLORREF ref = ToColorRef(color);
    auto it = brushes_.find(ref);
    if (it != brushes_.end()) return it->second.Get();
    HBRUSH brush = CreateSolidBrush(ref);
    brushes_.emplace(ref, platform::win32::GdiObject<HBRUSH>(brush));
    return brush;
  }

 private:
  // Width 0 lets the font mapper pick the width for the height; italic and underline go straight
  // through as the BOOL arguments.
  static HFONT Create(const ui::Font& desc, int height) {
    return CreateFontA(height, 0, 0, 0, desc.bold ? FW_BOLD : FW_NORMAL, desc.italic,
                       desc.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       desc.name.c_str());
  }
  std::map<std::tuple<std::string, int, bool, bool, bool>, platform::win32::GdiObject<HFONT>>
      fonts_;
  std::map<COLORREF, platform::win32::GdiObject<HBRUSH>> brushes_;
};

// A function-local static, made on first use and kept until the program ends, which is why peers
// may hold the returned handles without owning them.
GdiCache& Gdi() {
  static GdiCache cache;
  return cache;
}

// Draws 32-bit pixels with their alpha over `background`.
void DrawPixels(HDC dc, int x, int y, const Pixels& pixels, COLORREF background, bool grey) {
  // An empty picture draws nothing, so callers need not check for a missing glyph or image.
  if (pixels.Empty()) return;
  std::vector<uint32_t> out(pixels.argb.size());
  // The background is split into channels once; each pixel is then blended as channel * a +
  // background * (255 - a), divided by 255.
  const uint32_t br = GetRValue(background), bg = GetGValue(background), bb = GetBValue(background);
  for (size_t i = 0; i < out.size(); ++i) {
    const uint32_t p = pixels.argb[i];
    const uint32_t a = p >> 24;
    // Example: a red channel of 200 at alpha 128 over a background red of 240 gives (200 * 128 +
    // 240 * 127) / 255 = 56080 / 255 = 219.
    uint32_t r = (((p >> 16) & 0xFF) * a + br * (255 - a)) / 255;
    uint32_t g = (((p >> 8) & 0xFF) * a + bg * (255 - a)) / 255;
    uint32_t b = ((p & 0xFF) * a + bb * (255 - a)) / 255;
    // Greyed pixels take half their average brightness plus 96, so black becomes 96 and white
    // becomes 127 + 96 = 223: a narrow, light range used for disabled glyphs.
    if (grey) r = g = b = (r + g + b) / 3 / 2 + 96;
    // The result has no alpha byte; the blend above already folded the background in, so the
    // bitmap is drawn opaque.
    out[i] = (r << 16) | (g << 8) | b;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = pixels.width;
  info.bmiHeader.biHeight = -pixels.height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // All rows are copied at once from the top-down buffer; width and height come from the Pixels
  // object, so argb must hold width * height values.
  SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(pixels.width), static_cast<DWORD>(pixels.height),
                    0, 0, 0, static_cast<UINT>(pixels.height), out.data(), &info, DIB_RGB_COLORS);
}

class Win32Peer;

// Each peer stores itself in the window's user data; a null window, or one whose user data was
// never set or was cleared, gives nullptr.
Win32Peer* PeerOf(HWND hwnd) {
  return hwnd ? reinterpret_cast<Win32Peer*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)) : nullptr;
}

// The tool-tip window of the form that holds `hwnd`, or nullptr.
HWND TooltipFor(HWND hwnd);

// Base peer that owns one native window and the last description applied to it; it links the
// window to itself through GWLP_USERDATA, applies description changes as minimal native calls, and
// receives the notifications its parent window forwards through HandleChildMessage.
class Win32Peer : public Widget {
 public:
  Win32Peer(WidgetSink& sink, const WidgetDesc& desc) : sink_(sink), desc_(desc) {}
  // The tool is removed from the form's tool tip first, then the user data is cleared before
  // DestroyWindow so that messages sent while the window is torn down no longer find this
  // half-destroyed peer through PeerOf.
  ~Win32Peer() override {
    if (hwnd_) {
      if (!desc_.hint.empty()) SetHint("");
      SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
      DestroyWindow(hwnd_);
    }
  }
  // Applies what differs from what the peer shows: the common part, then the kind's.
  void Apply(const WidgetDesc& desc) final {
    // The new description is stored before the apply steps run, so both the common and the kind's
    // step read the new values from desc_ and compare them against the returned old copy.
    const WidgetDesc old = std::exchange(desc_, desc);
    ApplyCommon(old);
    ApplyKind(old);
  }
  void SetFocus() override { ::SetFocus(hwnd_); }
  void* Handle() override { return hwnd_; }
  HWND Hwnd() const { return hwnd_; }
  WidgetSink& Sink() { return sink_; }
  const WidgetDesc& Desc() const { return desc_; }

  // Messages a child sends its parent about itself, passed on to the child's peer.
  virtual void Command(int /*code*/) {}
  // Default peers ignore owner-draw requests; only owner-drawn kinds override this.
  virtual void DrawItem(const DRAWITEMSTRUCT&) {}
  // Answers WM_CTLCOLORSTATIC and WM_CTLCOLORBTN: text in the font colour on the description's
  // background, with the cached brush of that background returned for the rest of the control.
  virtual HBRUSH ControlColor(HDC dc) {
    SetTextColor(dc, ToColorRef(desc_.font.color));
    SetBkColor(dc, ToColorRef(desc_.color));
    return Gdi().Brush(desc_.color);
  }

 protected:
  // Must run once, right after the window is made; PeerOf and the hint both depend on the handle
  // and the user data set here.
  void Attach(HWND hwnd) {
    hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (!desc_.hint.empty()) SetHint(desc_.hint);
  }
  // Shows `hint` as the window's tool tip; "" for none.
  void SetHint(const std::string& hint) {
    // The tool is registered on the parent window with the child's handle as its id, so a window
    // with no parent, or no form above it, gets no tip.
    HWND tooltip = TooltipFor(hwnd_);
    if (!tooltip || !GetParent(hwnd_)) return;
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(hwnd_);
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    tool.lpszText = const_cast<char*>(hint.c_str());
    // Deleting first makes every call replace the tool rather than add a second one; an empty hint
    // stops after the delete, which is how the destructor removes the tip.
    SendMessageA(tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    if (!hint.empty()) SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
  // Where the native window lies for `desc`.
  virtual Rect NativeBounds(const WidgetDesc& desc) const { return desc.bounds; }
  // Geometry, visibility, state, tab stop, text and font of a child window.
  virtual void ApplyCommon(const WidgetDesc& old) {
    // Each property is compared with the old description and touched only when it changed, so
    // applying an unchanged description makes no native calls.
    const WidgetDesc& desc = desc_;
    if (old.tab_stop != desc.tab_stop) {
      LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
      // WS_TABSTOP is the flag the dialog manager reads when Tab moves the focus, so it is set or
      // cleared directly in the window style.
      style = desc.tab_stop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
      SetWindowLongPtrA(hwnd_, GWL_STYLE, style);
    }
    // Both sides go through NativeBounds so a kind that enlarges its native window, such as the
    // combo box, compares like with like.
    if (const Rect bounds = NativeBounds(desc); NativeBounds(old) != bounds) {
      SetWindowPos(hwnd_, nullptr, bounds.left, bounds.top, bounds.width, bounds.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (old.text != desc.text) SetWindowTextA(hwnd_, desc.text.c_str());
    if (old.hint != desc.hint) SetHint(desc.hint);
    if (old.font != desc.font) {
      SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Gdi().Font(desc.font)), TRUE);
    }
    if (old.enabled != desc.enabled) EnableWindow(hwnd_, desc.enabled);
    // SW_SHOWNA shows the control without activating it, so making a control visible never steals
    // activation from another window.
    if (old.visible != desc.visible) ShowWindow(hwnd_, desc.visible ? SW_SHOWNA : SW_HIDE);
    if (old.color != desc.color || old.font.color != desc.font.color) {
      // Colour changes only repaint: ControlColor reads the new colours from desc_ when the
      // control next asks its parent.
      InvalidateRect(hwnd_, nullptr, TRUE);
    }
  }
  // What the kind adds, after the common part.
  virtual void ApplyKind(const WidgetDesc& /*old*/) {}
  // Creates the native child under the parent's handle with the styles the description implies and
  // the next control id; it passes this peer as the creation parameter, which ImageProc and
  // CustomProc store at WM_NCCREATE so their windows reach the peer before Attach runs.
  HWND CreateChild(const char* window_class, DWORD style, DWORD ex_style, Widget* parent,
                   const WidgetDesc& desc) {
    // Shared by every peer kind and never reset, so ids keep rising for the life of the program.
    static int next_id = kFirstControlId;
    // WS_CLIPSIBLINGS keeps overlapping siblings from painting over each other.
    style |= WS_CHILD | WS_CLIPSIBLINGS;
    if (desc.visible) style |= WS_VISIBLE;
    if (!desc.enabled) style |= WS_DISABLED;
    if (desc.tab_stop) style |= WS_TABSTOP;
    const Rect bounds = NativeBounds(desc);
    HWND hwnd =
        CreateWindowExA(ex_style, window_class, desc.text.c_str(), style, bounds.left, bounds.top,
                        bounds.width, bounds.height, static_cast<HWND>(parent->Handle()),
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(next_id++)), Module(), this);
    return hwnd;
  }

  HWND hwnd_ = nullptr;
  WidgetSink& sink_;
  WidgetDesc desc_;
};

// Passes a child's notifications to the child's peer; shared by every window that holds controls.
bool HandleChildMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      // lparam is the control that sent the notification; a command with no control, or from a
      // window with no peer, is simply answered with 0.
      if (Win32Peer* child = PeerOf(reinterpret_cast<HWND>(lparam))) {
        child->Command(HIWORD(wparam));
      }
      result = 0;  // IDOK and IDCANCEL without a control mean nothing here
      return true;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      // An owner-drawn item whose window has a peer is drawn by that peer and answered TRUE;
      // otherwise the message goes on to the default procedure.
      if (Win32Peer* child = PeerOf(item->hwndItem)) {
        child->DrawItem(*item);
        result = TRUE;
        return true;
      }
      return false;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (Win32Peer* child = PeerOf(reinterpret_cast<HWND>(lparam))) {
        // The brush returned by the child's peer becomes the message's result, which Windows uses
        // to paint the control's background.
        result = reinterpret_cast<LRESULT>(child->ControlColor(reinterpret_cast<HDC>(wparam)));
        return true;
      }
      return false;
    case WM_CONTEXTMENU:
      // Passed up from the window the user right-clicked or that had the focus (wparam), here
      // told to its peer, or to the peer whose inner window it is (a radio, a combo box's edit).
      for (HWND hwnd = reinterpret_cast<HWND>(wparam); hwnd; hwnd = GetParent(hwnd)) {
        Win32Peer* peer = PeerOf(hwnd);
        // Windows with no peer, or whose user data points to a peer that owns another window, are
        // skipped so the walk reaches the nearest window that a peer really owns.
        if (!peer || peer->Hwnd() != hwnd) continue;
        // Coordinates are screen positions packed as signed 16-bit values; the casts keep negative
        // positions on monitors left of or above the primary one.
        const auto x = static_cast<short>(LOWORD(lparam));
        const auto y = static_cast<short>(HIWORD(lparam));
        std::optional<Point> at;
        if (x != -1 || y != -1) {  // -1, -1: asked by keyboard
          POINT point{x, y};
          ScreenToClient(hwnd, &point);
          at = Point{point.x, point.y};
        }
        peer->Sink().NativeContextMenu(at);
        // Only the first peer found on the way up is told; the walk stops there.
        break;
      }
      // The message is answered here even when no peer was found, so it is not passed on to parent
      // windows.
      result = 0;
      return true;
    default:
      return false;
  }
}

// The dialog border has a caption and a system menu but no sizing frame or minimise and maximise
// boxes; every other border is a normal overlapped window.
DWORD FormStyle(FormBorder border) {
  return border == FormBorder::kDialog
             ? WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS
             : WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

// WS_EX_CONTROLPARENT lets the dialog manager's Tab and arrow handling walk into the form's
// children.
DWORD FormExStyle(FormBorder border) {
  return WS_EX_CONTROLPARENT | WS_EX_APPWINDOW |
         (border == FormBorder::kDialog ? WS_EX_DLGMODALFRAME : 0);
}

// Turns a client size into the window size for the border's styles; for a client of 300 by 200,
// the frame and caption widths that AdjustWindowRectEx adds are included in the returned size.
SIZE OuterSize(const Rect& client, FormBorder border) {
  RECT rect{0, 0, client.width, client.height};
  AdjustWindowRectEx(&rect, FormStyle(border), FALSE, FormExStyle(border));
  return {rect.right - rect.left, rect.bottom - rect.top};
}

class FormPeer;

// Our forms by window, so that only they are taken for ours.
std::map<HWND, FormPeer*>& Forms() {
  // Filled by the FormPeer constructor and emptied by its destructor; FormProc, TooltipFor and
  // PreTranslate all look forms up here.
  static std::map<HWND, FormPeer*> forms;
  return forms;
}

// Any window not in the map, including a form still inside CreateWindowExA, gives nullptr.
FormPeer* FormOf(HWND hwnd) {
  auto it = Forms().find(hwnd);
  return it == Forms().end() ? nullptr : it->second;
}

// Peer of a top-level form: its description's bounds hold the outer left and top with the client
// width and height, it reports moves and resizes back to the sink, forwards its children's
// notifications, restores the focus on reactivation and owns the tool tip shared by its controls.
class FormPeer : public Win32Peer {
 public:
  FormPeer(const WidgetDesc& desc, WidgetSink& sink) : Win32Peer(sink, desc) {
    const FormBorder border = desc.As<FormPart>().border;
    // The description gives the client size, so the window is created with the outer size for its
    // border.
    const SIZE outer = OuterSize(desc.bounds, border);
    HWND hwnd =
        CreateWindowExA(FormExStyle(border), kFormClass, desc.text.c_str(), FormStyle(border),
                        desc.bounds.left, desc.bounds.top, outer.cx, outer.cy, nullptr, nullptr,
                        Module(), static_cast<Win32Peer*>(this));
    Attach(hwnd);
    // The map entry comes only after CreateWindowExA returns, so every message sent during
    // creation reaches DefWindowProcA through FormProc.
    Forms()[hwnd] = this;
    FixSystemMenu();
  }
  ~FormPeer() override {
    // Removed from the map first, so messages that arrive while ~Win32Peer destroys the window go
    // to DefWindowProcA.
    Forms().erase(hwnd_);
    if (tooltip_) DestroyWindow(tooltip_);
  }
  // The tool-tip window of the form's controls, made when the first one wants it.
  HWND Tooltip() {
    // Created once, on first request, and owned by the form: the form window is its owner and the
    // destructor destroys it.
    if (!tooltip_) {
      tooltip_ =
          CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                          WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, Module(), nullptr);
    }
    return tooltip_;
  }

  void Show(ShowState state) override {
    int command = SW_SHOWNORMAL;
    // SW_SHOWMINNOACTIVE shows the form minimised without activating it, so only the other states
    // bring it to the foreground.
    if (state == ShowState::kMinimized) command = SW_SHOWMINNOACTIVE;
    if (state == ShowState::kMaximized) command = SW_SHOWMAXIMIZED;
    ShowWindow(hwnd_, command);
    if (state != ShowState::kMinimized) SetForegroundWindow(hwnd_);
    // UpdateWindow paints the form at once instead of waiting for the next WM_PAINT to be taken
    // from the queue.
    UpdateWindow(hwnd_);
  }
  void Hide() override { ShowWindow(hwnd_, SW_HIDE); }
  void SetModalDisabled(bool disabled) override { EnableWindow(hwnd_, !disabled); }

  LRESULT Proc(UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    // Children's notifications are handled before the form's own messages; in particular every
    // WM_COMMAND ends there.
    if (HandleChildMessage(message, wparam, lparam, result)) return result;
    switch (message) {
      case WM_CLOSE:
        sink_.NativeCloseRequested();
        return 0;
      case WM_SIZE:
      case WM_MOVE:
        // Minimise, maximise, moves and size changes all go through ReportPlacement, which updates
        // desc_ before telling the sink.
        ReportPlacement();
        return 0;
      case WM_GETMINMAXINFO: {
        const Size min = desc_.As<FormPart>().min_client;
        // With neither minimum set, the default procedure's limits stand.
        if (min.width <= 0 && min.height <= 0) break;
        // The minimum is given as a client size and converted to the outer size that
        // ptMinTrackSize expects.
        const SIZE outer = OuterSize({0, 0, min.width, min.height}, desc_.As<FormPart>().border);
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
        info->ptMinTrackSize = {outer.cx, outer.cy};
        return 0;
      }
      case WM_DPICHANGED: {
        const RECT& r = *reinterpret_cast<const RECT*>(lparam);
        // HIWORD of wparam carries the new vertical density; lparam points to the window rectangle
        // Windows proposes, passed on as left, top, width and height.
        sink_.NativeDensityChanged(HIWORD(wparam),
                                   {r.left, r.top, r.right - r.left, r.bottom - r.top});
        return 0;
      }
      case WM_ERASEBKGND: {
        RECT rect;
        GetClientRect(hwnd_, &rect);
        FillRect(reinterpret_cast<HDC>(wparam), &rect, Gdi().Brush(desc_.color));
        // Returning 1 tells Windows the background is erased, so the class brush is not painted
        // over the description's colour.
        return 1;
      }
      case WM_ACTIVATE:
        // Back to the control that had the focus when the form was left, as a dialog does.
        if (LOWORD(wparam) == WA_INACTIVE) {
          HWND focus = GetFocus();
          // Only a focus inside this form is remembered, so a focus elsewhere never becomes the
          // one restored.
          if (focus && IsChild(hwnd_, focus)) last_focus_ = focus;
        } else if (last_focus_ && IsWindow(last_focus_) && IsChild(hwnd_, last_focus_)) {
          ::SetFocus(last_focus_);
          // Returning without the default procedure keeps it from setting the focus to the form
          // window itself after the control got it back.
          return 0;
        }
        break;
      default:
        break;
    }
    return DefWindowProcA(hwnd_, message, wparam, lparam);
  }

 private:
  // Where the window lies now, as the user sees it, taken as the description's bounds first so
  // that the framework's answer does not move it back.
  // The border first: the outer size depends on it. A window's place and size take one move.
  void ApplyCommon(const WidgetDesc& old) override {
    const WidgetDesc& desc = desc_;
    // Only the fields a form shows are compared here: border, bounds, text, enabled state and
    // colour.
    const FormBorder border = desc.As<FormPart>().border;
    const bool new_border = old.As<FormPart>().border != border;
    if (new_border) {
      // The visible bit of the current style is kept, so changing the border neither shows nor
      // hides the form.
      SetWindowLongPtrA(hwnd_, GWL_STYLE,
                        static_cast<LONG_PTR>(FormStyle(border) |
                                              (GetWindowLongPtrA(hwnd_, GWL_STYLE) & WS_VISIBLE)));
      SetWindowLongPtrA(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(FormExStyle(border)));
      FixSystemMenu();
    }
    // The window is moved and resized in one SetWindowPos; SWP_FRAMECHANGED makes Windows
    // recalculate the frame for the styles just set.
    if (old.bounds != desc.bounds || new_border) {
      const SIZE outer = OuterSize(desc.bounds, border);
      SetWindowPos(hwnd_, nullptr, desc.bounds.left, desc.bounds.top, outer.cx, outer.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    if (old.text != desc.text) SetWindowTextA(hwnd_, desc.text.c_str());
    if (old.enabled != desc.enabled) EnableWindow(hwnd_, desc.enabled);
    if (old.color != desc.color) InvalidateRect(hwnd_, nullptr, TRUE);
  }
  void ReportPlacement() {
    ShowState state = ShowState::kNormal;
    // A minimised form reports its state but keeps the last bounds, since the iconic window's
    // rectangle is not the placement to restore.
    if (IsIconic(hwnd_)) {
      state = ShowState::kMinimized;
    } else {
      if (IsZoomed(hwnd_)) state = ShowState::kMaximized;
      RECT outer;
      RECT client;
      GetWindowRect(hwnd_, &outer);
      GetClientRect(hwnd_, &client);
      // The same convention as the constructor: outer left and top, client width and height (the
      // client rectangle's left and top are always 0).
      desc_.bounds = {outer.left, outer.top, client.right, client.bottom};
    }
    sink_.NativePlaced(desc_.bounds, state);
  }
  void FixSystemMenu() {
    // Only dialog-bordered forms lose menu entries; other borders keep the full system menu.
    if (desc_.As<FormPart>().border != FormBorder::kDialog) return;
    if (HMENU menu = GetSystemMenu(hwnd_, FALSE)) {
      // Without these entries the dialog cannot be sized, minimised or maximised from the system
      // menu.
      for (UINT command : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE}) {
        DeleteMenu(menu, command, MF_BYCOMMAND);
      }
    }
  }
  HWND last_focus_ = nullptr;
  HWND tooltip_ = nullptr;
};

HWND TooltipFor(HWND hwnd) {
  // GA_ROOT finds the top-level window holding the control, and the form map decides whether that
  // window is one of our forms.
  FormPeer* form = FormOf(GetAncestor(hwnd, GA_ROOT));
  return form ? form->Tooltip() : nullptr;
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Only windows registered as forms reach a peer; any other message for this class goes to the
  // default procedure.
  if (FormPeer* peer = FormOf(hwnd)) return peer->Proc(message, wparam, lparam);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

DWORD TextStyle(const WidgetDesc& desc) {
  const TextPart& part = desc.As<TextPart>();
  // SS_LEFT wraps words onto further lines; SS_LEFTNOWORDWRAP keeps each line whole and clips it.
  DWORD style = part.word_wrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
  // Without SS_NOPREFIX an ampersand in the text underlines the next letter instead of being
  // drawn.
  if (!part.show_accelerator) style |= SS_NOPREFIX;
  if (part.sunken) style |= SS_SUNKEN;
  return style;
}

class TextPeer : public Win32Peer {
 public:
  TextPeer(const WidgetDesc& desc, Widget* parent, WidgetSink& sink) : Win32Peer(sink, desc) {
    // The STATIC window shows the description's text, with the style built from its text part.
    Attach(CreateChild("STATIC", TextStyle(desc), 0, parent, desc));
    // FALSE: the control is painted anyway when it first shows, so no redraw is asked for here.
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Gdi().Font(desc.font)), FALSE);
  }

 protected:
  void ApplyKind(const WidgetDesc& old) override {
    // Only the static style bits can change here; everything else about a text was applied by the
    // common part.
    if (TextStyle(old) == TextStyle(desc_)) return;
    // The control's own style lives in the low 16 bits; the window bits above (visibility, tab
    // stop, disabled and child) are kept and the low word is replaced.
    const LONG_PTR kept = GetWindowLongPtrA(hwnd_, GWL_STYLE) & ~static_cast<LONG_PTR>(0xFFFF);
    SetWindowLongPtrA(hwnd_, GWL_STYLE, kept | static_cast<LONG_PTR>(TextStyle(desc_)));
    // SWP_FRAMECHANGED makes Windows pick up the new style, and the invalidation repaints with it.
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
};

class ButtonPeer : public Win32Peer {
 public:
  ButtonPeer(const WidgetDesc& desc, Widget* parent, WidgetSink& sink) : Win32Peer(sink, desc) {
    // BS_OWNERDRAW sends every paint to the parent as WM_DRAWITEM, which HandleChildMessage passes
    // to DrawItem; BS_NOTIFY adds the focus notifications Command listens for.
    Attach(CreateChild("BUTTON", BS_OWNERDRAW | BS_NOTIFY, 0, parent, desc));
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Gdi().Font(desc.font)), FALSE);
  }
  void Command(int code) override {
    // A click is only reported; what it does is left to the framework through the sink.
    if (code == BN_CLICKED) sink_.NativeClicked();
    if (code == BN_SETFOCUS) sink_.NativeFocusChanged(true);
    if (code == BN_KILLFOCUS) sink_.NativeFocusChanged(false);
  }
  // The frame (black while the button is the one Enter activates), then the glyph and the caption
  // centred together with 4 pixels between them, shifted by a pixel while pressed.
  void DrawItem(const DRAWITEMSTRUCT& item) override {
    HDC dc = item.hDC;
    // rect is shrunk as frames are drawn, while the caption and glyph are placed within the full
    // rcItem.
    RECT rect = item.rcItem;
    const bool pressed = item.itemState & ODS_SELECTED;
    const bool focused = item.itemState & ODS_FOCUS;
    const bool disabled = item.itemState & ODS_DISABLED;
    const GlyphButtonPart& part = desc_.As<GlyphButtonPart>();
    const Pixels& glyph = PixelsOf(part.glyph);
    // The glyph is blended over the button face colour, the same colour the fill below paints.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    if (part.default_frame || focused) {
      FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      InflateRect(&rect, -1, -1);
    }
    if (pressed) {
      FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
      DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
    HGDIOBJ old_font = SelectObject(dc, Gdi().Font(desc_.font));
    RECT text_rect{0, 0, 0, 0};
    const bool has_text = !desc_.text.empty();
    // DT_CALCRECT only measures: text_rect.right becomes the caption width and bottom its height,
    // nothing is drawn.
    if (has_text) DrawTextA(dc, desc_.text.c_str(), -1, &text_rect, DT_CALCRECT | DT_SINGLELINE);
    const int glyph_width = glyph.Empty() ? 0 : glyph.width;
    const int gap = glyph_width && has_text ? 4 : 0;
    // Example: a 75-pixel button with a 16-pixel glyph and a 30-pixel caption has total 16 + 4 +
    // 30 = 50, so drawing starts (75 - 50) / 2 = 12 pixels in, or 13 while pressed.
    const int total = glyph_width + gap + text_rect.right;
    const int offset = pressed ? 1 : 0;
    // Glyph and caption are centred as one block within the full item rectangle, not within the
    // shrunken frame.
    int x = item.rcItem.left + (item.rcItem.right - item.rcItem.left - total) / 2 + offset;
    const int height = item.rcItem.bottom - item.rcItem.top;
    if (glyph_width) {
      // Each part is centred vertically on its own height, so a tall glyph and a short caption
      // share a middle line.
      DrawPixels(dc, x, item.rcItem.top + (height - glyph.height) / 2 + offset, glyph, face,
                 disabled);
      x += glyph_width + gap;
    }
    if (has_text) {
      RECT place{x, item.rcItem.top + (height - text_rect.bottom) / 2 + offset, 0, 0};
      place.right = place.left + text_rect.right;
      place.bottom = place.top + text_rect.bottom;
      SetBkMode(dc, TRANSPARENT);
      // TRANSPARENT leaves the face fill behind the letters; a disabled button takes the system
      // grey text colour instead of the font colour.
      SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : ToColorRef(desc_.font.color));
      DrawTextA(dc, desc_.text.c_str(), -1, &place, DT_SINGLELINE | DT_LEFT | DT_TOP);
    }
    // The DC's own font is put back before returning, since the DC belongs to the control.
    SelectObject(dc, old_font);
    if (focused) {
      RECT focus = item.rcItem;
      // The focus rectangle is 4 pixels inside the item edges, inside the frames.
      InflateRect(&focus, -4, -4);
      DrawFocusRect(dc, &focus);
    }
  }

 protected:
  void ApplyKind(const WidgetDesc& old) override {
    // Glyph and default-frame changes only show on the next paint, so the button is invalidated;
    // text, font and colours are handled by the common part.
    if (old.As<GlyphButtonPart>() != desc_.As<GlyphButtonPart>()) {
      InvalidateRect(hwnd_, nullptr, FALSE);
    }
  }
};

class ImagePeer : public Win32Peer {
 public:
  ImagePeer(const WidgetDesc& desc, Widget* parent, WidgetSink& sink) : Win32Peer(sink, desc) {
    // A window of our own image class with no styles of its own; ImageProc sends its paints to
    // Paint below.
    Attach(CreateChild(kImageClass, 0, 0, parent, desc));
  }
  void Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd_, &paint);
    RECT rect;
    GetClientRect(hwnd_, &rect);
    // The whole client area is filled first, so any part the picture does not cover shows the
    // description's colour.
    FillRect(dc, &rect, Gdi().Brush(desc_.color));
    const ImagePart& part = desc_.As<ImagePart>();
    const Pixels& picture = PixelsOf(part.picture);
    // Where the picture goes in the client area is decided by faces::ImagePlace from the two sizes
    // and the centre flag.
    const Rect place =
        faces::ImagePlace({rect.right, rect.bottom}, {picture.width, picture.height}, part.center);
    // The blend uses the same background colour as the fill, so translucent pixels merge with the
    // area around the picture.
    DrawPixels(dc, place.left, place.top, picture, ToColorRef(desc_.color), false);
    EndPaint(hwnd_, &paint);
  }

 protected:
  void ApplyKind(const WidgetDesc& old) override {
    const ImagePart& part = desc_.As<ImagePart>();
    const ImagePart& shown = old.As<ImagePart>();
    // Only the picture and centring matter for the image's kind; other changes are handled by the
    // common part.
    if (part.picture != shown.picture || part.center != shown.center) {
      InvalidateRect(hwnd_, nullptr, FALSE);
    }
  }
};

LRESULT CALLBACK ImageProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCCREATE comes before CreateWindowExA returns; the peer passed by CreateChild is stored as
  // the user data here so later messages can find it.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* peer = static_cast<ImagePeer*>(PeerOf(hwnd));
  // hwnd_ is set only by Attach, after CreateWindowExA returns, so messages during creation fail
  // this check and go to the default procedure.
  if (peer && peer->Hwnd() == hwnd) {
    if (message == WM_PAINT) {
      peer->Paint();
      return 0;
    }
    // Paint fills the whole area itself, so erasing first would only make the image flicker.
    if (message == WM_ERASEBKGND) return 1;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Peers of our own window classes: the class's procedure hands every message to the peer.
class CustomPeer : public Win32Peer {
 public:
  using Win32Peer::Win32Peer;
  // Derived peers override this to handle their window's messages; anything they leave falls
  // through to the default procedure.
  virtual LRESULT Proc(UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcA(hwnd_, message, wparam, lparam);
  }
};

LRESULT CALLBACK CustomProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // As in ImageProc, the creating peer is stored in the user data before any further message is
  // handled.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // Set at WM_NCCREATE from the creating peer, which is a CustomPeer for these classes.
  auto* peer = static_cast<CustomPeer*>(PeerOf(hwnd));
  // Like the image procedure, messages before Attach set hwnd_ take the default path even though
  // the user data is already set.
  if (peer && peer->Hwnd() == hwnd) {
    return peer->Proc(message, wparam, lparam);
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

RECT ToRect(const Rect& rect) {
  // Example: left 10, top 20, width 30, height 40 gives the RECT 10, 20, 40, 60.
  return {rect.left, rect.top, rect.left + rect.width, rect.top + rect.height};
}

// A one-pixel bevel: raised (light above and left) or lowered.
void DrawBevel(HDC dc, const Rect& place, Bevel bevel) {
  if (bevel == Bevel::kNone) return;
  RECT rect = ToRect(place);
  // BF_RECT draws all four sides, each one pixel wide for these single-edge flags.
  DrawEdge(dc, &rect, bevel == Bevel::kRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
}

Size TextSize(HDC dc, const std::string& text) {
  RECT rect{0, 0, 0, 0};
  // An empty caption is measured as "0" so that the height is still one line of the font, while
  // the width reported is 0.
  DrawTextA(dc, text.empty() ? "0" : text.c_str(), -1, &rect, DT_CALCRECT | DT_SINGLELINE);
  return {text.empty() ? 0 : rect.right, rect.bottom};
}

// Panels, group boxes and radio groups: background, bevels or etched frame, caption (centred on a
// panel, in the frame's top edge otherwise), and the radios of a radio group.
class ContainerPeer : public CustomPeer {
 public:
  // WS_EX_CONTROLPARENT lets Tab and the arrow keys reach the radios and other children inside;
  // WS_CLIPCHILDREN keeps the container's paint off them.
  ContainerPeer(const WidgetDesc& desc, Widget* parent, WidgetSink& sink) : CustomPeer(sink, desc) {
    Attach(CreateChild(kContainerClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, parent, desc));
    // Only radio groups have radios; panels and group boxes draw just their face.
    if (desc.Kind() == WidgetKind::kRadioGroup) MakeRadios();
  }

  LRESULT Proc(UINT message, WPARAM wparam, LPARAM lparam) override {
    // The radios have no peers of their own, so their notifications are matched here by the
    // sending window in lparam.
    const auto radio = std::find(radios_.begin(), radios_.end(), reinterpret_cast<HWND>(lparam));
    // A zero lparam is excluded so messages that carry no window are not taken for a radio.
    const bool from_radio = lparam && radio != radios_.end();
    LRESULT result = 0;
    switch (message) {
      case WM_COMMAND:
        if (from_radio) {
          const int code = HIWORD(wparam);
          // The radio's position in radios_ is the item index given to the framework.
          const int index = static_cast<int>(radio - radios_.begin());
          // Radios are not auto radios, so nothing is checked here; the framework decides and
          // sends back a description whose index checks the radio.
          if (code == BN_CLICKED || code == BN_DOUBLECLICKED) {
            sink_.NativeItemSelected(index);
          } else if (code == BN_SETFOCUS || code == BN_KILLFOCUS) {
            sink_.NativeFocusChanged(code == BN_SETFOCUS);
            // An arrow key moved to another radio: choosing it, as the dialog manager does for
            // radios that check themselves (these leave the choice to the framework).
            const bool by_mouse = GetKeyState(VK_LBUTTON) < 0;
            // Focus landing on the radio that is already the selected item selects nothing again.
            if (code == BN_SETFOCUS && !by_mouse && index != desc_.As<ListPart>().index) {
              sink_.NativeItemSelected(index);
            }
          }
          return 0;
        }
        break;
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORBTN:
        if (from_radio)
          return reinterpret_cast<LRESULT>(ControlColor(reinterpret_cast<HDC>(wparam)));
        break;
      case WM_ERASEBKGND: {
        RECT rect;
        GetClientRect(hwnd_, &rect);
        FillRect(reinterpret_cast<HDC>(wparam), &rect, Gdi().Brush(desc_.color));
        // Returns 1 after filling, so the default erase is not done on top.
        return 1;
      }
      case WM_PAINT:
        Paint();
        return 0;
      default:
        break;
    }
    // Children that are peers of their own (controls placed in a panel or group box) have their
    // notifications forwarded like a form's.
    if (HandleChildMessage(message, wparam, lparam, result)) return result;
    return DefWindowProcA(hwnd_, message, wparam, lparam);
  }

  // For the tests: the radios, first to last.
  const std::vector<HWND>& Radios() const { return radios_; }

 protected:
  void ApplyKind(const WidgetDesc& old) override {
    if (desc_.Kind() == WidgetKind::kRadioGroup) {
      // A changed item list rebuilds every radio; otherwise the existing radios are only updated,
      // with the old description so an unchanged font is not sent again.
      if (old.As<ListPart>().items != desc_.As<ListPart>().items) {
        for (HWND radio : radios_) DestroyWindow(radio);
        radios_.clear();
        MakeRadios();
      } else {
        UpdateRadios(&old);
      }
    }
    // The face is repainted after any apply, since caption, colours, bevels and size are all drawn
    // by Paint.
    InvalidateRect(hwnd_, nullptr, TRUE);
  }

 private:
  void Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd_, &paint);
    RECT rect;
    GetClientRect(hwnd_, &rect);
    HGDIOBJ old_font = SelectObject(dc, Gdi().Font(desc_.font));
    SetBkMode(dc, TRANSPARENT);
    // A disabled container draws its caption in the system grey text colour.
    SetTextColor(dc, desc_.enabled ? ToColorRef(desc_.font.color) : GetSysColor(COLOR_GRAYTEXT));
    const std::string& caption = desc_.text;
    const Size size{rect.right, rect.bottom};
    if (desc_.Kind() == WidgetKind::kPanel) {
      const PanelPart& bevels = desc_.As<PanelPart>();
      // faces::PanelFaceOf places the outer bevel, the inner bevel and the caption area for the
      // client size.
      const faces::PanelFace face = faces::PanelFaceOf(size, bevels.outer, bevels.inner);
      DrawBevel(dc, face.outer, face.outer_bevel);
      DrawBevel(dc, face.inner, face.inner_bevel);
      if (!caption.empty()) {
        RECT place = ToRect(face.caption);
        DrawTextA(dc, caption.c_str(), -1, &place, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      }
    } else {
      // For a group box or radio group the caption is measured first because the frame's top edge
      // and the caption gap depend on it.
      const Size text = TextSize(dc, caption);
      std::optional<int> text_width;
      // An empty caption passes no width, so GroupBoxFaceOf can leave the caption out.
      if (!caption.empty()) text_width = text.width;
      const faces::GroupBoxFace face = faces::GroupBoxFaceOf(size, text_width, text.height);
      RECT frame = ToRect(face.frame);
      DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
      if (face.caption) {
        RECT place = ToRect(*face.caption);
        // The caption area is filled with the background first so the etched frame line does not
        // run through the text.
        FillRect(dc, &place, Gdi().Brush(desc_.color));
        DrawTextA(dc, caption.c_str(), -1, &place, DT_CENTER | DT_SINGLELINE);
      }
    }
    SelectObject(dc, old_font);
    EndPaint(hwnd_, &paint);
  }

  void MakeRadios() {
    const std::vector<std::string>& items = desc_.As<ListPart>().items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      // BS_RADIOBUTTON rather than an automatic radio, so the check mark changes only through
      // BM_SETCHECK from UpdateRadios.
      DWORD style = WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON | BS_NOTIFY;
      // WS_GROUP on the first radio starts the group the dialog manager's arrow keys move through.
      if (i == 0) style |= WS_GROUP;
      HWND radio =
          CreateWindowExA(0, "BUTTON", items[i].c_str(), style, 0, 0, 0, 0, hwnd_,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(i + 1)), Module(), nullptr);
      radios_.push_back(radio);
    }
    // nullptr means there is no old description, so every radio gets its font and every setting.
    UpdateRadios(nullptr);
  }

  void UpdateRadios(const WidgetDesc* old) {
    const ListPart& list = desc_.As<ListPart>();
    for (std::size_t i = 0; i < radios_.size(); ++i) {
      HWND radio = radios_[i];
      // A radio with no matching entry in item_bounds keeps the size it already has.
      if (i < list.item_bounds.size()) {
        const Rect& b = list.item_bounds[i];
        SetWindowPos(radio, nullptr, b.left, b.top, b.width, b.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      if (!old || old->font != desc_.font) {
        SendMessageA(radio, WM_SETFONT, reinterpret_cast<WPARAM>(Gdi().Font(desc_.font)), TRUE);
      }
      // Example: with index 2 only the third radio is checked; with index -1 none is.
      const bool checked = static_cast<int>(i) == list.index;
      SendMessageA(radio, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
      // The selected radio (or the first) is where Tab enters the group.
      const bool stop = list.index >= 0 ? checked : i == 0;
      LONG_PTR style = GetWindowLongPtrA(radio, GWL_STYLE);
      style = stop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
      SetWindowLongPtrA(radio, GWL_STYLE, style);
      // Radios follow the container's enabled state, since they have no descriptions of their own.
      EnableWindow(radio, desc_.enabled);
      InvalidateRect(radio, nullptr, TRUE);
    }
  }

  // The radios in item order; they are children of this container, which destroys them when the
  // item list changes.
  std::vector<HWND> radios_;
};

class CheckBoxPeer : public Win32Peer {
 public:
  CheckBoxPeer(const WidgetDesc& desc, Widget* parent, WidgetSink& sink) : Win32Peer(sink, desc) {
    // BS_CHECKBOX, not an automatic check box: a click does not toggle the mark, which follows
    // only the description's checked value.
    Attach(CreateChild("BUTTON", BS_CHECKBOX | BS_NOTIFY, 0, parent, desc));
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Gdi().Font(desc.font)), FALSE);
    // The initial mark is set here, since no Apply runs for the first description.
    ApplyKind(desc);
  }
  void Command(int code) override {
    // With BS_NOTIFY the second click of a double-click comes as BN_DOUBLECLICKED.
    if (code == BN_CLICKED || code == BN_DOUBLECLICKED) sink_.NativeClicked();
    if (code == BN_SETFOCUS) sink_.NativeFocusChanged(true);
    if (code == BN_KILLFOCUS) sink_.NativeFocusChanged(false);
  }

 protected:
  void ApplyKind(const WidgetDesc&) override {
    // The mark is set from desc_ on every apply, whatever changed, so it always matches the
    // description.
    SendMessageA(hwnd_, BM_SETCHECK, desc_.As<CheckBoxPart>().checked ? BST_CHECKED : BST_UNCHECKED,
                 0);
  }
};

// Drawn on the parent's colour: the caption centred, a raised edge while the pointer is over the
// button, a sunken one while it is pressed; a flat one has no edge otherwise. Never takes the
// focus. The framework follows the pointer and says which; the peer captures the pointer while the
// button is held and asks to hear when the pointer leaves.
class SpeedButtonPeer : public CustomPeer {
 public:
  SpeedButtonPeer(const WidgetDesc& desc, Widget* parent, WidgetSink& sink)
      : CustomPeer(sink, desc) {
    // Window of our own speed-button class, with no extra styles; its messages reach Proc through
    // CustomProc.
    Attach(CreateChild(kSpeedButtonClass, 0, 0, parent, desc));
  }
  LRESULT Proc(UINT message, WPARAM wparam, LPARAM lparam) override {
    switch (message) {
      case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so erasing first would only flicker.
        return 1;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_SETCURSOR:
        // The hand cursor is shown only over the client area and only when the description asks
        // for it; otherwise the class arrow is used.
        if (LOWORD(lparam) == HTCLIENT && desc_.cursor == Cursor::kHandPoint) {
          ::SetCursor(LoadCursor(nullptr, IDC_HAND));
          return TRUE;
        }
        break;
      case WM_MOUSEMOVE: {
        // TrackMouseEvent asks for one WM_MOUSELEAVE; tracking_ keeps it from being asked again on
        // every move until that message comes.
        if (!tracking_) {
          TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
          tracking_ = TrackMouseEvent(&track);
        }
        // The position is still reported while the pointer is captured and outside, so Inside
        // tells the framework which side it is on.
        sink_.NativePointerMoved(Inside(lparam));
        return 0;
      }
      case WM_MOUSELEAVE:
        tracking_ = false;
        sink_.NativePointerLeft();
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        sink_.NativePointerPressed();
        // Capturing the pointer makes the release reach this button even when the pointer has left
        // it.
        SetCapture(hwnd_);
        return 0;
      case WM_LBUTTONUP: {
        // The capture goes before the click's handler runs; giving it up is no cancellation.
        const bool inside = Inside(lparam);
        // releasing_ marks the WM_CAPTURECHANGED that ReleaseCapture sends at once as our own, so
        // it is not reported as a cancellation.
        releasing_ = true;
        if (GetCapture() == hwnd_) ReleaseCapture();
        releasing_ = false;
        // The release is reported after the capture is gone, so a click handler that opens a
        // window or captures the pointer is not cut off.
        sink_.NativePointerReleased(inside);
        return 0;
      }
      case WM_CAPTURECHANGED:
        // Any other loss of the capture while the button was held (another window taking it)
        // cancels the press.
        if (!releasing_) sink_.NativePointerCancelled();
        return 0;
      default:
        break;
    }
    return DefWindowProcA(hwnd_, message, wparam, lparam);
  }

 private:
  bool Inside(LPARAM lparam) const {
    RECT rect;
    GetClientRect(hwnd_, &rect);
    // Signed 16-bit coordinates: while captured, the pointer can be left of or above the button
    // and give negative positions.
    const POINT point{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    return PtInRect(&rect, point);
  }
  // Hot, down, flat and transparent are all drawn by Paint, so any kind change just repaints.
  void ApplyKind(const WidgetDesc&) override { InvalidateRect(hwnd_, nullptr, TRUE); }
  void Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd_, &paint);
    RECT rect;
    GetClientRect(hwnd_, &rect);
    const SpeedButtonPart& part = desc_.As<SpeedButtonPart>();
    // faces::SpeedButtonFaceOf chooses the fill, bevel and caption place from the size and the
    // flat, transparent, hot and down flags.
    const faces::SpeedButtonFace face = faces::SpeedButtonFaceOf(
        {rect.right, rect.bottom}, part.flat, part.transparent, part.hot, part.down);
    // A child window cannot let its parent show through: it takes the parent's colour instead.
    FillRect(dc, &rect, Gdi().Brush(face.fill.value_or(desc_.color)));
    // The bevel covers the whole client area; a bevel of kNone draws nothing.
    DrawBevel(dc, {0, 0, rect.right, rect.bottom}, face.bevel);
    HGDIOBJ old_font = SelectObject(dc, Gdi().Font(desc_.font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, desc_.enabled ? ToColorRef(desc_.font.color) : GetSysColor(COLOR_GRAYTEXT));
    RECT caption = ToRect(face.caption);
    // The caption is drawn in one line, centred both ways in the area the face gives.
    DrawTextA(dc, desc_.text.c_str(), -1, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old_font);
    EndPaint(hwnd_, &paint);
  }
  bool tracking_ = false;
  bool releasing_ = false;
};

// A drop-down list. Windows takes the height of a combo box as that of the open list, so the
// closed box is given its height through the height of its selection field.
class ComboPeer : public Win32Peer {
 public:
  ComboPeer(const WidgetDesc& desc, Widget* parent, WidgetSink& sink) : Win32Peer(sink, desc) {
    // CBS_DROPDOWNLIST shows only the list to choose from, with no edit field to type in.
    Attach(CreateChild("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, 0, parent, desc));
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Gdi().Font(desc.font)), FALSE);
    // Fill adds the items, sets the field height and selects the description's index.
    Fill();
  }
  void Command(int code) override {
    // The dropped state separates moving through an open list from changing the choice in a closed
    // box with the keyboard.
    const bool dropped = SendMessageA(hwnd_, CB_GETDROPPEDSTATE, 0, 0) != 0;
    // While the list is open, moving through it is no choice yet.
    if (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !dropped)) {
      // CB_GETCURSEL gives -1 when nothing is chosen, and that value is reported as it is.
      sink_.NativeItemSelected(static_cast<int>(SendMessageA(hwnd_, CB_GETCURSEL, 0, 0)));
    }
    if (code == CBN_SETFOCUS) sink_.NativeFocusChanged(true);
    if (code == CBN_KILLFOCUS) sink_.NativeFocusChanged(false);
  }

 private:
  // The box with its open list beneath.
  Rect NativeBounds(const WidgetDesc& desc) const override {
    Rect bounds = desc.bounds;
    // The native window is the box plus 8 * 16 = 128 pixels for the open list, so a 21-pixel-high
    // box is made 149 pixels high.
    bounds.height += 8 * 16;
    return bounds;
  }
  void ApplyKind(const WidgetDesc& old) override {
    const ListPart& list = desc_.As<ListPart>();
    const ListPart& shown = old.As<ListPart>();
    // A height change refills too, because Fill is where the selection field's height is set from
    // the bounds.
    if (shown.items != list.items || old.bounds.height != desc_.bounds.height) {
      Fill();
    } else if (shown.index != list.index || SendMessageA(hwnd_, CB_GETCURSEL, 0, 0) != list.index) {
      SendMessageA(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(list.index), 0);
    }
  }
  void Fill() {
    const ListPart& list = desc_.As<ListPart>();
    // The content is rebuilt from scratch, so duplicate items are kept and shown as often as they
    // occur.
    SendMessageA(hwnd_, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : list.items) {
      SendMessageA(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    // Example: a box 21 pixels high gets a field of 15; at most 7 pixels high it gets the minimum
    // of 1.
    const int field = std::max(1, desc_.bounds.height - 6);
    // A wparam of -1 sets the height of the selection field rather than of the list's items.
    SendMessageA(hwnd_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    // An index of -1 leaves nothing chosen.
    SendMessageA(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(list.index), 0);
  }
};

// An owner-drawn list of fixed-height entries, each moved right by its indent.
class ListPeer : public Win32Peer {
 public:
  ListPeer(const WidgetDesc& desc, Widget* parent, WidgetSink& sink) : Win32Peer(sink, desc) {
    // LBS_OWNERDRAWFIXED makes every row a WM_DRAWITEM of one height; LBS_HASSTRINGS still keeps
    // the texts in the list box, and LBS_NOINTEGRALHEIGHT keeps it at the given height without
    // shrinking it to whole rows.
    Attach(CreateChild(
        "LISTBOX",
        LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL,
        WS_EX_CLIENTEDGE, parent, desc));
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Gdi().Font(desc.font)), FALSE);
    Fill();
  }
  void Command(int code) override {
    // LB_GETCURSEL gives -1 when nothing is selected, which is why the item messages are sent only
    // for indices of 0 or more.
    const int index = static_cast<int>(SendMessageA(hwnd_, LB_GETCURSEL, 0, 0));
    if (code == LBN_SELCHANGE && index >= 0) sink_.NativeItemSelected(index);
    if (code == LBN_DBLCLK && index >= 0) sink_.NativeItemActivated(index);
    if (code == LBN_SETFOCUS) sink_.NativeFocusChanged(true);
    if (code == LBN_KILLFOCUS) sink_.NativeFocusChanged(false);
  }
  void DrawItem(const DRAWITEMSTRUCT& item) override {
    // An item id of -1 comes for an empty list that only needs its focus drawn; nothing is drawn
    // then.
    if (item.itemID == static_cast<UINT>(-1)) return;
    HDC dc = item.hDC;
    RECT rect = item.rcItem;
    const bool selected = item.itemState & ODS_SELECTED;
    FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const ListPart& list = desc_.As<ListPart>();
    const std::size_t index = item.itemID;
    // A row beyond the description's items gets its background and focus but no text.
    if (index < list.items.size()) {
      HGDIOBJ old_font = SelectObject(dc, Gdi().Font(desc_.font));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      RECT text = rect;
      // Text starts 2 pixels in plus the row's indent when there is one; example: an indent of 12
      // puts the text 14 pixels from the left edge.
      text.left += 2 + (index < list.indent.size() ? list.indent[index] : 0);
      DrawTextA(dc, list.items[index].c_str(), -1, &text,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      SelectObject(dc, old_font);
    }
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &rect);
  }

 protected:
  void ApplyKind(const WidgetDesc& old) override {
    const ListPart& list = desc_.As<ListPart>();
    const ListPart& shown = old.As<ListPart>();
    // A new item height also refills, since Fill is where the height is set.
    if (shown.items != list.items || shown.item_height != list.item_height) {
      Fill();
    } else {
      // The selection is sent only when the box shows something else, so an unchanged index sends
      // nothing.
      if (SendMessageA(hwnd_, LB_GETCURSEL, 0, 0) != list.index) {
        SendMessageA(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(list.index), 0);
      }
      // The indent is only read by DrawItem, so a change needs a repaint, not a refill.
      if (shown.indent != list.indent) InvalidateRect(hwnd_, nullptr, TRUE);
    }
  }

 private:
  void Fill() {
    const ListPart& list = desc_.As<ListPart>();
    // Redraw is off while the list is rebuilt, so it is not painted after every item, and is
    // turned back on with a full repaint at the end.
    SendMessageA(hwnd_, WM_SETREDRAW, FALSE, 0);
    SendMessageA(hwnd_, LB_RESETCONTENT, 0, 0);
    // A height of 0 or less falls back to 13 pixels.
    SendMessageA(hwnd_, LB_SETITEMHEIGHT, 0, list.item_height > 0 ? list.item_height : 13);
    // Room for every entry at once: a long folder fills without the list growing step by step.
    std::size_t bytes = 0;
    // Each text counts its length plus one for its terminating zero; example: "ab" and "cde" need
    // 3 + 4 = 7 bytes.
    for (const std::string& item : list.items) bytes += item.size() + 1;
    SendMessageA(hwnd_, LB_INITSTORAGE, list.items.size(), static_cast<LPARAM>(bytes));
    for (const std::string& item : list.items) {
      SendMessageA(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    // An index of -1 leaves no row selected.
    SendMessageA(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(list.index), 0);
    SendMessageA(hwnd_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
};

HICON MainIcon(int size) {
  // Loads the icon resource named MAINICON at the requested square size; a missing resource gives
  // a null handle.
  return static_cast<HICON>(LoadImageA(Module(), "MAINICON", IMAGE_ICON, size, size, 0));
}

void RegisterClasses() {
  // Classes are registered once per process, the first time a backend is made.
  static bool registered = false;
  if (registered) return;
  registered = true;
  // Loads the common controls, which includes the tool-tip class that forms use for hints.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXA form{};
  form.cbSize = sizeof form;
  form.style = CS_DBLCLKS;
  form.lpfnWndProc = FormProc;
  form.hInstance = Module();
  form.hIcon = MainIcon(32);
  form.hIconSm = MainIcon(16);
  form.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // The system colour index plus one is the form Windows accepts in place of a brush for the class
  // background.
  form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  form.lpszClassName = kFormClass;
  RegisterClassExA(&form);
  WNDCLASSEXA image{};
  image.cbSize = sizeof image;
  // The image class has no CS_DBLCLKS; its procedure handles only painting.
  image.lpfnWndProc = ImageProc;
  image.hInstance = Module();
  image.hCursor = LoadCursor(nullptr, IDC_ARROW);
  image.lpszClassName = kImageClass;
  RegisterClassExA(&image);
  WNDCLASSEXA custom{};
  custom.cbSize = sizeof custom;
  custom.style = CS_DBLCLKS;
  // The container and speed-button classes share this procedure; which peer handles a message
  // depends on the user data of each window.
  custom.lpfnWndProc = CustomProc;
  custom.hInstance = Module();
  custom.hCursor = LoadCursor(nullptr, IDC_ARROW);
  custom.lpszClassName = kContainerClass;
  RegisterClassExA(&custom);
  // The same structure is reused for the second class; CS_HREDRAW and CS_VREDRAW repaint a speed
  // button fully whenever it is resized, so its centred caption moves with it.
  custom.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  custom.lpszClassName = kSpeedButtonClass;
  RegisterClassExA(&custom);
}

class Win32Backend : public Backend {
 public:
  // Making the backend registers the window classes, before any peer can create a window of them.
  Win32Backend() { RegisterClasses(); }

  std::unique_ptr<Widget> CreateWidget(const WidgetDesc& desc, Widget* parent,
                                       WidgetSink& sink) override {
    switch (desc.Kind()) {
      case WidgetKind::kForm:
        // A form has no parent; every other kind is created as a child of the parent's window.
        return std::make_unique<FormPeer>(desc, sink);
      case WidgetKind::kLabel:
      case WidgetKind::kStaticText:
        return std::make_unique<TextPeer>(desc, parent, sink);
      case WidgetKind::kGlyphButton:
        return std::make_unique<ButtonPeer>(desc, parent, sink);
      case WidgetKind::kImage:
        return std::make_unique<ImagePeer>(desc, parent, sink);
      case WidgetKind::kPanel:
      case WidgetKind::kGroupBox:
      case WidgetKind::kRadioGroup:
        return std::make_unique<ContainerPeer>(desc, parent, sink);
      case WidgetKind::kCheckBox:
        return std::make_unique<CheckBoxPeer>(desc, parent, sink);
      case WidgetKind::kSpeedButton:
        return std::make_unique<SpeedButtonPeer>(desc, parent, sink);
      case WidgetKind::kComboBox:
        return std::make_unique<ComboPeer>(desc, parent, sink);
      case WidgetKind::kListBox:
        return std::make_unique<ListPeer>(desc, parent, sink);
      default:
        break;
    }
    // Kinds that have no peer here are an error to the caller, not an empty widget.
    throw std::logic_error("no native peer for this kind of control");
  }

  void SetTabOrder(const std::vector<Widget*>& siblings) override {
    // The dialog manager's tab order is the windows' z-order.
    for (size_t i = 1; i < siblings.size(); ++i) {
      SetWindowPos(static_cast<HWND>(siblings[i]->Handle()),
                   static_cast<HWND>(siblings[i - 1]->Handle()), 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }

  Size TextExtent(const Font& font, const std::string& text) override {
    // Measured on the screen DC with the font from the cache, so the size matches what the
    // controls draw with that font.
    const platform::win32::ScreenDc dc(GetDC(nullptr));
    HGDIOBJ old = SelectObject(dc.Get(), Gdi().Font(font));
    RECT rect{0, 0, 0, 0};
    DrawTextA(dc.Get(), text.c_str(), -1, &rect, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc.Get(), old);
    // Single-line extent: the width of the text and the height of one line of the font.
    return {rect.right - rect.left, rect.bottom - rect.top};
  }

  Size FrameSize(FormBorder border) override {
    // The outer size of an empty client is just the frame and caption of that border.
    const SIZE outer = OuterSize({}, border);
    return {outer.cx, outer.cy};
  }

  Size ScreenSize() override {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }

  Rect WorkArea(const Rect& outer) override {
    const RECT rect{outer.left, outer.top, outer.left + outer.width, outer.top + outer.height};
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // MONITOR_DEFAULTTONEAREST always yields a monitor for the rectangle; only a failed query
    // falls back to the base class.
    if (!GetMonitorInfoA(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info)) {
      return Backend::WorkArea(outer);
    }
    const RECT& work = info.rcWork;
    // The work area excludes the taskbar and other docked bars, converted to left, top, width and
    // height.
    return {work.left, work.top, work.right - work.left, work.bottom - work.top};
  }

  // The message loop waits while the program is busy, so no WM_SETCURSOR takes the cursor back
  // before the work is done; afterwards a move to where the pointer is asks the window under it.
  void SetBusy(bool busy) override {
    if (busy) {
      ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
      return;
    }
    ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
    POINT at;
    // Moving the pointer to where it already is makes Windows send WM_SETCURSOR to the window
    // under it, which puts back that window's own cursor.
    if (GetCursorPos(&at)) SetCursorPos(at.x, at.y);
  }

  // The system's density (the LogPixels setting); the windows are laid out in screen pixels.
  int PixelsPerInch() override {
    const platform::win32::ScreenDc dc(GetDC(nullptr));
    const int density = GetDeviceCaps(dc.Get(), LOGPIXELSY);
    // A zero or negative answer falls back to 96.
    return density > 0 ? density : 96;
  }

  // The icon drawn on black and on white: where the two differ, the icon lets the background
  // through, which gives its alpha.
  Pixels ApplicationIcon() override {
    Pixels pixels;
    const platform::win32::IconOwner icon(MainIcon(32));
    // Without the icon the result is empty Pixels.
    if (!icon.Valid()) return pixels;
    platform::PixelCanvas on_black(32, 32);
    platform::PixelCanvas on_white(32, 32);
    // If either canvas could not be made, the empty pixels are returned.
    if (on_black.Valid() && on_white.Valid()) {
      on_black.Fill(RGB(0, 0, 0));
      on_white.Fill(RGB(255, 255, 255));
      DrawIconEx(on_black.Dc(), 0, 0, icon.Get(), 32, 32, 0, nullptr, DI_NORMAL);
      DrawIconEx(on_white.Dc(), 0, 0, icon.Get(), 32, 32, 0, nullptr, DI_NORMAL);
      pixels.width = pixels.height = 32;
      pixels.argb.resize(32 * 32);
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
          const uint32_t black = on_black.At(x, y);
          const uint32_t white = on_white.At(x, y);
          // Alpha is taken from the green channel: where the icon covers the background, black and
          // white give the same value and alpha is 255; where it is fully clear, white 255 and
          // black 0 differ by 255 and alpha is 0; a green of 127 on white and 0 on black gives
          // 128.
          const uint32_t alpha =
              255 - std::min<uint32_t>(255, ((white >> 8) & 0xFF) -
                                                std::min((white >> 8) & 0xFF, (black >> 8) & 0xFF));
          uint32_t rgb = 0;
          // Fully clear pixels keep a colour of 0, which also avoids dividing by zero below.
          if (alpha) {
            auto channel = [&](int shift) {
              // The colour on black is the colour already multiplied by alpha, so it is divided
              // back: a channel of 64 at alpha 128 gives 64 * 255 / 128 = 127, capped at 255.
              return std::min<uint32_t>(255, ((black >> shift) & 0xFF) * 255 / alpha) << shift;
            };
            rgb = channel(16) | channel(8) | channel(0);
          }
          pixels.argb[y * 32 + x] = (alpha << 24) | rgb;
        }
      }
    }
    return pixels;
  }

  MessageResult MessageBox(Widget* owner, const std::string& text, const std::string& caption,
                           MessageButtons buttons, MessageIcon icon) override {
    UINT flags = buttons == MessageButtons::kOkCancel ? MB_OKCANCEL : MB_OK;
    if (icon == MessageIcon::kError) flags |= MB_ICONERROR;
    HWND parent = owner ? static_cast<HWND>(owner->Handle()) : nullptr;
    // Without an owner the box is task modal, so the thread's other windows are disabled while it
    // is open.
    if (!parent) flags |= MB_TASKMODAL;
    // The button MessageBoxA returns is converted straight into the framework's result.
    return static_cast<MessageResult>(MessageBoxA(parent, text.c_str(), caption.c_str(), flags));
  }

  int TrackPopupMenu(Widget& owner, Point at, const std::vector<MenuEntry>& entries) override {
    HMENU menu = CreatePopupMenu();
    if (!menu) return -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const MenuEntry& entry = entries[i];
      MENUITEMINFOA item{};
      item.cbSize = sizeof item;
      item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
      // A separator ignores the text; a radio mark makes a checked entry show a dot instead of a
      // tick.
      item.fType = entry.separator                  ? MFT_SEPARATOR
                   : entry.mark == MenuMark::kRadio ? MFT_STRING | MFT_RADIOCHECK
                                                    : MFT_STRING;
      item.fState = (entry.checked ? MFS_CHECKED : 0u) | (entry.enabled ? 0u : MFS_DISABLED);
      // Example: the third entry gets id 3, so choosing it returns 2 below; dismissing the menu
      // gives 0 and so returns -1.
      item.wID = static_cast<UINT>(i + 1);  // 0 is what TrackPopupMenu returns for nothing
      item.dwTypeData = const_cast<char*>(entry.text.c_str());
      InsertMenuItemA(menu, static_cast<UINT>(i), TRUE, &item);
    }
    HWND hwnd = static_cast<HWND>(owner.Handle());
    POINT point{at.x, at.y};
    // The position comes in the owner's client coordinates and TrackPopupMenu takes screen
    // coordinates.
    ClientToScreen(hwnd, &point);
    // The menu closes when its owner stops being the foreground window; the message after it lets
    // the owner notice that the menu's loop ended.
    HWND root = GetAncestor(hwnd, GA_ROOT);
    SetForegroundWindow(root);
    // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND, and TPM_NONOTIFY keeps
    // menu notifications away from the window; the call returns only once the menu is closed.
    const int chosen = ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                        point.x, point.y, 0, root, nullptr);
    PostMessageA(root, WM_NULL, 0, 0);
    // The menu is built for each call and destroyed once the choice is known.
    DestroyMenu(menu);
    return chosen - 1;
  }

  std::string ScreenName(Widget& form) override {
    HMONITOR monitor =
        MonitorFromWindow(static_cast<HWND>(form.Handle()), MONITOR_DEFAULTTONEAREST);
    MONITORINFOEXA info{};
    info.cbSize = sizeof info;
    // An empty name comes back when no monitor information is available.
    if (!monitor || !GetMonitorInfoA(monitor, &info)) return {};
    return info.szDevice;
  }

  ShowState StartupShowState() override {
    STARTUPINFOA info{};
    info.cb = sizeof info;
    GetStartupInfoA(&info);
    // The startup show command counts only when the launching program set STARTF_USESHOWWINDOW;
    // any command other than these two gives the normal state.
    if (info.dwFlags & STARTF_USESHOWWINDOW) {
      if (info.wShowWindow == SW_SHOWMINNOACTIVE) return ShowState::kMinimized;
      if (info.wShowWindow == SW_SHOWMAXIMIZED) return ShowState::kMaximized;
    }
    return ShowState::kNormal;
  }

  void RunLoop(const std::function<bool()>& done) override {
    MSG message;
    // done is checked before every wait, so a loop nested for a modal form ends as soon as its
    // condition holds and the next message arrives.
    while (!done()) {
      const BOOL got = GetMessageA(&message, nullptr, 0, 0);
      if (got == 0) {
        // WM_QUIT is posted again with the same exit code, so an enclosing loop also sees it and
        // ends.
        PostQuitMessage(static_cast<int>(message.wParam));  // for the loops further out
        return;
      }
      // GetMessageA failed; the loop gives up.
      if (got == -1) return;
      // Messages taken by PreTranslate are neither translated nor dispatched, since
      // IsDialogMessageA already sends them on itself.
      if (PreTranslate(message)) continue;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }

  // A null message to this thread makes a waiting GetMessageA return, so RunLoop checks done
  // again.
  void Wake() override { PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0); }

 private:
  // Enter and Escape go to the framework before the focused control sees them (unless the control
  // wants every key); Tab and the arrows move the focus as in a dialog.
  static bool PreTranslate(MSG& message) {
    // Thread messages, such as the one from Wake, have no window and are dispatched normally.
    if (!message.hwnd) return false;
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    FormPeer* form = FormOf(root);
    // Messages for windows outside our forms, such as a message box, are left to the normal path.
    if (!form) return false;
    if (message.message == WM_KEYDOWN &&
        (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE)) {
      // WM_GETDLGCODE asks the focused control whether it wants to handle the key itself.
      const LRESULT wants = SendMessageA(message.hwnd, WM_GETDLGCODE, message.wParam,
                                         reinterpret_cast<LPARAM>(&message));
      if (!(wants & DLGC_WANTALLKEYS)) {
        // With Shift or Control held the key is swallowed without a dialog key reaching the
        // framework.
        const bool shift = GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0;
        if (!shift) {
          form->Sink().NativeDialogKey(message.wParam == VK_RETURN ? DialogKey::kEnter
                                                                   : DialogKey::kEscape);
        }
        // The key is taken either way, so the control never sees a plain Enter or Escape it did
        // not ask for.
        return true;
      }
    }
    // The dialog manager handles Tab, the arrow keys and accelerators across the form's controls;
    // it dispatches any message it takes itself.
    return IsDialogMessageA(root, &message) != 0;
  }
};

}  // namespace

Backend& SystemBackend() {
  // A single backend for the program, made on the first call; its constructor registers the window
  // classes.
  static Win32Backend backend;
  return backend;
}

}  // namespace dorvane::ui::backend
