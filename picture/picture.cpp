#include "picture/picture.h"

#include <algorithm>
#include <vector>

#include "base/errors.h"
#include "picture/bitmap_layout.h"
#include "picture/block_average.h"
#include "picture/decoder_input.h"
#include "picture/photo_orientation.h"
#include "picture/run_length.h"
#include "picture/scaled_drawing.h"
#include "picture/system_decoder.h"
#include "platform/file_bytes.h"

namespace dorvane::picture {

// What a picture reads its pixels from.
class Picture::Source {
 public:
  virtual ~Source() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  // The pixels held, which a photo decoded at a smaller scale has fewer of than its own size.
  virtual int32_t PixelWidth() const { return Width(); }
  virtual int32_t PixelHeight() const { return Height(); }
  // Fills one output row from pixel row `y`, taking the pixel columns `columns`.
  virtual void Row(int32_t y, const std::vector<int32_t>& columns, uint32_t* out) const = 0;
  // The pixels held, for smooth drawing; valid while the source is.
  virtual PixelSource Pixels() const = 0;
  // Whether a drawing may read every pixel: not where a few bytes of the file claim a huge
  // picture (a run-length bitmap), which is sampled down to a bounded size first.
  virtual bool AveragedInFull() const { return true; }
  // Makes `copy` (sized already) the pixels averaged in blocks of factor x factor, where the
  // source has a faster way to than scaled drawing; false where it has none.
  virtual bool AverageBlocks(int32_t, DecodedPicture&) const { return false; }
};

// The picture averaged down to a copy of its pixels `factor` times smaller, as shown.
struct Picture::Reduced {
  int32_t factor = 1;
  DecodedPicture copy;
};

namespace {

// Uncompressed bitmap rows: where the file's bytes lie, or palette indices a run-length bitmap was
// expanded into.
class BitmapSource final : public Picture::Source {
 public:
  BitmapSource(std::shared_ptr<const uint8_t> bytes, BitmapLayout layout)
      : bytes_(std::move(bytes)), layout_(std::move(layout)) {}
  int32_t Width() const override { return layout_.width; }
  int32_t Height() const override { return layout_.height; }
  void Row(int32_t y, const std::vector<int32_t>& columns, uint32_t* out) const override {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      out[i] = BitmapPixel(bytes_.get(), layout_, columns[i], y);
    }
  }
  PixelSource Pixels() const override {
    PixelSource pixels{nullptr, layout_.width, layout_.height, 0, kUpright, {}};
    pixels.rows = [this](int32_t y, int32_t left, int32_t count, uint32_t* out) {
      BitmapRow(bytes_.get(), layout_, y, left, count, out);
    };
    return pixels;
  }
  // The common layouts of large pictures, averaged straight from the file's bytes.
  bool AverageBlocks(int32_t factor, DecodedPicture& copy) const override {
    if (!BlockAveraged(layout_)) return false;
    AverageBitmapBlocks(bytes_.get(), layout_, factor, copy.pixels.data());
    return true;
  }

 private:
  std::shared_ptr<const uint8_t> bytes_;
  BitmapLayout layout_;
};

// A run-length bitmap's palette indices. Rows the stream never drew are palette entry 0 and are
// never read: their memory, zeroed by the system, is never brought in, whatever the picture claims.
class RunLengthSource final : public Picture::Source {
 public:
  RunLengthSource(std::shared_ptr<const uint8_t> indices, BitmapLayout layout,
                  std::vector<bool> drawn_rows)
      : indices_(std::move(indices)),
        layout_(std::move(layout)),
        drawn_rows_(std::move(drawn_rows)),
        blank_row_(layout_.stride == 0 ? 1 : layout_.stride, 0) {
    blank_layout_ = layout_;
    blank_layout_.height = 1;
  }
  int32_t Width() const override { return layout_.width; }
  int32_t Height() const override { return layout_.height; }
  void Row(int32_t y, const std::vector<int32_t>& columns, uint32_t* out) const override {
    const auto file_row = static_cast<std::size_t>(layout_.height - 1 - y);
    const bool drawn = file_row < drawn_rows_.size() && drawn_rows_[file_row];
    for (std::size_t i = 0; i < columns.size(); ++i) {
      out[i] = drawn ? BitmapPixel(indices_.get(), layout_, columns[i], y)
                     : BitmapPixel(blank_row_.data(), blank_layout_, columns[i], 0);
    }
  }
  PixelSource Pixels() const override {
    PixelSource pixels{nullptr, layout_.width, layout_.height, 0, kUpright, {}};
    pixels.rows = [this](int32_t y, int32_t left, int32_t count, uint32_t* out) {
      std::vector<int32_t> columns(static_cast<std::size_t>(count));
      for (int32_t x = 0; x < count; ++x) columns[static_cast<std::size_t>(x)] = left + x;
      Row(y, columns, out);
    };
    return pixels;
  }
  bool AveragedInFull() const override { return false; }

