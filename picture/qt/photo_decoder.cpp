#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>

#include "picture/jpeg_decoder.h"
#include "picture/photo_plan.h"
#include "picture/system_decoder.h"
#include "platform/file_bytes.h"

namespace dorvane::picture {
namespace {

QByteArray FormatName(PhotoKind kind) {
  switch (kind) {
    case PhotoKind::kJpeg:
      return "jpeg";
    case PhotoKind::kPng:
      return "png";
    case PhotoKind::kGif:
      return "gif";
    case PhotoKind::kWebp:
      return "webp";
    case PhotoKind::kOther:
      break;
  }
  return QByteArray();
}

// A reader over the caller's bytes, which it does not copy; they must outlive it.
class BytesReader {
 public:
  BytesReader(const uint8_t* data, std::size_t size, PhotoKind kind)
      : bytes_(QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                       static_cast<qsizetype>(size))),
        buffer_(&bytes_) {
    buffer_.open(QIODevice::ReadOnly);
    reader_.setDevice(&buffer_);
    // A known kind goes straight to its reader; finding it from the content would load every
    // image format plugin.
    reader_.setFormat(FormatName(kind));
    // The same pixels as the other system's decoder, which leaves the orientation alone.
    reader_.setAutoTransform(false);
  }
  BytesReader(const BytesReader&) = delete;
  BytesReader& operator=(const BytesReader&) = delete;

  QImageReader& Get() { return reader_; }

 private:
  QByteArray bytes_;
  QBuffer buffer_;
  QImageReader reader_;
};

}  // namespace

std::optional<PhotoHeader> ReadPhotoHeader(const uint8_t* data, std::size_t size) {
  // A JPEG is read through for its scans: what is passed is let go of, as in its decoding.
  const std::optional<PhotoClaim> claim = ClaimedPhotoSize(
      data, size, [data](std::size_t upto) { platform::ForgetFileBytes(data, 0, upto); });
  if (claim) {
    if (claim->width > INT32_MAX || claim->height > INT32_MAX) return std::nullopt;
    return PhotoHeader{static_cast<int32_t>(claim->width), static_cast<int32_t>(claim->height)};
  }
  BytesReader reader(data, size, PhotoKind::kOther);
  const QSize own = reader.Get().size();
  if (own.isEmpty()) return std::nullopt;
  return PhotoHeader{own.width(), own.height()};
}

namespace {

// Bytes a pixel of the image Qt's reader makes in `format` beside the result, 0 for the layouts it
// writes straight into the result.
int32_t CopyBytesPerPixel(QImage::Format format) {
  if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32) return 0;
  const int depth = QImage::toPixelFormat(format).bitsPerPixel();
  return depth > 0 ? (depth + 7) / 8 : 8;
}

// Converts `image` into `result` (its size, 0x??RRGGBB, rows from the top) a strip of rows at a
// time, so that no second copy of the whole picture is made. ARGB32 keeps the stored colours where
// RGB32 would blend transparent pixels onto black.
bool ConvertInto(const QImage& image, uint32_t* result) {
  constexpr int kStripRows = 64;
  const QImage::Format target =
      image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  const int width = image.width();
  for (int y = 0; y < image.height(); y += kStripRows) {
    const int rows = std::min(kStripRows, image.height() - y);
    QImage strip(image.constScanLine(y), width, rows, image.bytesPerLine(), image.format());
    if (image.colorCount() > 0) strip.setColorTable(image.colorTable());
    const QImage converted = strip.convertToFormat(target);
    if (converted.isNull()) return false;
    for (int row = 0; row < rows; ++row) {
      const auto* line = reinterpret_cast<const uint32_t*>(converted.constScanLine(row));
      std::copy(line, line + width, result + static_cast<std::size_t>(y + row) * width);
    }
  }
  return true;
}

}  // namespace

