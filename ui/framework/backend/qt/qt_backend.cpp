// The window framework's peers as Qt 6 widgets with absolute geometry.
#include <QAbstractEventDispatcher>
#include <QAbstractListModel>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFrame>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/framework/backend/backend.h"
#include "ui/framework/backend/faces.h"
#include "ui/framework/backend/linux/display_choice.h"
#include "ui/framework/backend/null/null_backend.h"

namespace dorvane::ui::backend {

// The program's icon file, embedded by the build (gui_icon_data.cpp).
extern const unsigned char kApplicationIconData[];
extern const unsigned long kApplicationIconSize;

namespace {

// The application; the first call makes it, on `platform` (a Qt platform plugin's name) unless
// that is empty and Qt chooses.
QApplication& App(const std::string& platform = {}) {
  // Qt keeps the arguments it was given: they live as long as the process.
  static std::string platform_name = platform;
  static char name[] = "dorvane";
  static char option[] = "-platform";
  static char* argv[] = {name, option, platform_name.data(), nullptr};
  static int argc = platform_name.empty() ? 1 : 3;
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

// The design's bitmap font is not on Linux: its stand-in is the Arial-metric sans serif at ten
// elevenths of the character height, as wide as the original's texts, so that every text laid out
// for it fits its control. Other fonts keep their name and height.
constexpr char kDesignFont[] = "MS Sans Serif";

QFont ToQFont(const Font& desc) {
  QFont font;
  font.setFamilies({ToQString(desc.name), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans Condensed")});
  font.setStyleHint(QFont::SansSerif);
  int pixels = desc.height < 0 ? -desc.height : std::max(1, desc.height * 4 / 5);
  if (desc.name == kDesignFont) {
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                      QStringLiteral("DejaVu Sans Condensed")});
    pixels = std::max(1, (pixels * 10 + 5) / 11);
  }
  font.setPixelSize(pixels);
  font.setBold(desc.bold);
  font.setItalic(desc.italic);
  font.setUnderline(desc.underline);
  return font;
}

QImage ToQImage(const Pixels& pixels) {
  if (pixels.Empty()) return {};
  QImage image(pixels.width, pixels.height, QImage::Format_ARGB32);
  for (int y = 0; y < pixels.height; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < pixels.width; ++x) line[x] = pixels.At(x, y);
  }
  return image;
}

// A picture to be drawn, read where it lies: whoever holds the image holds the pixels too. An
// opaque one is marked premultiplied, which changes none of its bits and spares the painter a
// converted copy on every paint.
QImage DrawnQImage(const Pixels& pixels) {
  if (pixels.Empty()) return {};
  const bool opaque = std::all_of(pixels.argb.begin(), pixels.argb.end(),
                                  [](uint32_t pixel) { return pixel >> 24 == 0xFF; });
  return QImage(reinterpret_cast<const uchar*>(pixels.argb.data()), pixels.width, pixels.height,
                static_cast<qsizetype>(pixels.width) * 4,
                opaque ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
}

class QtPeer;
class FormPeer;

// The peer behind each native widget, for events that Qt reports on the widget.
std::unordered_map<const QWidget*, QtPeer*>& Peers() {
  static std::unordered_map<const QWidget*, QtPeer*> peers;
  return peers;
}

// The framework's tab order of each container's windowed children, as SetTabOrder last gave it.
std::unordered_map<const QWidget*, std::vector<QPointer<QWidget>>>& TabOrders() {
  static std::unordered_map<const QWidget*, std::vector<QPointer<QWidget>>> orders;
  return orders;
}

class QtPeer : public Widget {
 public:
  QtPeer(QWidget* widget, WidgetSink& sink) : widget_(widget), sink_(sink) {
    Peers()[widget] = this;
  }
  ~QtPeer() override {
    Peers().erase(widget_);
    TabOrders().erase(widget_);
    delete widget_;
  }
  void Apply(const WidgetDesc& desc) override {
    const WidgetDesc old = std::exchange(desc_, desc);
    if (desc.Kind() != WidgetKind::kForm) {
      widget_->setGeometry(desc.bounds.left, desc.bounds.top, desc.bounds.width,
                           desc.bounds.height);
      widget_->setVisible(desc.visible);
    }
    widget_->setEnabled(desc.enabled);
    widget_->setFont(ToQFont(desc.font));
    widget_->setToolTip(ToQString(desc.hint));
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, ToQColor(desc.color));
    palette.setColor(QPalette::WindowText, ToQColor(desc.font.color));
    widget_->setPalette(palette);
    ApplyKind(old);
    widget_->update();
  }
  void SetFocus() override { widget_->setFocus(Qt::OtherFocusReason); }
  void* Handle() override { return widget_; }
  WidgetSink& Sink() { return sink_; }
  const WidgetDesc& Desc() const { return desc_; }

 protected:
  virtual void ApplyKind(const WidgetDesc&) {}
  QWidget* widget_;
  WidgetSink& sink_;
  WidgetDesc desc_;
};

class FormWindow : public QWidget {
 public:
  explicit FormWindow(WidgetSink& sink) : sink_(sink) {}
  bool input_blocked = false;