 private:
  std::shared_ptr<const uint8_t> indices_;
  BitmapLayout layout_;
  std::vector<bool> drawn_rows_;
  std::vector<uint8_t> blank_row_;
  BitmapLayout blank_layout_;
};

// Pixels the system decoded.
class DecodedSource final : public Picture::Source {
 public:
  explicit DecodedSource(picture::DecodedPicture picture) : picture_(std::move(picture)) {}
  int32_t Width() const override { return picture_.width; }
  int32_t Height() const override { return picture_.height; }
  void Row(int32_t y, const std::vector<int32_t>& columns, uint32_t* out) const override {
    const uint32_t* row = picture_.pixels.data() + static_cast<std::size_t>(y) * picture_.width;
    for (std::size_t i = 0; i < columns.size(); ++i) out[i] = row[columns[i]];
  }
  PixelSource Pixels() const override {
    return {picture_.pixels.data(),
            picture_.width,
            picture_.height,
            static_cast<std::size_t>(picture_.width),
            kUpright,
            {}};
  }

 private:
  picture::DecodedPicture picture_;
};

// A photo: its own size, with the pixels the system decoded at the scale it chose, shown turned
// as its file records.
class PhotoSource final : public Picture::Source {
 public:
  PhotoSource(picture::DecodedPhoto photo, PhotoOrientation orientation)
      : photo_(std::move(photo)), orientation_(orientation) {}
  int32_t Width() const override { return Shown(photo_.header.width, photo_.header.height); }
  int32_t Height() const override { return Shown(photo_.header.height, photo_.header.width); }
  int32_t PixelWidth() const override { return Shown(photo_.picture.width, photo_.picture.height); }
  int32_t PixelHeight() const override {
    return Shown(photo_.picture.height, photo_.picture.width);
  }
  void Row(int32_t y, const std::vector<int32_t>& columns, uint32_t* out) const override {
    const picture::DecodedPicture& stored = photo_.picture;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const StoredPoint at =
          StoredPosition(orientation_, stored.width, stored.height, columns[i], y);
      out[i] = stored.pixels[static_cast<std::size_t>(at.y) * stored.width + at.x];
    }
  }
  PixelSource Pixels() const override {
    return {photo_.picture.pixels.data(),
            photo_.picture.width,
            photo_.picture.height,
            static_cast<std::size_t>(photo_.picture.width),
            orientation_,
            {}};
  }

 private:
  // `along` of a stored size, or `across` where the photo is shown turned a quarter.
  int32_t Shown(int32_t along, int32_t across) const {
    return SwapsAxes(orientation_) ? across : along;
  }

  picture::DecodedPhoto photo_;
  PhotoOrientation orientation_;
};

class EmptySource final : public Picture::Source {
 public:
  int32_t Width() const override { return 0; }
  int32_t Height() const override { return 0; }
  void Row(int32_t, const std::vector<int32_t>&, uint32_t*) const override {}
  PixelSource Pixels() const override { return {}; }
};

[[noreturn]] void InvalidGraphic(const std::string& message) {
  throw Error("EInvalidGraphic", message);
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Kinds the system's photo decoder reads.
bool IsPhotoExtension(const std::string& kind_name) {
  for (const char* photo : {"jpg", "jpeg", "jpe", "jfif", "png", "gif", "tif", "tiff", "webp"}) {
    if (kind_name == photo) return true;
  }
  return false;
}

// The extension of `path` without its dot; "" when the file name has none.
std::string Extension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t separator = path.find_last_of("\\/:");
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return "";
  return path.substr(dot + 1);
}

std::unique_ptr<const Picture::Source> Decode(platform::FileBytes bytes,
                                              picture::PictureKind kind) {
  Result<picture::DecodedPicture> decoded =
      picture::DecodePicture(bytes.data.get(), bytes.size, kind);
  if (!decoded) InvalidGraphic("Bitmap image is not valid");
  return std::make_unique<DecodedSource>(std::move(*decoded));
}

}  // namespace

Picture::Picture() : source_(std::make_unique<EmptySource>()) {}
Picture::~Picture() = default;
Picture::Picture(Picture&&) noexcept = default;
Picture& Picture::operator=(Picture&&) noexcept = default;

int32_t Picture::Width() const {
  return source_->Width();
}
int32_t Picture::Height() const {
  return source_->Height();
}

