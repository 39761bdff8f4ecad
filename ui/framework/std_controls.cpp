/*
 * Implements the label, static text, glyph button and image controls. Each setter stores its
 * field, calls AdjustSize where the text's size may change, and calls Changed so that FillDesc
 * passes the new state to the backend. BitBtn chooses the kind's own glyph while none is set,
 * scales it by glyph_side_, makes it transparent and keeps the result in shown_glyph_. Image keeps
 * its picture behind a shared pointer, which is null when there is no picture.
 */
#include "ui/framework/std_controls.h"

#include <utility>

#include "ui/framework/form.h"
#include "ui/framework/glyphs.h"

namespace dorvane::ui {

namespace {

// Size of a text on one line; an empty text keeps the height of a line.
Size MeasureLine(const ui::Font& font, const std::string& text, bool show_accel) {
  // The backend measures with accelerators processed; without them every "&" shows.
  std::string measured;
  // With accelerators off, each '&' is doubled so that the backend, which always processes
  // accelerators, measures it as a visible character; for example, "A&B" becomes "A&&B".
  for (char c : text) {
    measured += c;
    if (c == '&' && !show_accel) measured += '&';
  }
  backend::Backend& backend = backend::CurrentBackend();
  // When nothing is left after accelerator processing, the width is 0 and the height is that of
  // "X", so the control stays one line tall.
  if (backend::StripAccelerator(measured).empty()) return {0, backend.TextExtent(font, "X").height};
  return backend.TextExtent(font, measured);
}

}  // namespace

Label::Label(Component* owner) : Control(owner, backend::WidgetKind::kLabel) {
  SetParentColor(true);
}

void Label::SetAutoSize(bool auto_size) {
  auto_size_ = auto_size;
  AdjustSize();
}

void Label::SetShowAccelChar(bool show) {
  show_accel_char_ = show;
  AdjustSize();
  Changed();
}

void Label::SetTransparent(bool transparent) {
  transparent_ = transparent;
  Changed();
}

void Label::AdjustSize() {
  if (!auto_size_) return;
  const Size size = MeasureLine(Font(), Text(), show_accel_char_);
  if (size.width != Width() || size.height != Height()) {
    // The position is kept; SetBounds is skipped when the size already matches.
    SetBounds(Left(), Top(), size.width, size.height);
  }
}

void Label::FillDesc(backend::WidgetDesc& desc) const {
  desc.Fill(backend::TextPart{show_accel_char_, false, false, transparent_});
}

StaticText::StaticText(Component* owner) : Control(owner, backend::WidgetKind::kStaticText) {
  SetParentColor(true);
}

void StaticText::SetAutoSize(bool auto_size) {
  auto_size_ = auto_size;
  AdjustSize();
}

void StaticText::SetBorderStyle(StaticBorder border) {
  border_ = border;
  AdjustSize();
  Changed();
}

void StaticText::SetShowAccelChar(bool show) {
  show_accel_char_ = show;
  AdjustSize();
  Changed();
}

void StaticText::AdjustSize() {
  if (!auto_size_) return;
  Size size = MeasureLine(Font(), Text(), show_accel_char_);
  if (border_ == StaticBorder::kSunken) {
    // A sunken border adds 2 to each dimension; for example, 40 x 13 becomes 42 x 15.
    size.width += 2;
    size.height += 2;
  }
  if (size.width != Width() || size.height != Height()) {
    SetBounds(Left(), Top(), size.width, size.height);
  }
}

void StaticText::FillDesc(backend::WidgetDesc& desc) const {
  desc.Fill(
      backend::TextPart{show_accel_char_, !auto_size_, border_ == StaticBorder::kSunken, false});
}

BitBtn::BitBtn(Component* owner) : Control(owner, backend::WidgetKind::kGlyphButton) {
  SetTabStop(true);
}

// OK turns default_ on and Cancel turns cancel_ on, but no kind turns either one off. Custom
// leaves the caption, the flags and the modal result as they were.
void BitBtn::SetKind(BitBtnKind kind) {
  kind_ = kind;
  switch (kind) {
    case BitBtnKind::kOK:
      SetText("OK");
      default_ = true;
      modal_result_ = MessageResult::kOk;
      break;
    case BitBtnKind::kCancel:
      SetText("Cancel");
      cancel_ = true;
      modal_result_ = MessageResult::kCancel;
      break;
    case BitBtnKind::kClose:
      SetText("&Close");
      modal_result_ = MessageResult::kNone;
      break;
    case BitBtnKind::kCustom:
      break;
  }
  // Passed to the form because default_ may have changed.
  if (Form* form = ParentForm()) form->UpdateDefaultFrames();
  ShownGlyphChanged();
}

void BitBtn::SetGlyph(const Pixels& glyph) {
  glyph_ = glyph;
  ShownGlyphChanged();
}

void BitBtn::SetDefault(bool is_default) {
  default_ = is_default;
  if (Form* form = ParentForm()) form->UpdateDefaultFrames();
}

void BitBtn::SetCancel(bool cancel) {
  cancel_ = cancel;
}

void BitBtn::SetDefaultFrame(bool frame) {
  // If the frame state is unchanged, no redraw is requested.
  if (frame == default_frame_) return;
  default_frame_ = frame;
  Changed();
}

void BitBtn::Click() {
  Form* form = ParentForm();
  // A Close button on a form closes the form and skips both the modal result and Control::Click.
  // Without a form, it falls through like any other kind.
  if (kind_ == BitBtnKind::kClose && form) {
    form->Close();
    return;
  }
  // The modal result is set before Control::Click runs.
  if (form) form->SetModalResult(modal_result_);
  Control::Click();
}

// Made once per change of the kind or the glyph, so that the peer redraws it only then.
void BitBtn::ShownGlyphChanged() {
  // A glyph set with SetGlyph takes precedence over the kind's glyph. A Custom button with no
  // glyph set ends up with a null shown_glyph_.
  const Pixels* glyph = &glyph_;
  if (glyph_.Empty()) {
    switch (kind_) {
      case BitBtnKind::kOK:
        glyph = &OkGlyph();
        break;
      case BitBtnKind::kCancel:
        glyph = &CancelGlyph();
        break;
      case BitBtnKind::kClose:
        glyph = &CloseGlyph();
        break;
      case BitBtnKind::kCustom:
        break;
    }
  }
  if (glyph->Empty()) {
    shown_glyph_ = nullptr;
  } else {
    // Each side is scaled from 16 to glyph_side_; for example, a side of 24 turns a 16 x 16 glyph
    // into 24 x 24. Scaling happens before transparency, so the bottom-left colour stays exact.
    const int width = ScaledBy(glyph->width, glyph_side_, 16);
    const int height = ScaledBy(glyph->height, glyph_side_, 16);
    shown_glyph_ = std::make_shared<const Pixels>(
        WithTransparentBottomLeft(ScaledGlyph(*glyph, width, height)));
  }
  Changed();
}

void BitBtn::ScaleExtras(int to, int from) {
  // For example, scaling 16 by 120/96 gives ScaledBy(16, 120, 96) = 20. Each scaling rounds the
  // previous value, so the rounding accumulates.
  glyph_side_ = ScaledBy(glyph_side_, to, from);
  ShownGlyphChanged();
}

void BitBtn::FillDesc(backend::WidgetDesc& desc) const {
  desc.Fill(backend::GlyphButtonPart{shown_glyph_, default_frame_});
}

Image::Image(Component* owner) : Control(owner, backend::WidgetKind::kImage) {
  SetParentColor(true);
}

const Pixels& Image::Picture() const {
  return backend::PixelsOf(picture_);
}

void Image::SetPicture(const Pixels& picture) {
  // The picture is copied here; Take then keeps the copy.
  Take(Pixels(picture));
}

void Image::Take(Pixels picture) {
  // An empty picture leaves picture_ null, so HasPicture is false.
  picture_ = picture.Empty() ? nullptr : std::make_shared<const Pixels>(std::move(picture));
  Changed();
}

// `stride` is counted in pixels, so `rgb` must hold (height - 1) * stride + width pixels.
void Image::SetPixels(int width, int height, const uint32_t* rgb, std::size_t stride) {
  Pixels picture;
  if (width > 0 && height > 0) {
    picture.width = width;
    picture.height = height;
    picture.argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
      const uint32_t* row = rgb + static_cast<std::size_t>(y) * stride;
      uint32_t* out = picture.argb.data() + static_cast<std::size_t>(y) * width;
      // The top byte is forced to 0xFF whatever the input holds.
      for (int x = 0; x < width; ++x) out[x] = 0xFF000000u | row[x];
    }
  }
  Take(std::move(picture));
}

void Image::SetPixels(int width, int height, std::vector<uint32_t> rgb) {
  // A buffer shorter than width * height clears the picture. A longer one is cut down to size: for
  // example, 8 pixels for a 3 x 2 image keeps the first 6.
  if (width <= 0 || height <= 0 ||
      rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    Clear();
    return;
  }
  rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (uint32_t& pixel : rgb) pixel |= 0xFF000000u;
  Take(Pixels{width, height, std::move(rgb)});
}

void Image::Clear() {
  Take(Pixels{});
}

void Image::SetCenter(bool center) {
  center_ = center;
  Changed();
}

void Image::SetPixelRatio(double ratio) {
  // A ratio of zero or less is stored as 1.
  pixel_ratio_ = ratio > 0 ? ratio : 1.0;
  Changed();
}

void Image::FillDesc(backend::WidgetDesc& desc) const {
  desc.Fill(backend::ImagePart{picture_, center_, pixel_ratio_});
}

}  // namespace dorvane::ui
