// The window framework's peers as Qt 6 widgets with absolute geometry.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <stdexcept>
#include <unordered_map>

#include "platform/gui_backend.h"
#include "platform/gui_null.h"

namespace dorvane::platform::gui {

// The program's icon file, embedded by the build (gui_icon_data.cpp).
extern const unsigned char kApplicationIconData[];
extern const unsigned long kApplicationIconSize;

namespace {

// Creates the QApplication on first use from a fixed argv; argc and argv are static because
// QApplication keeps referring to them. Closing the last window does not end the loop; RunLoop's
// done callback decides that.
QApplication& App() {
  static int argc = 1;
  static char name[] = "dorvane";
  static char* argv[] = {name, nullptr};
  // Never destroyed: windows may still be freed while the process ends.
  static QApplication* app = [] {
    auto* created = new QApplication(argc, argv);
    created->setQuitOnLastWindowClosed(false);
    return created;
  }();
  return *app;
}

QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A system color picks a palette role by its low byte (5 gives Base, 8 WindowText, 16 Dark,
// anything else Window). Otherwise red is the low byte, then green, then blue: 0x00FF8000 gives
// red 0x00, green 0x80, blue 0xFF.
QColor ToQColor(Color color) {
  if (IsSystemColor(color)) {
    const QPalette palette = QApplication::palette();
    switch (color & 0xFF) {
      case 5:
        return palette.color(QPalette::Base);
      case 8:
        return palette.color(QPalette::WindowText);
      case 16:
        return palette.color(QPalette::Dark);
      default:
        return palette.color(QPalette::Window);
    }
  }
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The nearest sans-serif font of the same pixel height.
QFont ToQFont(const FontSpec& spec) {
  QFont font(ToQString(spec.name));
  font.setStyleHint(QFont::SansSerif);
  // A negative height is the pixel size itself; a positive one is scaled to four fifths, at least
  // 1: -12 gives 12, 15 gives 12, and 1 gives 0, raised to 1.
  font.setPixelSize(spec.height < 0 ? -spec.height : std::max(1, spec.height * 4 / 5));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  return font;
}

// Each pixel's 32-bit value is copied unchanged into the ARGB32 scan lines; empty pixels give a
// null image.
QImage ToQImage(const Pixels& pixels) {
  if (pixels.Empty()) return {};
  QImage image(pixels.width, pixels.height, QImage::Format_ARGB32);
  for (int y = 0; y < pixels.height; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < pixels.width; ++x) line[x] = pixels.At(x, y);
  }
  return image;
}

class QtPeer;
class FormPeer;

// The peer behind each native widget, for events that Qt reports on the widget.
std::unordered_map<const QWidget*, QtPeer*>& Peers() {
  static std::unordered_map<const QWidget*, QtPeer*> peers;
  return peers;
}

class QtPeer : public Widget {
 public:
  QtPeer(QWidget* widget, WidgetSink& sink) : widget_(widget), sink_(sink) {
    Peers()[widget] = this;
  }
  // The entry goes before the widget is deleted, so the event filter never finds a peer that is
  // being destroyed; deleting the QWidget also deletes its Qt children.
  ~QtPeer() override {
    Peers().erase(widget_);
    delete widget_;
  }
  void Apply(const WidgetSpec& spec) override {
    // The previous spec is handed to ApplyKind so that subclasses redo only the costly parts whose
    // values changed.
    const WidgetSpec old = spec_;
    spec_ = spec;
    // A form's position, size and visibility are handled by FormPeer's ApplyKind and by Show and
    // Hide instead.
    if (spec.kind != WidgetKind::kForm) {
      widget_->setGeometry(spec.bounds.left, spec.bounds.top, spec.bounds.width,
                           spec.bounds.height);
      widget_->setVisible(spec.visible);
    }
    widget_->setEnabled(spec.enabled);
    widget_->setFont(ToQFont(spec.font));
    widget_->setToolTip(ToQString(spec.hint));
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, ToQColor(spec.color));
    palette.setColor(QPalette::WindowText, ToQColor(spec.font.color));
    widget_->setPalette(palette);
    ApplyKind(old);
    widget_->update();
  }
  void SetFocus() override { widget_->setFocus(Qt::OtherFocusReason); }
  void* Handle() override { return widget_; }
  WidgetSink& Sink() { return sink_; }
  const WidgetSpec& Spec() const { return spec_; }

 protected:
  virtual void ApplyKind(const WidgetSpec&) {}
  QWidget* widget_;
  WidgetSink& sink_;
  WidgetSpec spec_;
};

class FormWindow : public QWidget {
 public:
  explicit FormWindow(WidgetSink& sink) : sink_(sink) {}
  bool input_blocked = false;