void Picture::LoadFromFile(const std::string& path) {
  const std::string extension = Extension(path);
  const std::string kind_name = Lower(extension);
  picture::PictureKind kind = picture::PictureKind::kBitmap;
  const bool photo = IsPhotoExtension(kind_name);
  if (kind_name == "bmp") {
    kind = picture::PictureKind::kBitmap;
  } else if (kind_name == "ico") {
    kind = picture::PictureKind::kIcon;
  } else if (kind_name == "wmf" || kind_name == "emf") {
    kind = picture::PictureKind::kMetafile;
  } else if (!photo) {
    InvalidGraphic("Unknown picture file extension (." + extension + ")");
  }

  Result<platform::FileBytes> bytes = platform::ReadFileBytes(path);
  if (!bytes) {
    throw Error("EFOpenError", "Cannot open file \"" + path + "\". " + bytes.failure().reason);
  }
  if (photo) {
    LoadPhotoFromBytes(std::move(*bytes));
  } else {
    LoadFromBytes(std::move(*bytes), kind);
  }
}

void Picture::LoadFromBytes(platform::FileBytes bytes, picture::PictureKind kind) {
  LoadKind(std::move(bytes), kind);
  reduced_.reset();
}

void Picture::LoadKind(platform::FileBytes bytes, picture::PictureKind kind) {
  const uint8_t* data = bytes.data.get();
  if (bytes.size == 0) {
    source_ = std::make_unique<EmptySource>();
    return;
  }
  switch (kind) {
    case picture::PictureKind::kIcon:
      if (!IconFileAcceptable(data, bytes.size)) InvalidGraphic("Bitmap image is not valid");
      source_ = Decode(std::move(bytes), kind);
      return;
    case picture::PictureKind::kMetafile:
      if (!MetafileAcceptable(data, bytes.size)) InvalidGraphic("Bitmap image is not valid");
      source_ = Decode(std::move(bytes), kind);
      return;
    case picture::PictureKind::kBitmap:
      break;
  }
  BitmapLayout layout;
  switch (ParseBitmapFile(data, bytes.size, layout)) {
    case BitmapFileKind::kPlain:
      source_ = std::make_unique<BitmapSource>(std::move(bytes.data), std::move(layout));
      return;
    case BitmapFileKind::kRunLength: {
      std::vector<bool> drawn_rows;
      std::shared_ptr<const uint8_t> indices =
          DecodeRunLength(data, bytes.size, layout, &drawn_rows);
      if (!indices) InvalidGraphic("Bitmap image is not valid");
      layout.pixel_offset = 0;
      source_ = std::make_unique<RunLengthSource>(std::move(indices), std::move(layout),
                                                  std::move(drawn_rows));
      return;
    }
    case BitmapFileKind::kNeedsDecoder:
      source_ = Decode(std::move(bytes), kind);
      return;
    case BitmapFileKind::kInvalid:
      InvalidGraphic("Bitmap image is not valid");
  }
}

int32_t Picture::largest_view_width_ = INT32_MAX;
int32_t Picture::largest_view_height_ = INT32_MAX;

void Picture::SetLargestView(int32_t width, int32_t height) {
  largest_view_width_ = width;
  largest_view_height_ = height;
}

void Picture::LoadPhotoFromBytes(platform::FileBytes bytes) {
  const PhotoOrientation orientation = ReadPhotoOrientation(bytes.data.get(), bytes.size);
  // A photo shown turned a quarter covers the view turned a quarter.
  const bool swapped = SwapsAxes(orientation);
  Result<picture::DecodedPhoto> photo = picture::DecodePhoto(
      bytes.data.get(), bytes.size, swapped ? largest_view_height_ : largest_view_width_,
      swapped ? largest_view_width_ : largest_view_height_);
  if (!photo) InvalidGraphic("Picture image is not valid (" + photo.failure().reason + ")");
  if (photo->picture.width <= 0 || photo->picture.height <= 0) {
    InvalidGraphic("Picture image is not valid (the picture is empty)");
  }
  source_ = std::make_unique<PhotoSource>(std::move(*photo), orientation);
  reduced_.reset();
}

