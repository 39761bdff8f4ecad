#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>

#include "picture/photo_plan.h"
#include "picture/system_decoder.h"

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
  if (const std::optional<PhotoClaim> claim = ClaimedPhotoSize(data, size)) {
    if (claim->width > INT32_MAX || claim->height > INT32_MAX) return std::nullopt;
    return PhotoHeader{static_cast<int32_t>(claim->width), static_cast<int32_t>(claim->height)};
  }
  BytesReader reader(data, size, PhotoKind::kOther);
  const QSize own = reader.Get().size();
  if (own.isEmpty()) return std::nullopt;
  return PhotoHeader{own.width(), own.height()};
}

Result<DecodedPhoto> DecodePhoto(const uint8_t* data, std::size_t size, int32_t at_least_width,
                                 int32_t at_least_height) {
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
  // Only the JPEG reader scales while decoding; the others would decode in full and scale after.
  const PhotoClaim claim{own.width(), own.height(), reader.format() == "jpeg", PhotoKind::kOther};
  const Result<PhotoPlan> plan = PlanPhotoDecode(claim, at_least_width, at_least_height);
  if (!plan) return plan.failure();
  const QSize target(plan->decoded_width, plan->decoded_height);
  if (target != own) reader.setScaledSize(target);
  // The size was checked above; Qt's own default limit would refuse large photos. Readers that
  // decode to 64 bits per pixel take twice the 32-bit size.
  reader.setAllocationLimit(
      static_cast<int>((int64_t{target.width()} * target.height() * 8 >> 20) + 1));

  DecodedPhoto photo;
  photo.header = PhotoHeader{own.width(), own.height()};
  DecodedPicture& picture = photo.picture;
  picture.width = target.width();
  picture.height = target.height();
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  // A reader that makes 32-bit pixels of the planned size (JPEG's does) writes them straight into
  // the result, so that they are never held twice.
  uint32_t* const result = picture.pixels.data();
  QImage image(reinterpret_cast<uchar*>(result), picture.width, picture.height,
               static_cast<qsizetype>(picture.width) * 4, QImage::Format_RGB32);
  if (!reader.read(&image)) {
    return PhotoRefusal("the picture is damaged: " + reader.errorString().toStdString());
  }
  if (image.constBits() != reinterpret_cast<const uchar*>(result) ||
      image.format() != QImage::Format_RGB32) {
    // ARGB32 keeps the stored colours where RGB32 would blend transparent pixels onto black.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
      return PhotoRefusal("out of memory for the picture's pixels", FailureKind::kOther);
    picture.width = image.width();
    picture.height = image.height();
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    for (int y = 0; y < picture.height; ++y) {
      const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
      std::copy(line, line + picture.width,
                picture.pixels.data() + static_cast<std::size_t>(y) * picture.width);
    }
  }
  for (uint32_t& pixel : picture.pixels) pixel &= 0x00FFFFFFu;
  return photo;
}

}  // namespace dorvane::picture