 protected:
  // The event is always ignored, so the window stays open; the sink is told only while no modal
  // window blocks this one.
  void closeEvent(QCloseEvent* event) override {
    // The framework decides whether and how the window closes.
    event->ignore();
    if (!input_blocked) sink_.NativeCloseRequested();
  }
  // Reports the client size, which is what Qt's width and height measure.
  void resizeEvent(QResizeEvent*) override { sink_.NativeClientResized({width(), height()}); }

 private:
  WidgetSink& sink_;
};

class FormPeer : public QtPeer {
 public:
  FormPeer(const WidgetSpec& spec, WidgetSink& sink)
      : QtPeer(new FormWindow(sink), sink), window_(static_cast<FormWindow*>(widget_)) {
    window_->setAutoFillBackground(true);
    window_->setWindowIcon(QApplication::windowIcon());
    // Apply runs here, not in the QtPeer constructor, because virtual calls made during a base
    // constructor would reach the empty base ApplyKind; each peer constructor does the same.
    Apply(spec);
  }
  void Show(ShowState state) override {
    switch (state) {
      case ShowState::kMinimized:
        window_->showMinimized();
        break;
      case ShowState::kMaximized:
        window_->showMaximized();
        break;
      case ShowState::kNormal:
        window_->show();
        break;
    }
    window_->raise();
    window_->activateWindow();
  }
  void Hide() override { window_->hide(); }
  void SetModalDisabled(bool disabled) override { window_->input_blocked = disabled; }
  bool InputBlocked() const { return window_->input_blocked; }

 protected:
  void ApplyKind(const WidgetSpec& old) override {
    // setWindowFlags hides a visible window, so the flags are set only on the first apply or when
    // the border changes, and a shown window is shown again.
    if (spec_.border != old.border || !applied_once_) {
      Qt::WindowFlags flags = Qt::Window;
      if (spec_.border == FormBorder::kDialog) {
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      }
      const bool shown = window_->isVisible();
      window_->setWindowFlags(flags);
      if (shown) window_->show();
    }
    applied_once_ = true;
    window_->setWindowTitle(ToQString(spec_.text));
    const Rect& b = spec_.bounds;
    // A dialog is pinned to its size. Otherwise the limits are lifted first, so a fixed size left
    // from an earlier dialog border cannot block the resize.
    if (spec_.border == FormBorder::kDialog) {
      window_->setFixedSize(b.width, b.height);
    } else {
      window_->setMinimumSize(0, 0);
      window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      window_->resize(b.width, b.height);
    }
    // The outer position, as on Windows.
    window_->move(b.left, b.top);
  }

 private:
  FormWindow* window_;
  bool applied_once_ = false;
};

// Labels and static texts: text drawn as Windows draws a static control's, with "&" processing.
class TextBox : public QFrame {
 public:
  explicit TextBox(QWidget* parent) : QFrame(parent) {}
  WidgetSpec spec;

 protected:
  // The frame is drawn first, then the text clipped to the contents rectangle, grey from the
  // disabled color group when disabled. With mnemonics shown, "&x" draws an underlined x and "&&"
  // a single "&".
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(isEnabled() ? palette().color(QPalette::WindowText)
                               : palette().color(QPalette::Disabled, QPalette::WindowText));
    int flags = Qt::AlignLeft | Qt::AlignTop;
    flags |= spec.word_wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    if (spec.show_accelerator) flags |= Qt::TextShowMnemonic;
    painter.setClipRect(contentsRect());
    painter.drawText(contentsRect(), flags, ToQString(spec.text));
  }
};

class TextPeer : public QtPeer {
 public:
  TextPeer(const WidgetSpec& spec, QWidget* parent, WidgetSink& sink)
      : QtPeer(new TextBox(parent), sink), box_(static_cast<TextBox*>(widget_)) {
    // Tab passes over labels and static texts.
    box_->setFocusPolicy(Qt::NoFocus);
    Apply(spec);
  }