 protected:
  void closeEvent(QCloseEvent* event) override {
    // The framework decides whether and how the window closes.
    event->ignore();
    if (!input_blocked) sink_.NativeCloseRequested();
  }
  void resizeEvent(QResizeEvent*) override {
    if (placed) placed();
  }
  void moveEvent(QMoveEvent*) override {
    if (placed) placed();
  }
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && placed) placed();
  }

 public:
  std::function<void()> placed;

 private:
  WidgetSink& sink_;
};

class FormPeer : public QtPeer {
 public:
  FormPeer(const WidgetDesc& desc, WidgetSink& sink)
      : QtPeer(new FormWindow(sink), sink), window_(static_cast<FormWindow*>(widget_)) {
    window_->setAutoFillBackground(true);
    window_->setWindowIcon(QApplication::windowIcon());
    Apply(desc);
    window_->placed = [this] { ReportPlacement(); };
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
  void ApplyKind(const WidgetDesc& old) override {
    const FormBorder border = desc_.As<FormPart>().border;
    const bool new_border = border != old.As<FormPart>().border;
    if (new_border || !applied_once_) {
      Qt::WindowFlags flags = Qt::Window;
      if (border == FormBorder::kDialog) {
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      }
      const bool shown = window_->isVisible();
      window_->setWindowFlags(flags);
      if (shown) window_->show();
    }
    applied_once_ = true;
    window_->setWindowTitle(ToQString(desc_.text));
    const Size min = desc_.As<FormPart>().min_client;
    if (border != FormBorder::kDialog) {
      placing_ = true;  // a window made larger by its minimum is reported once placed
      window_->setMinimumSize(min.width, min.height);
      placing_ = false;
    }
    // Only a place or size the framework changed goes to the window: the window system's own moves
    // come back through ReportPlacement and are the description's bounds already.
    if (desc_.bounds == old.bounds && !new_border && placed_once_) return;
    placed_once_ = true;
    const Rect b = desc_.bounds;
    placing_ = true;
    if (border == FormBorder::kDialog) {
      window_->setFixedSize(b.width, b.height);
    } else {
      window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      window_->resize(b.width, b.height);
    }
    // The outer position, as on Windows.
    window_->move(b.left, b.top);
    placing_ = false;
    // Half a placement (the new size at the old place) is never reported; what the window
    // system made of the whole is.
    if (window_->isVisible()) ReportPlacement();
  }

 private:
  void ReportPlacement() {
    if (placing_) return;
    const Qt::WindowStates states = window_->windowState();
    ShowState state = ShowState::kNormal;
    if (states & Qt::WindowMinimized) {
      state = ShowState::kMinimized;
    } else {
      if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) state = ShowState::kMaximized;
      desc_.bounds = {window_->x(), window_->y(), window_->width(), window_->height()};
    }
    sink_.NativePlaced(desc_.bounds, state);
  }
  bool placed_once_ = false;
  bool placing_ = false;
  FormWindow* window_;
  bool applied_once_ = false;
};

// Width of a line as shown, accelerator marks processed.
int ShownWidth(const QFontMetrics& metrics, const QString& line, bool accelerators) {
  if (!accelerators) return metrics.horizontalAdvance(line);
  return metrics.horizontalAdvance(ToQString(StripAccelerator(line.toStdString())));
}

// Labels and static texts: text drawn as Windows draws a static control's, with "&" processing.
class TextBox : public QFrame {
 public:
  explicit TextBox(QWidget* parent) : QFrame(parent) {}
  std::string text;
  TextPart part;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(isEnabled() ? palette().color(QPalette::WindowText)
                               : palette().color(QPalette::Disabled, QPalette::WindowText));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine |
                      (part.show_accelerator ? Qt::TextShowMnemonic : 0);
    const QRect area = contentsRect();
    painter.setClipRect(area);
    if (!part.word_wrap) {
      painter.drawText(area, flags, ToQString(text));
      return;
    }
    const QFontMetrics metrics(font());
    int top = area.top();
    const auto measure = [&](std::string_view line) {
      return ShownWidth(metrics, ToQString(std::string(line)), part.show_accelerator);
    };
    for (const std::string& line :
         faces::WrapAtBlanks(text, area.width(), part.show_accelerator, measure)) {
      if (top >= area.bottom()) break;
      painter.drawText(QRect(area.left(), top, area.width(), metrics.height()), flags,
                       ToQString(line));
      top += metrics.height();
    }
  }
};

class TextPeer : public QtPeer {
 public:
  TextPeer(const WidgetDesc& desc, QWidget* parent, WidgetSink& sink)
      : QtPeer(new TextBox(parent), sink), box_(static_cast<TextBox*>(widget_)) {
    box_->setFocusPolicy(Qt::NoFocus);
    Apply(desc);
  }