Result<DecodedPhoto> DecodePhoto(const uint8_t* data, std::size_t size, int32_t at_least_width,
                                 int32_t at_least_height) {
  if (const Result<void> checked = CheckPhotoFile(data, size); !checked) return checked.failure();
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    // JPEG by its own library, at the smallest eighth of its size that covers what is asked.
    return DecodeJpegPhoto(data, size, at_least_width, at_least_height);
  }
  const std::optional<PhotoClaim> claimed = ClaimedPhotoSize(data, size);
  if (claimed) {
    if (Result<PhotoPlan> plan = PlanPhotoDecode(*claimed, at_least_width, at_least_height);
        !plan) {
      return plan.failure();
    }
  }
  BytesReader holder(data, size, claimed ? claimed->kind : PhotoKind::kOther);
  QImageReader& reader = holder.Get();
  const QSize own = reader.size();
  if (own.isEmpty()) {
    if (reader.format().isEmpty()) {
      return PhotoRefusal("no decoder on this system reads this kind of picture",
                          FailureKind::kUnsupported);
    }
    return PhotoRefusal("the picture's header is damaged");
  }
  // Planned again with the size and layout the reader found: for the kinds the program does not
  // read itself, and for a copy the reader makes that the header did not tell.
  const QImage::Format layout = reader.imageFormat();
  PhotoClaim claim = claimed ? *claimed : PhotoClaim{};
  claim.width = own.width();
  claim.height = own.height();
  // Only the JPEG reader scales while decoding; the others would decode in full and scale after.
  claim.jpeg = reader.format() == "jpeg";
  claim.copy_bytes_per_pixel = std::max(claim.copy_bytes_per_pixel, CopyBytesPerPixel(layout));
  const Result<PhotoPlan> plan = PlanPhotoDecode(claim, at_least_width, at_least_height);
  if (!plan) return plan.failure();
  const QSize target(plan->decoded_width, plan->decoded_height);
  if (target != own) reader.setScaledSize(target);
  // The memory was checked above; Qt's own default limit would refuse large photos.
  reader.setAllocationLimit(static_cast<int>(
      (int64_t{target.width()} * target.height() * std::max(claim.copy_bytes_per_pixel, 4) >> 20) +
      1));

  DecodedPhoto photo;
  photo.header = PhotoHeader{own.width(), own.height()};
  DecodedPicture& picture = photo.picture;
  if (CopyBytesPerPixel(layout) == 0) {
    // A reader that makes 32-bit pixels (JPEG's, and PNG's for 8-bit colour) writes them straight
    // into the result, so that they are never held twice.
    picture.width = target.width();
    picture.height = target.height();
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    uint32_t* const result = picture.pixels.data();
    QImage image(reinterpret_cast<uchar*>(result), picture.width, picture.height,
                 static_cast<qsizetype>(picture.width) * 4, layout);
    if (!reader.read(&image)) {
      return PhotoRefusal("the picture is damaged: " + reader.errorString().toStdString());
    }
    if (image.constBits() != reinterpret_cast<const uchar*>(result)) {
      // The reader made an image of its own after all: converted from it, as below.
      if (image.width() != picture.width || image.height() != picture.height ||
          !ConvertInto(image, result)) {
        return PhotoRefusal("the picture is damaged: its decoded size is not its own");
      }
    }
  } else {
    // Other layouts (16-bit samples, palettes, grey) are read into the reader's own image first,
    // then converted into the result: the two copies the plan counted.
    QImage image;
    if (!reader.read(&image)) {
      return PhotoRefusal("the picture is damaged: " + reader.errorString().toStdString());
    }
    if (image.width() > target.width() || image.height() > target.height()) {
      return PhotoRefusal("the picture is damaged: its decoded size is not its own");
    }
    picture.width = image.width();
    picture.height = image.height();
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    if (!ConvertInto(image, picture.pixels.data())) {
      return PhotoRefusal("out of memory for the picture's pixels", FailureKind::kOther);
    }
  }
  for (uint32_t& pixel : picture.pixels) pixel &= 0x00FFFFFFu;
  return photo;
}

}  // namespace dorvane::picture