 protected:
  void ApplyKind(const WidgetSpec&) override {
    // paintEvent reads its text, word wrap and accelerator flags from this copy.
    box_->spec = spec_;
    // A transparent text fills no background, so the parent shows through.
    box_->setAutoFillBackground(!spec_.transparent);
    if (spec_.sunken) {
      box_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      box_->setLineWidth(1);
    } else {
      box_->setFrameStyle(QFrame::NoFrame);
    }
  }

 private:
  TextBox* box_;
};

class GlyphButton : public QPushButton {
 public:
  GlyphButton(QWidget* parent, WidgetSink& sink) : QPushButton(parent), sink_(sink) {}

 protected:
  // Qt handles the focus change first, then the sink hears of it.
  void focusInEvent(QFocusEvent* event) override {
    QPushButton::focusInEvent(event);
    sink_.NativeFocusChanged(true);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QPushButton::focusOutEvent(event);
    sink_.NativeFocusChanged(false);
  }

 private:
  WidgetSink& sink_;
};

class ButtonPeer : public QtPeer {
 public:
  ButtonPeer(const WidgetSpec& spec, QWidget* parent, WidgetSink& sink)
      : QtPeer(new GlyphButton(parent, sink), sink), button_(static_cast<QPushButton*>(widget_)) {
    // Without this, Qt would make whichever button holds focus the default one; here only
    // default_frame decides.
    button_->setAutoDefault(false);
    button_->setIconSize(QSize(16, 16));
    // The lambda captures the peer; the button is deleted in ~QtPeer, so no click can reach a
    // destroyed peer.
    QObject::connect(button_, &QPushButton::clicked, [this] { sink_.NativeClicked(); });
    Apply(spec);
  }

 protected:
  void ApplyKind(const WidgetSpec& old) override {
    button_->setText(ToQString(spec_.text));
    // The icon is rebuilt only when the glyph changed or none is set, sparing a pixel conversion
    // on each Apply.
    if (spec_.glyph != old.glyph || button_->icon().isNull()) {
      button_->setIcon(spec_.glyph.Empty() ? QIcon()
                                           : QIcon(QPixmap::fromImage(ToQImage(spec_.glyph))));
    }
    button_->setDefault(spec_.default_frame);
    // A button that is no tab stop still takes focus when clicked.
    button_->setFocusPolicy(spec_.tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
  }

 private:
  QPushButton* button_;
};

class ImageBox : public QWidget {
 public:
  explicit ImageBox(QWidget* parent) : QWidget(parent) {}
  QImage image;
  bool center = false;

 protected:
  // Centring may give negative offsets, cropping both sides evenly: width 100 with an image 120
  // wide gives x = -10.
  void paintEvent(QPaintEvent*) override {
    if (image.isNull()) return;
    QPainter painter(this);
    int x = 0;
    int y = 0;
    if (center) {
      x = (width() - image.width()) / 2;
      y = (height() - image.height()) / 2;
    }
    painter.drawImage(x, y, image);
  }
};

class ImagePeer : public QtPeer {
 public:
  ImagePeer(const WidgetSpec& spec, QWidget* parent, WidgetSink& sink)
      : QtPeer(new ImageBox(parent), sink), box_(static_cast<ImageBox*>(widget_)) {
    box_->setFocusPolicy(Qt::NoFocus);
    Apply(spec);
  }

 protected:
  void ApplyKind(const WidgetSpec& old) override {
    // The picture is converted only when it changed or nothing is shown yet.
    if (spec_.picture != old.picture || box_->image.isNull()) box_->image = ToQImage(spec_.picture);
    box_->center = spec_.center;
  }

