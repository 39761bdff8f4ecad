#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/control.h"

// The standard controls of the error window and the about box.
namespace dorvane::ui {

// A line of text drawn on its parent; sizes itself to its text while AutoSize holds.
class Label : public Control {
 public:
  explicit Label(Component* owner);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size);
  // Whether "&" marks an accelerator ("&&" shows one "&").
  bool ShowAccelChar() const { return show_accel_char_; }
  void SetShowAccelChar(bool show);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);

 protected:
  bool Windowed() const override { return false; }
  void FillDesc(ui::backend::WidgetDesc& desc) const override;
  void AdjustSize() override;

 private:
  bool auto_size_ = true;
  bool show_accel_char_ = true;
  bool transparent_ = false;
};

enum class StaticBorder { kNone, kSunken };

// Text in a window of its own, left-aligned and wrapped at word boundaries within its bounds
// (cut at its edges) while AutoSize is off; a single line sized to the text while it is on.
class StaticText : public Control {
 public:
  explicit StaticText(Component* owner);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size);
  StaticBorder BorderStyle() const { return border_; }
  void SetBorderStyle(StaticBorder border);
  bool ShowAccelChar() const { return show_accel_char_; }
  void SetShowAccelChar(bool show);

 protected:
  void FillDesc(ui::backend::WidgetDesc& desc) const override;
  void AdjustSize() override;

 private:
  bool auto_size_ = true;
  StaticBorder border_ = StaticBorder::kNone;
  bool show_accel_char_ = true;
};

// The standard kinds of glyph button: each brings its caption and glyph; OK is also the default
// button and ends a modal form with OK; Close closes its form.
enum class BitBtnKind { kCustom, kOK, kCancel, kClose };

// A push button with a 16 x 16 glyph beside its caption, drawn larger on a denser screen; the
// glyph's bottom-left pixel colour is transparent.
class BitBtn : public Control {
 public:
  explicit BitBtn(Component* owner);

  BitBtnKind Kind() const { return kind_; }
  void SetKind(BitBtnKind kind);
  // The glyph as set; empty for the kind's own.
  const Pixels& Glyph() const { return glyph_; }
  void SetGlyph(const Pixels& glyph);
  // Enter clicks the default button when no other button has the focus.
  bool Default() const { return default_; }
  void SetDefault(bool is_default);
  // Escape clicks the cancel button.
  bool Cancel() const { return cancel_; }
  void SetCancel(bool cancel);
  // Set as the form's modal result by a click.
  MessageResult ModalResult() const { return modal_result_; }
  void SetModalResult(MessageResult result) { modal_result_ = result; }

  void Click() override;

 protected:
  bool Focusable() const override { return true; }
  bool IsButton() const override { return true; }
  void FillDesc(ui::backend::WidgetDesc& desc) const override;
  // The glyph grows with the text on a denser screen.
  void ScaleExtras(int to, int from) override;

 private:
  friend class Form;
  void SetDefaultFrame(bool frame);
  void ShownGlyphChanged();

  BitBtnKind kind_ = BitBtnKind::kCustom;
  Pixels glyph_;
  ui::backend::PixelsRef shown_glyph_;  // the kind's glyph or the one set, made transparent
  int glyph_side_ = 16;  // a 16 x 16 glyph's side on the screen the form is laid out for
  bool default_ = false;
  bool cancel_ = false;
  bool default_frame_ = false;
  MessageResult modal_result_ = MessageResult::kNone;
};

// Shows a copy of a picture at its natural size, from the top-left corner or centred (and cut off
// by the control's edges when larger); the parent's colour shows where the picture does not cover
// the control.
class Image : public Control {
 public:
  explicit Image(Component* owner);
  // The picture held, as 0xAARRGGBB pixels; empty (0 x 0) for no picture.
  const Pixels& Picture() const;
  bool HasPicture() const { return picture_ != nullptr; }
  void SetPicture(const Pixels& picture);
  // Takes a copy of width x height opaque pixels 0x00RRGGBB, rows from the top, `stride` pixels
  // apart (the top byte is ignored). A side of 0 or less leaves no picture.
  void SetPixels(int width, int height, const uint32_t* rgb, std::size_t stride);
  // The same for a tightly packed buffer of width * height pixels, which the image keeps.
  void SetPixels(int width, int height, std::vector<uint32_t> rgb);
  // Drops the picture: the control shows only its parent's colour.
  void Clear();
  bool Center() const { return center_; }
  void SetCenter(bool center);
  // Picture pixels per pixel of the control: above 1, the picture is drawn that much smaller, in
  // the screen's own pixels where the system scales the windows (see Screen::PixelRatio).
  double PixelRatio() const { return pixel_ratio_; }
  void SetPixelRatio(double ratio);
  // Kept for the design; pictures are always shown whole at once.
  bool IncrementalDisplay() const { return incremental_display_; }
  void SetIncrementalDisplay(bool incremental) { incremental_display_ = incremental; }

 protected:
  bool Windowed() const override { return false; }
  void FillDesc(ui::backend::WidgetDesc& desc) const override;

 private:
  // Holds `picture`, none when it is empty; the peer shares it.
  void Take(Pixels picture);

  ui::backend::PixelsRef picture_;
  bool center_ = false;
  double pixel_ratio_ = 1.0;
  bool incremental_display_ = false;
};

}  // namespace dorvane::ui