 protected:
  void ApplyKind(const WidgetDesc&) override {
    const TextPart& part = desc_.As<TextPart>();
    box_->text = desc_.text;
    box_->part = part;
    box_->setAutoFillBackground(!part.transparent);
    if (part.sunken) {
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
  ButtonPeer(const WidgetDesc& desc, QWidget* parent, WidgetSink& sink)
      : QtPeer(new GlyphButton(parent, sink), sink), button_(static_cast<QPushButton*>(widget_)) {
    button_->setAutoDefault(false);
    button_->setIconSize(QSize(16, 16));
    QObject::connect(button_, &QPushButton::clicked, [this] { sink_.NativeClicked(); });
    Apply(desc);
  }

 protected:
  void ApplyKind(const WidgetDesc& old) override {
    const GlyphButtonPart& part = desc_.As<GlyphButtonPart>();
    button_->setText(ToQString(desc_.text));
    if (part.glyph != old.As<GlyphButtonPart>().glyph || button_->icon().isNull()) {
      const Pixels& glyph = PixelsOf(part.glyph);
      if (!glyph.Empty()) button_->setIconSize(QSize(glyph.width, glyph.height));
      button_->setIcon(glyph.Empty() ? QIcon() : QIcon(QPixmap::fromImage(ToQImage(glyph))));
    }
    button_->setDefault(part.default_frame);
    button_->setFocusPolicy(desc_.tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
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
  void paintEvent(QPaintEvent*) override {
    if (image.isNull()) return;
    QPainter painter(this);
    const QSizeF shown = image.deviceIndependentSize();
    const Rect place = faces::ImagePlace(
        {width(), height()}, {static_cast<int>(shown.width()), static_cast<int>(shown.height())},
        center);
    painter.drawImage(QPointF(place.left, place.top), image);
  }
};

class ImagePeer : public QtPeer {
 public:
  ImagePeer(const WidgetDesc& desc, QWidget* parent, WidgetSink& sink)
      : QtPeer(new ImageBox(parent), sink), box_(static_cast<ImageBox*>(widget_)) {
    box_->setFocusPolicy(Qt::NoFocus);
    Apply(desc);
  }

 protected:
  void ApplyKind(const WidgetDesc& old) override {
    const ImagePart& part = desc_.As<ImagePart>();
    const ImagePart& shown = old.As<ImagePart>();
    if (part.picture != shown.picture || box_->image.isNull() || part.ratio != shown.ratio) {
      // The description holds the pixels for as long as the image shows them.
      box_->image = DrawnQImage(PixelsOf(part.picture));
      box_->image.setDevicePixelRatio(part.ratio);
    }
    box_->center = part.center;
  }

 private:
  ImageBox* box_;
};

// Reports the focus of a focusable native widget to its control.
template <class Base>
class Reporting : public Base {
 public:
  Reporting(QWidget* parent, WidgetSink& sink) : Base(parent), sink_(sink) {}

 protected:
  void focusInEvent(QFocusEvent* event) override {
    Base::focusInEvent(event);
    sink_.NativeFocusChanged(true);
  }
  void focusOutEvent(QFocusEvent* event) override {
    Base::focusOutEvent(event);
    sink_.NativeFocusChanged(false);
  }
  WidgetSink& sink_;
};

QRect ToQRect(const Rect& rect) {
  return QRect(rect.left, rect.top, rect.width, rect.height);
}

// One pixel of bevel around `rect`: light above and left, dark below and right when raised.
void DrawBevel(QPainter& painter, const QRect& rect, Bevel bevel) {
  if (bevel == Bevel::kNone) return;
  const QPalette palette = QApplication::palette();
  QColor top_left = palette.color(QPalette::Light);
  QColor bottom_right = palette.color(QPalette::Dark);
  if (bevel == Bevel::kLowered) std::swap(top_left, bottom_right);
  painter.setPen(top_left);
  painter.drawLine(rect.topLeft(), rect.topRight());
  painter.drawLine(rect.topLeft(), rect.bottomLeft());
  painter.setPen(bottom_right);
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  painter.drawLine(rect.topRight(), rect.bottomRight());
}

// Panels, group boxes and radio groups: the background, the bevels or the etched frame, and the
// caption (centred on a panel, in the frame's top edge otherwise); children paint over it.
class ContainerBox : public QWidget {
 public:
  explicit ContainerBox(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }
  WidgetKind kind = WidgetKind::kPanel;
  std::string text;
  PanelPart bevels;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font());
    const QString caption = ToQString(text);
    const QColor text_colour = isEnabled()
                                   ? palette().color(QPalette::WindowText)
                                   : palette().color(QPalette::Disabled, QPalette::WindowText);
    if (kind == WidgetKind::kPanel) {
      const faces::PanelFace face =
          faces::PanelFaceOf({width(), height()}, bevels.outer, bevels.inner);
      DrawBevel(painter, ToQRect(face.outer), face.outer_bevel);
      DrawBevel(painter, ToQRect(face.inner), face.inner_bevel);
      painter.setPen(text_colour);
      painter.drawText(ToQRect(face.caption),
                       Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
      return;
    }
    const QFontMetrics metrics(font());
    std::optional<int> text_width;
    if (!caption.isEmpty()) {
      text_width = metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, caption).width();
    }
    const faces::GroupBoxFace face =
        faces::GroupBoxFaceOf({width(), height()}, text_width, metrics.height());
    const QRect frame = ToQRect(face.frame);
    const QPalette system = QApplication::palette();
    // An etched line: dark, with a light one a pixel below and right.
    painter.setPen(system.color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
    painter.setPen(system.color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -2, -2));
    if (!face.caption) return;
    const QRect place = ToQRect(*face.caption);
    painter.fillRect(place, palette().color(QPalette::Window));
    painter.setPen(text_colour);
    painter.drawText(place, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
  }
};

class ContainerPeer : public QtPeer {
 public:
  ContainerPeer(QWidget* parent, WidgetSink& sink)
      : QtPeer(new ContainerBox(parent), sink), box_(static_cast<ContainerBox*>(widget_)) {
    box_->setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void ApplyKind(const WidgetDesc&) override {
    box_->kind = desc_.Kind();
    box_->text = desc_.text;
    box_->bevels = desc_.As<PanelPart>();
  }
  ContainerBox* box_;
};

// Radio and check buttons whose state only the framework changes: a click is reported, and the
// framework's answer comes back through Apply.
class ReportingRadio : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;
  std::function<void(bool)> focus_changed;

 protected:
  void nextCheckState() override {}
  void focusInEvent(QFocusEvent* event) override {
    QRadioButton::focusInEvent(event);
    if (focus_changed) focus_changed(true);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QRadioButton::focusOutEvent(event);
    if (focus_changed) focus_changed(false);
  }
};

class CheckButton : public Reporting<QCheckBox> {
 public:
  using Reporting<QCheckBox>::Reporting;

 protected:
  void nextCheckState() override {}
};

class PanelPeer : public ContainerPeer {
 public:
  PanelPeer(const WidgetDesc& desc, QWidget* parent, WidgetSink& sink)
      : ContainerPeer(parent, sink) {
    Apply(desc);
  }
};

class RadioGroupPeer : public ContainerPeer {
 public:
  RadioGroupPeer(const WidgetDesc& desc, QWidget* parent, WidgetSink& sink)
      : ContainerPeer(parent, sink) {
    Apply(desc);
  }
  // For the tests: the radio buttons, first to last.
  const std::vector<ReportingRadio*>& Radios() const { return radios_; }
  // Where Tab enters the group, as on Windows: the selected radio, or the first.
  QWidget* TabStop() const {
    if (radios_.empty()) return nullptr;
    const int index = desc_.As<ListPart>().index;
    return index >= 0 && index < static_cast<int>(radios_.size()) ? radios_[index] : radios_[0];
  }
  // An arrow key on the focused `radio`: the next or previous radio takes the focus, round the
  // group, and its choice is reported as a click would be.
  void Step(QWidget* radio, int step) {
    const auto it = std::find(radios_.begin(), radios_.end(), radio);
    if (it == radios_.end()) return;
    const int count = static_cast<int>(radios_.size());
    const int index = (static_cast<int>(it - radios_.begin()) + step + count) % count;
    radios_[index]->setFocus(Qt::TabFocusReason);
    sink_.NativeItemSelected(index);
  }

 protected:
  void ApplyKind(const WidgetDesc& old) override {
    ContainerPeer::ApplyKind(old);
    const ListPart& list = desc_.As<ListPart>();
    if (list.items != old.As<ListPart>().items || radios_.empty() != list.items.empty()) {
      for (ReportingRadio* radio : radios_) delete radio;
      radios_.clear();
      for (std::size_t i = 0; i < list.items.size(); ++i) {
        auto* radio = new ReportingRadio(box_);
        radio->setAutoExclusive(false);
        radio->setFocusPolicy(Qt::ClickFocus);  // Tab and the arrows are the backend's
        radio->focus_changed = [this](bool focused) { sink_.NativeFocusChanged(focused); };
        const int index = static_cast<int>(i);
        QObject::connect(radio, &QAbstractButton::clicked,
                         [this, index] { sink_.NativeItemSelected(index); });
        radio->show();
        radios_.push_back(radio);
      }
    }
    for (std::size_t i = 0; i < radios_.size(); ++i) {
      ReportingRadio* radio = radios_[i];
      radio->setText(ToQString(list.items[i]));
      if (i < list.item_bounds.size()) {
        const Rect& b = list.item_bounds[i];
        radio->setGeometry(b.left, b.top, b.width, b.height);
      }
      radio->setChecked(static_cast<int>(i) == list.index);
      radio->setFont(widget_->font());
      radio->setPalette(widget_->palette());
      radio->setEnabled(desc_.enabled);
    }
  }

 private:
  std::vector<ReportingRadio*> radios_;
};

class CheckBoxPeer : public QtPeer {
 public:
  CheckBoxPeer(const WidgetDesc& desc, QWidget* parent, WidgetSink& sink)
      : QtPeer(new CheckButton(parent, sink), sink), box_(static_cast<QCheckBox*>(widget_)) {
    box_->setAutoFillBackground(true);
    QObject::connect(box_, &QAbstractButton::clicked, [this] { sink_.NativeClicked(); });
    Apply(desc);
  }

 protected:
  void ApplyKind(const WidgetDesc&) override {
    box_->setText(ToQString(desc_.text));
    box_->setChecked(desc_.As<CheckBoxPart>().checked);
    box_->setFocusPolicy(desc_.tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
  }

 private:
  QCheckBox* box_;
};

// A button drawn on its parent: the caption centred in the font's colour, a raised edge under the
// pointer, a sunken one while pressed; flat ones show no edge otherwise. The framework follows the
// pointer and says which.
class SpeedBox : public QWidget {
 public:
  SpeedBox(QWidget* parent, WidgetSink& sink) : QWidget(parent), sink_(sink) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
  }
  std::string text;
  SpeedButtonPart part;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const faces::SpeedButtonFace face = faces::SpeedButtonFaceOf(
        {width(), height()}, part.flat, part.transparent, part.hot, part.down);
    if (face.fill) painter.fillRect(rect(), ToQColor(*face.fill));
    DrawBevel(painter, rect(), face.bevel);
    painter.setFont(font());
    painter.setPen(isEnabled() ? palette().color(QPalette::WindowText)
                               : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(ToQRect(face.caption),
                     Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, ToQString(text));
  }
  void enterEvent(QEnterEvent*) override { sink_.NativePointerMoved(true); }
  void leaveEvent(QEvent*) override { sink_.NativePointerLeft(); }
  // Qt grabs the pointer for the widget pressed: the moves and the release come here wherever the
  // pointer goes.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    held_ = true;
    sink_.NativePointerPressed();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    sink_.NativePointerMoved(rect().contains(event->position().toPoint()));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton || !held_) return;
    held_ = false;
    sink_.NativePointerReleased(rect().contains(event->position().toPoint()));
  }

 private:
  WidgetSink& sink_;
  bool held_ = false;
};

class SpeedButtonPeer : public QtPeer {
 public:
  SpeedButtonPeer(const WidgetDesc& desc, QWidget* parent, WidgetSink& sink)
      : QtPeer(new SpeedBox(parent, sink), sink), box_(static_cast<SpeedBox*>(widget_)) {
    Apply(desc);
  }