 private:
  ImageBox* box_;
};

// window() gives the top-level widget; dynamic_cast yields null when that widget's peer is not a
// form.
FormPeer* FormOf(QWidget* widget) {
  if (!widget) return nullptr;
  auto it = Peers().find(widget->window());
  return it == Peers().end() ? nullptr : dynamic_cast<FormPeer*>(it->second);
}

// Enter and Escape go to the framework before the focused widget sees them, and a form disabled
// under a modal one takes no input.
class InputFilter : public QObject {
 protected:
  // Installed on the application, the filter sees every object's events before the target does;
  // returning true swallows the event.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (!object->isWidgetType()) return false;
    FormPeer* form = FormOf(static_cast<QWidget*>(object));
    if (!form) return false;
    switch (event->type()) {
      case QEvent::KeyPress: {
        if (form->InputBlocked()) return true;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Any modifier other than the keypad one passes the key on; keypad Enter carries
        // KeypadModifier and so still counts.
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
          // The sink's answer decides: false lets the focused widget have the key.
          return form->Sink().NativeDialogKey(DialogKey::kEnter);
        }
        if (key->key() == Qt::Key_Escape) return form->Sink().NativeDialogKey(DialogKey::kEscape);
        return false;
      }
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        // A blocked form also swallows key releases, clicks and wheel turns; key presses were
        // stopped above, before the modifier check.
        return form->InputBlocked();
      default:
        return false;
    }
  }
};

// Any button without its own case reads as Cancel.
MessageResult ToResult(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Ok:
      return MessageResult::kOk;
    case QMessageBox::Cancel:
      return MessageResult::kCancel;
    case QMessageBox::Yes:
      return MessageResult::kYes;
    case QMessageBox::No:
      return MessageResult::kNo;
    case QMessageBox::Retry:
      return MessageResult::kRetry;
    default:
      return MessageResult::kCancel;
  }
}