void Picture::StretchDraw(int32_t width, int32_t height, uint32_t* out,
                          std::size_t out_stride) const {
  const int32_t source_width = source_->PixelWidth();
  const int32_t source_height = source_->PixelHeight();
  if (width <= 0 || height <= 0 || source_width <= 0 || source_height <= 0) return;
  std::vector<int32_t> columns(static_cast<std::size_t>(width));
  for (int32_t x = 0; x < width; ++x) {
    columns[static_cast<std::size_t>(x)] =
        static_cast<int32_t>(static_cast<int64_t>(x) * source_width / width);
  }
  for (int32_t y = 0; y < height; ++y) {
    const auto source_y = static_cast<int32_t>(static_cast<int64_t>(y) * source_height / height);
    source_->Row(source_y, columns, out + static_cast<std::size_t>(y) * out_stride);
  }
}

void Picture::StretchDrawRow(int32_t width, int32_t height, int32_t y, int32_t left, int32_t count,
                             uint32_t* out) const {
  const int32_t source_width = source_->PixelWidth();
  const int32_t source_height = source_->PixelHeight();
  if (width <= 0 || height <= 0 || count <= 0 || source_width <= 0 || source_height <= 0) return;
  std::vector<int32_t> columns(static_cast<std::size_t>(count));
  for (int32_t x = 0; x < count; ++x) {
    columns[static_cast<std::size_t>(x)] =
        static_cast<int32_t>(static_cast<int64_t>(left + x) * source_width / width);
  }
  source_->Row(static_cast<int32_t>(static_cast<int64_t>(y) * source_height / height), columns,
               out);
}

bool Picture::AveragedInFull() const {
  return source_->AveragedInFull();
}

DecodedPicture Picture::AveragedCopy(int32_t factor) const {
  const PixelSource pixels = source_->Pixels();
  DecodedPicture copy;
  if (pixels.Empty() || factor < 1) return copy;
  const int32_t shown_width = pixels.ShownWidth(), shown_height = pixels.ShownHeight();
  copy.width = static_cast<int32_t>((int64_t{shown_width} + factor - 1) / factor);
  copy.height = static_cast<int32_t>((int64_t{shown_height} + factor - 1) / factor);
  copy.pixels.resize(static_cast<std::size_t>(copy.width) * copy.height);
  if (source_->AverageBlocks(factor, copy)) {
    // Done in one pass over the file's rows.
  } else if (!source_->AveragedInFull()) {
    StretchDraw(copy.width, copy.height, copy.pixels.data(), static_cast<std::size_t>(copy.width));
  } else {
    DrawScaled(pixels, {0, 0, shown_width, shown_height}, {copy.width, copy.height},
               {0, 0, copy.width, copy.height}, [&](int32_t y, const uint32_t* row) {
                 std::copy(row, row + copy.width,
                           copy.pixels.data() + static_cast<std::size_t>(y) * copy.width);
               });
  }
  return copy;
}

void Picture::SmoothDraw(int32_t width, int32_t height, uint32_t* out,
                         std::size_t out_stride) const {
  const PixelSource pixels = source_->Pixels();
  if (width <= 0 || height <= 0 || pixels.Empty()) return;
  const int32_t shown_width = pixels.ShownWidth(), shown_height = pixels.ShownHeight();
  // The largest power of two the picture is still at least the area's size when divided by.
  int32_t larger = 1;
  while (larger < (1 << 24) && shown_width / (larger * 2) >= width &&
         shown_height / (larger * 2) >= height) {
    larger *= 2;
  }
  const auto draw = [&](const PixelSource& from) {
    DrawScaled(from, {0, 0, from.ShownWidth(), from.ShownHeight()}, {width, height},
               {0, 0, width, height}, [&](int32_t y, const uint32_t* row) {
                 std::copy(row, row + width, out + static_cast<std::size_t>(y) * out_stride);
               });
  };
  if (larger < 4) {
    // No reduced copy serves a picture far larger than the area along one side only (16 million
    // by 3 pixels from a few hundred bytes of run-length data): one that may not be read in full
    // is sampled, as its reduced copies are.
    if (!source_->AveragedInFull() && (shown_width / 4 >= width || shown_height / 4 >= height)) {
      StretchDraw(width, height, out, out_stride);
      return;
    }
    draw(pixels);
    return;
  }
  // A copy half as much reduced as the area allows, so that it also serves areas up to twice as
  // large (a window being resized) without being made again.
  if (!reduced_ || reduced_->factor > larger || reduced_->factor * 2 < larger) {
    auto reduced = std::make_shared<Reduced>();
    reduced->factor = larger / 2;
    reduced->copy = AveragedCopy(reduced->factor);
    reduced_ = std::move(reduced);
  }
  const DecodedPicture& copy = reduced_->copy;
  PixelSource from;
  from.pixels = copy.pixels.data();
  from.width = copy.width;
  from.height = copy.height;
  from.stride = static_cast<std::size_t>(copy.width);
  draw(from);
}

}  // namespace dorvane::picture