 protected:
  void ApplyKind(const WidgetDesc&) override {
    box_->text = desc_.text;
    box_->part = desc_.As<SpeedButtonPart>();
    if (desc_.cursor == Cursor::kHandPoint) {
      box_->setCursor(Qt::PointingHandCursor);
    } else {
      box_->unsetCursor();
    }
  }

 private:
  SpeedBox* box_;
};

class ComboPeer : public QtPeer {
 public:
  ComboPeer(const WidgetDesc& desc, QWidget* parent, WidgetSink& sink)
      : QtPeer(new Reporting<QComboBox>(parent, sink), sink),
        combo_(static_cast<QComboBox*>(widget_)) {
    // Only the user's choices: the framework's own changes come through Apply.
    QObject::connect(combo_, &QComboBox::activated,
                     [this](int index) { sink_.NativeItemSelected(index); });
    Apply(desc);
    shown_items_ = desc.As<ListPart>().items;
  }

 protected:
  void ApplyKind(const WidgetDesc&) override {
    const QSignalBlocker blocker(combo_);
    const ListPart& list = desc_.As<ListPart>();
    if (combo_->count() == 0 || list.items != shown_items_) {
      combo_->clear();
      for (const std::string& item : list.items) combo_->addItem(ToQString(item));
      shown_items_ = list.items;
    }
    combo_->setCurrentIndex(list.index);
    combo_->setFocusPolicy(desc_.tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
  }

 private:
  QComboBox* combo_;
  std::vector<std::string> shown_items_;
};

// Entries of a fixed height, each moved right by its indent.
class ListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  int item_height = 13;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), item_height};
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem moved(option);
    moved.rect.adjust(index.data(Qt::UserRole).toInt(), 0, 0, 0);
    moved.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, moved, index);
    // The current entry of the focused list gets the dotted focus rectangle, as on Windows.
    if (option.state & QStyle::State_HasFocus) {
      painter->save();
      const bool selected = option.state & QStyle::State_Selected;
      QPen pen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
      pen.setStyle(Qt::DotLine);
      painter->setPen(pen);
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
      painter->restore();
    }
  }
};

// A list's entries as the view asks for them: a text becomes a QString only when its row is drawn
// or searched, so that a folder of 100,000 names costs the view what the rows on the screen cost,
// not an item object per name.
class ListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  void Replace(const TextList& items, const std::vector<int>& indent) {
    beginResetModel();
    items_ = items;
    indent_ = indent;
    endResetModel();
  }
  int Count() const { return static_cast<int>(items_.size()); }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : Count(); }
  QVariant data(const QModelIndex& index, int role) const override {
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= Count()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return ToQString(items_[row]);
    if (role == Qt::UserRole && row < static_cast<int>(indent_.size()) && indent_[row] != 0) {
      return indent_[row];
    }
    return {};
  }

 private:
  TextList items_;
  std::vector<int> indent_;
};

class ListPeer : public QtPeer {
 public:
  ListPeer(const WidgetDesc& desc, QWidget* parent, WidgetSink& sink)
      : QtPeer(new Reporting<QListView>(parent, sink), sink),
        list_(static_cast<QListView*>(widget_)),
        model_(new ListModel(list_)),
        delegate_(new ListDelegate(list_)) {
    list_->setModel(model_);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    list_->setItemDelegate(delegate_);
    // The user's selection only: a list that takes the focus with no current entry makes its first
    // entry current without selecting it, which reports nothing.
    QObject::connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, [this] {
      if (applying_) return;
      const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
      if (!selected.isEmpty()) sink_.NativeItemSelected(selected.first().row());
    });
    QObject::connect(list_, &QAbstractItemView::doubleClicked, [this](const QModelIndex& index) {
      const int row = index.row();
      // After Qt has finished with the click: opening an entry replaces every entry.
      QMetaObject::invokeMethod(
          list_, [this, row] { sink_.NativeItemActivated(row); }, Qt::QueuedConnection);
    });
    Apply(desc);
  }

 protected:
  void ApplyKind(const WidgetDesc& old) override {
    // The selection model's own signals keep the view drawn and scrolled: only the report of the
    // program's change back to the program is held back.
    applying_ = true;
    const ListPart& list = desc_.As<ListPart>();
    const ListPart& shown = old.As<ListPart>();
    const bool fresh = model_->Count() != static_cast<int>(list.items.size());
    if (fresh || list.items != shown.items || list.indent != shown.indent ||
        list.item_height != shown.item_height) {
      delegate_->item_height = list.item_height > 0 ? list.item_height : 13;
      model_->Replace(list.items, list.indent);
    }
    if (list.index < 0) {
      list_->selectionModel()->clear();
    } else if (list_->currentIndex().row() != list.index) {
      list_->selectionModel()->setCurrentIndex(model_->index(list.index),
                                               QItemSelectionModel::ClearAndSelect);
    }
    applying_ = false;
    list_->setFocusPolicy(desc_.tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
  }

 private:
  bool applying_ = false;
  QListView* list_;
  ListModel* model_;
  ListDelegate* delegate_;
};