class QtBackend : public Backend {
 public:
  QtBackend() {
    // The QApplication must exist before any QPixmap or QIcon is made.
    App();
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ToQImage(ApplicationIcon()))));
    App().installEventFilter(&filter_);
  }

  std::unique_ptr<Widget> CreateWidget(const WidgetSpec& spec, Widget* parent,
                                       WidgetSink& sink) override {
    QWidget* native_parent = parent ? static_cast<QWidget*>(parent->Handle()) : nullptr;
    switch (spec.kind) {
      case WidgetKind::kForm:
        return std::make_unique<FormPeer>(spec, sink);
      case WidgetKind::kLabel:
      case WidgetKind::kStaticText:
        return std::make_unique<TextPeer>(spec, native_parent, sink);
      case WidgetKind::kGlyphButton:
        return std::make_unique<ButtonPeer>(spec, native_parent, sink);
      case WidgetKind::kImage:
        return std::make_unique<ImagePeer>(spec, native_parent, sink);
      default:
        break;
    }
    // Every kind without a case above ends here.
    throw std::logic_error("no native peer for this kind of control");
  }

  // Chains neighbours pairwise: for [a, b, c] Qt is told a then b, then b then c.
  void SetTabOrder(const std::vector<Widget*>& siblings) override {
    for (size_t i = 1; i < siblings.size(); ++i) {
      QWidget::setTabOrder(static_cast<QWidget*>(siblings[i - 1]->Handle()),
                           static_cast<QWidget*>(siblings[i]->Handle()));
    }
  }

  Size TextExtent(const FontSpec& font, const std::string& text) override {
    // Mnemonic handling leaves the "&" out of the measure: "&Open" is measured as "Open".
    const QSize size = QFontMetrics(ToQFont(font))
                           .size(Qt::TextShowMnemonic | Qt::TextSingleLine, ToQString(text));
    return {size.width(), size.height()};
  }

  Size FrameSize(FormBorder) override {
    // The window manager draws the frame; positions and sizes go to Qt as outer position and
    // client size.
    return {0, 0};
  }

  // Only the primary screen counts; without one the size is 0 by 0.
  Size ScreenSize() override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {0, 0};
    return {screen->size().width(), screen->size().height()};
  }

  Pixels ApplicationIcon() override {
    // The embedded ICO bytes are decoded on each call; after conversion to ARGB32 each scan line
    // is width 32-bit values, copied row by row. A failed decode gives a null image and so empty
    // pixels.
    QImage image =
        QImage::fromData(kApplicationIconData, static_cast<int>(kApplicationIconSize), "ICO");
    image = image.convertToFormat(QImage::Format_ARGB32);
    Pixels pixels;
    if (image.isNull()) return pixels;
    pixels.width = image.width();
    pixels.height = image.height();
    pixels.argb.resize(static_cast<size_t>(pixels.width) * pixels.height);
    for (int y = 0; y < pixels.height; ++y) {
      const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
      std::copy(line, line + pixels.width,
                pixels.argb.begin() + static_cast<long>(y) * pixels.width);
    }
    return pixels;
  }

  MessageResult MessageBox(Widget* owner, const std::string& text, const std::string& caption,
                           MessageButtons buttons, MessageIcon icon) override {
    App();
    QMessageBox::Icon qt_icon = QMessageBox::NoIcon;
    switch (icon) {
      case MessageIcon::kError:
        qt_icon = QMessageBox::Critical;
        break;
      case MessageIcon::kWarning:
        qt_icon = QMessageBox::Warning;
        break;
      case MessageIcon::kInformation:
        qt_icon = QMessageBox::Information;
        break;
      case MessageIcon::kQuestion:
        qt_icon = QMessageBox::Question;
        break;
      case MessageIcon::kNone:
        break;
    }
    // `first` becomes the default button: Ok, or the first button of the chosen set.
    QMessageBox::StandardButtons qt_buttons = QMessageBox::Ok;
    QMessageBox::StandardButton first = QMessageBox::Ok;
    switch (buttons) {
      case MessageButtons::kOk:
        break;
      case MessageButtons::kOkCancel:
        qt_buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
      case MessageButtons::kYesNo:
        qt_buttons = QMessageBox::Yes | QMessageBox::No;
        first = QMessageBox::Yes;
        break;
      case MessageButtons::kYesNoCancel:
        qt_buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        first = QMessageBox::Yes;
        break;
      case MessageButtons::kRetryCancel:
        qt_buttons = QMessageBox::Retry | QMessageBox::Cancel;
        first = QMessageBox::Retry;
        break;
    }
    QWidget* parent = owner ? static_cast<QWidget*>(owner->Handle()) : nullptr;
    QMessageBox box(qt_icon, ToQString(caption), ToQString(text), qt_buttons, parent);
    box.setDefaultButton(first);
    // Plain text, so angle brackets in a message are never read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // exec runs a nested event loop until the box closes; when no button is recorded as clicked,
    // the result is Cancel.
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    return clicked ? ToResult(box.standardButton(const_cast<QAbstractButton*>(clicked)))
                   : MessageResult::kCancel;
  }

  ShowState StartupShowState() override { return ShowState::kNormal; }

  // Each pass blocks until events arrive and then checks done again; Wake breaks the wait so that
  // a change done reads is seen without waiting for another event.
  void RunLoop(const std::function<bool()>& done) override {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }

  void Wake() override {
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
      dispatcher->wakeUp();
    }
  }

 private:
  InputFilter filter_;
};

// A non-empty DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM selects Qt. Otherwise the stderr backend
// is used and no QApplication is created where there is no display to connect to.
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

Backend& SystemBackend() {
  // Chosen once, on the first call, and kept until the process ends.
  static const std::unique_ptr<Backend> backend =
      HasDisplay() ? std::unique_ptr<Backend>(std::make_unique<QtBackend>()) : MakeStderrBackend();
  return *backend;
}

}  // namespace dorvane::platform::gui

#if defined(__SANITIZE_ADDRESS__)
// The system libraries under Qt (D-Bus, fontconfig, X) keep caches until the process ends, which
// LeakSanitizer would report as the program's leaks.
extern "C" const char* __lsan_default_suppressions() {
  // Each "leak:" line names a library; any leak whose stack passes through one is not reported.
  return "leak:libdbus-1.so\nleak:libfontconfig.so\nleak:libQt6\nleak:libX11.so\nleak:libxcb\n"
         "leak:libglib-2.0.so\nleak:libgobject-2.0.so\n";
}

// Keeps LeakSanitizer from listing the matched suppressions at exit.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif
