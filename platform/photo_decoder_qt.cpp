#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "platform/photo_decoder.h"
#include "platform/photo_plan.h"

namespace dorvane::platform {
namespace {

// A reader over the caller's bytes, which it does not copy; they must outlive it.
class BytesReader {
 public:
  BytesReader(const uint8_t* data, std::size_t size)
      : bytes_(QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                       static_cast<qsizetype>(size))),
        buffer_(&bytes_) {
    buffer_.open(QIODevice::ReadOnly);
    reader_.setDevice(&buffer_);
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
  BytesReader reader(data, size);
  const QSize own = reader.Get().size();
  if (own.isEmpty()) return std::nullopt;
  return PhotoHeader{own.width(), own.height()};
}

std::optional<DecodedPhoto> DecodePhoto(const uint8_t* data, std::size_t size,
                                        int32_t at_least_width, int32_t at_least_height,
                                        std::string& reason) {
  if (const std::optional<PhotoClaim> claim = ClaimedPhotoSize(data, size)) {
    if (!PlanPhotoDecode(*claim, at_least_width, at_least_height, reason)) return std::nullopt;
  }
  BytesReader holder(data, size);
  QImageReader& reader = holder.Get();
  const QSize own = reader.size();
  if (own.isEmpty()) {
    reason = reader.format().isEmpty() ? "no decoder on this system reads this kind of picture"
                                       : "the picture's header is damaged";
    return std::nullopt;
  }
  // Only the JPEG reader scales while decoding; the others would decode in full and scale after.
  const PhotoClaim claim{own.width(), own.height(), reader.format() == "jpeg"};
  const std::optional<PhotoPlan> plan =
      PlanPhotoDecode(claim, at_least_width, at_least_height, reason);
  if (!plan) return std::nullopt;
  const QSize target(plan->decoded_width, plan->decoded_height);
  if (target != own) reader.setScaledSize(target);
  // The size was checked above; Qt's own default limit would refuse large photos. Readers that
  // decode to 64 bits per pixel take twice the 32-bit size.
  reader.setAllocationLimit(
      static_cast<int>((int64_t{target.width()} * target.height() * 8 >> 20) + 1));

  QImage image = reader.read();
  if (image.isNull()) {
    reason = "the picture is damaged: " + reader.errorString().toStdString();
    return std::nullopt;
  }
  // ARGB32 keeps the stored colours where RGB32 would blend transparent pixels onto black.
  image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) {
    reason = "out of memory for the picture's pixels";
    return std::nullopt;
  }

  DecodedPhoto photo;
  photo.header = PhotoHeader{own.width(), own.height()};
  DecodedPicture& picture = photo.picture;
  picture.width = image.width();
  picture.height = image.height();
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    uint32_t* out = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
    for (int x = 0; x < picture.width; ++x) out[x] = line[x] & 0x00FFFFFFu;
  }
  return photo;
}

}  // namespace dorvane::platform