FormPeer* FormOf(QWidget* widget) {
  if (!widget) return nullptr;
  auto it = Peers().find(widget->window());
  return it == Peers().end() ? nullptr : dynamic_cast<FormPeer*>(it->second);
}

// The keyboard stops within `container` in the framework's order, depth first as the dialog
// manager walks them on Windows: a control that is a tab stop, the entry radio of a radio group.
void CollectTabStops(const QWidget* container, std::vector<QWidget*>& stops) {
  std::vector<QWidget*> order;
  if (const auto it = TabOrders().find(container); it != TabOrders().end()) {
    for (const QPointer<QWidget>& w : it->second) {
      if (w && w->parentWidget() == container) order.push_back(w);
    }
  }
  for (QObject* child : container->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w && Peers().contains(w) && std::find(order.begin(), order.end(), w) == order.end()) {
      order.push_back(w);
    }
  }
  for (QWidget* w : order) {
    if (w->isHidden() || !w->isEnabled()) continue;
    QtPeer* peer = Peers()[w];
    if (auto* group = dynamic_cast<RadioGroupPeer*>(peer)) {
      if (QWidget* stop = group->TabStop()) stops.push_back(stop);
      continue;
    }
    if (peer->Desc().tab_stop && (w->focusPolicy() & Qt::TabFocus)) stops.push_back(w);
    CollectTabStops(w, stops);
  }
}

// Tab and Shift+Tab in a form: the next or previous stop, round the form.
void MoveFocus(QWidget* window, QWidget* focus, bool forward) {
  std::vector<QWidget*> stops;
  CollectTabStops(window, stops);
  if (stops.empty()) return;
  // A radio counts as its group's stop.
  auto same = [focus](const QWidget* stop) {
    return stop == focus || (focus && qobject_cast<QRadioButton*>(focus) &&
                             stop->parentWidget() == focus->parentWidget());
  };
  const auto it = std::find_if(stops.begin(), stops.end(), same);
  const int count = static_cast<int>(stops.size());
  int index = forward ? 0 : count - 1;
  if (it != stops.end()) {
    index = (static_cast<int>(it - stops.begin()) + (forward ? 1 : count - 1)) % count;
  }
  stops[index]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// The peer of `widget` or of its nearest parent that has one: Qt reports on the inner widgets of
// a peer too (a list's viewport).
QtPeer* PeerAtOrAbove(QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    if (auto it = Peers().find(widget); it != Peers().end()) return it->second;
  }
  return nullptr;
}

// The menu key and Shift+F10, as the systems that Qt runs on ask for a context menu by keyboard.
bool AsksForMenu(const QKeyEvent& key, Qt::KeyboardModifiers modifiers) {
  return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
         (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// Enter and Escape go to the framework before the focused widget sees them, Tab and the arrow keys
// in a radio group walk the framework's order, and a form disabled under a modal one takes no
// input.
class InputFilter : public QObject {
 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (!object->isWidgetType()) return false;
    FormPeer* form = FormOf(static_cast<QWidget*>(object));
    if (!form) return false;
    switch (event->type()) {
      case QEvent::KeyPress: {
        if (form->InputBlocked()) return true;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            (modifiers & ~Qt::ShiftModifier) == 0) {
          MoveFocus(static_cast<QWidget*>(object)->window(), QApplication::focusWidget(),
                    key->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
          return true;
        }
        if (AsksForMenu(*key, modifiers)) {
          if (QtPeer* peer = PeerAtOrAbove(static_cast<QWidget*>(object))) {
            peer->Sink().NativeContextMenu(std::nullopt);
          }
          return true;
        }
        if (modifiers) return false;
        if (auto* radio = qobject_cast<QRadioButton*>(static_cast<QWidget*>(object))) {
          auto* group = dynamic_cast<RadioGroupPeer*>(Peers()[radio->parentWidget()]);
          const int key_code = key->key();
          const int step = key_code == Qt::Key_Down || key_code == Qt::Key_Right ? 1
                           : key_code == Qt::Key_Up || key_code == Qt::Key_Left  ? -1
                                                                                 : 0;
          if (group && step != 0) {
            group->Step(radio, step);
            return true;
          }
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
          return form->Sink().NativeDialogKey(DialogKey::kEnter);
        }
        if (key->key() == Qt::Key_Escape) return form->Sink().NativeDialogKey(DialogKey::kEscape);
        return false;
      }
      case QEvent::ContextMenu: {
        // The keyboard's requests were taken as keys above; Qt's own would ask a second time.
        const auto* request = static_cast<QContextMenuEvent*>(event);
        if (form->InputBlocked() || request->reason() != QContextMenuEvent::Mouse) return true;
        auto* widget = static_cast<QWidget*>(object);
        QtPeer* peer = PeerAtOrAbove(widget);
        if (!peer) return false;
        const QPoint at = widget->mapTo(static_cast<QWidget*>(peer->Handle()), request->pos());
        peer->Sink().NativeContextMenu(Point{at.x(), at.y()});
        return true;
      }
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        return form->InputBlocked();
      default:
        return false;
    }
  }
};

MessageResult ToResult(QMessageBox::StandardButton button) {
  return button == QMessageBox::Ok ? MessageResult::kOk : MessageResult::kCancel;
}

class QtBackend : public Backend {
 public:
  // Qt on `platform` (empty: Qt's own choice).
  explicit QtBackend(const std::string& platform) {
    App(platform);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ToQImage(ApplicationIcon()))));
    App().installEventFilter(&filter_);
  }

  std::unique_ptr<Widget> CreateWidget(const WidgetDesc& desc, Widget* parent,
                                       WidgetSink& sink) override {
    QWidget* native_parent = parent ? static_cast<QWidget*>(parent->Handle()) : nullptr;
    switch (desc.Kind()) {
      case WidgetKind::kForm:
        return std::make_unique<FormPeer>(desc, sink);
      case WidgetKind::kLabel:
      case WidgetKind::kStaticText:
        return std::make_unique<TextPeer>(desc, native_parent, sink);
      case WidgetKind::kGlyphButton:
        return std::make_unique<ButtonPeer>(desc, native_parent, sink);
      case WidgetKind::kImage:
        return std::make_unique<ImagePeer>(desc, native_parent, sink);
      case WidgetKind::kPanel:
      case WidgetKind::kGroupBox:
        return std::make_unique<PanelPeer>(desc, native_parent, sink);
      case WidgetKind::kRadioGroup:
        return std::make_unique<RadioGroupPeer>(desc, native_parent, sink);
      case WidgetKind::kCheckBox:
        return std::make_unique<CheckBoxPeer>(desc, native_parent, sink);
      case WidgetKind::kSpeedButton:
        return std::make_unique<SpeedButtonPeer>(desc, native_parent, sink);
      case WidgetKind::kComboBox:
        return std::make_unique<ComboPeer>(desc, native_parent, sink);
      case WidgetKind::kListBox:
        return std::make_unique<ListPeer>(desc, native_parent, sink);
      default:
        break;
    }
    throw std::logic_error("no native peer for this kind of control");
  }

  void SetTabOrder(const std::vector<Widget*>& siblings) override {
    if (siblings.empty()) return;
    const QWidget* parent = static_cast<QWidget*>(siblings.front()->Handle())->parentWidget();
    std::vector<QPointer<QWidget>>& order = TabOrders()[parent];
    order.clear();
    for (Widget* sibling : siblings) order.emplace_back(static_cast<QWidget*>(sibling->Handle()));
  }

  Size TextExtent(const Font& font, const std::string& text) override {
    const QSize size = QFontMetrics(ToQFont(font))
                           .size(Qt::TextShowMnemonic | Qt::TextSingleLine, ToQString(text));
    return {size.width(), size.height()};
  }

  Size FrameSize(FormBorder) override {
    // The window manager draws the frame; positions and sizes go to Qt as outer position and
    // client size.
    return {0, 0};
  }

  // The window manager's frame, as Qt learnt it from the manager once it framed the window.
  Size DrawnFrameSize(Widget& form, FormBorder) override {
    const QWindow* window = static_cast<QWidget*>(form.Handle())->windowHandle();
    if (!window) return {};
    const QMargins margins = window->frameMargins();
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
  }

  Size ScreenSize() override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {0, 0};
    return {screen->size().width(), screen->size().height()};
  }

  // Qt's available geometry: the screen less the panels that reserve its edges.
  Rect WorkArea(const Rect& outer) override {
    const QScreen* screen = QGuiApplication::screenAt(
        QPoint(outer.left + outer.width / 2, outer.top + outer.height / 2));
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QRect area = screen->availableGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
  }

  void SetBusy(bool busy) override {
    if (busy) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
      QApplication::restoreOverrideCursor();
    }
  }

  // Qt lays windows out in device-independent pixels and scales them to the screen itself.
  double DevicePixelRatio() override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
  }

  Pixels ApplicationIcon() override {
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
    if (icon == MessageIcon::kError) qt_icon = QMessageBox::Critical;
    QMessageBox::StandardButtons qt_buttons = QMessageBox::Ok;
    if (buttons == MessageButtons::kOkCancel) qt_buttons |= QMessageBox::Cancel;
    const QMessageBox::StandardButton first = QMessageBox::Ok;
    QWidget* parent = owner ? static_cast<QWidget*>(owner->Handle()) : nullptr;
    QMessageBox box(qt_icon, ToQString(caption), ToQString(text), qt_buttons, parent);
    box.setDefaultButton(first);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // Shown and activated before its loop, so that it has the keyboard focus even where it is the
    // first window of the program and no window manager hands the focus on: Enter answers it.
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    return clicked ? ToResult(box.standardButton(const_cast<QAbstractButton*>(clicked)))
                   : MessageResult::kCancel;
  }

  int TrackPopupMenu(Widget& owner, Point at, const std::vector<MenuEntry>& entries) override {
    auto* widget = static_cast<QWidget*>(owner.Handle());
    QMenu menu(widget);
    std::vector<QAction*> actions;
    QActionGroup* radios = nullptr;  // the run of radio entries being added
    for (const MenuEntry& entry : entries) {
      if (entry.separator) {
        actions.push_back(menu.addSeparator());
        radios = nullptr;
        continue;
      }
      QAction* action = menu.addAction(ToQString(entry.text));
      action->setEnabled(entry.enabled);
      if (entry.mark == MenuMark::kRadio) {
        if (!radios) radios = new QActionGroup(&menu);
        action->setCheckable(true);
        action->setActionGroup(radios);
      } else {
        radios = nullptr;
        action->setCheckable(entry.checked);  // an unchecked one shows no empty box
      }
      action->setChecked(entry.checked);
      actions.push_back(action);
    }
    const QAction* chosen = menu.exec(widget->mapToGlobal(QPoint(at.x, at.y)));
    const auto it = std::find(actions.begin(), actions.end(), chosen);
    return chosen && it != actions.end() ? static_cast<int>(it - actions.begin()) : -1;
  }

  std::string ScreenName(Widget& form) override {
    const QScreen* screen = static_cast<QWidget*>(form.Handle())->screen();
    return screen ? screen->name().toStdString() : std::string();
  }

  ShowState StartupShowState() override { return ShowState::kNormal; }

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

// Whether Qt has the platform plugin `name` ("wayland" for libqwayland-*.so) in its plugin folders.
bool HasPlatformPlugin(const std::string& name) {
  const QString pattern = QStringLiteral("libq%1*.so").arg(QString::fromStdString(name));
  for (const QString& folder : QCoreApplication::libraryPaths()) {
    if (!QDir(folder + QStringLiteral("/platforms")).entryList({pattern}, QDir::Files).isEmpty()) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::unique_ptr<Backend> MakeQtBackend(const DisplayChoice& display) {
  // Without its Wayland plugin Qt would end the process on a Wayland-only display: the windows
  // go through Xwayland where it answers, and the reports to standard error where not.
  std::string reason;
  const std::optional<std::string> platform =
      QtPlatformFor(display, HasPlatformPlugin("wayland"), reason);
  if (!platform) return MakeStderrBackend(reason);
  return std::make_unique<QtBackend>(*platform);
}

}  // namespace dorvane::ui::backend

// The entry of the module "qt-windows".
extern "C" const dorvane::ui::backend::QtBackendModule* dorvane_qt_backend_module() {
  static const dorvane::ui::backend::QtBackendModule module{&dorvane::ui::backend::MakeQtBackend};
  return &module;
}
