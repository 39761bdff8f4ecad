#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstring>

#include "platform/photo_decoder.h"
#include "platform/photo_scale.h"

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

std::string Text(const QString& text) {
  return text.toStdString();
}

std::string SizeText(int64_t width, int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

std::optional<PhotoHeader> ReadPhotoHeader(const uint8_t* data, std::size_t size) {
  BytesReader reader(data, size);
  const QSize claimed = reader.Get().size();
  if (claimed.isEmpty()) return std::nullopt;
  return PhotoHeader{claimed.width(), claimed.height()};
}

std::optional<DecodedPicture> DecodePhoto(const uint8_t* data, std::size_t size,
                                          int32_t at_least_width, int32_t at_least_height,
                                          std::string& reason) {
  BytesReader holder(data, size);
  QImageReader& reader = holder.Get();
  const QSize own = reader.size();
  if (own.isEmpty()) {
    reason = reader.format().isEmpty() ? "no decoder on this system reads this kind of picture"
                                       : "the picture's header is damaged";
    return std::nullopt;
  }
  const int64_t own_pixels = int64_t{own.width()} * own.height();
  if (own_pixels > kMaxPhotoPixels) {
    reason = "the picture claims " + SizeText(own.width(), own.height()) +
             " pixels, more than the " + std::to_string(kMaxPhotoPixels) + " taken on";
    return std::nullopt;
  }

  // Only the JPEG reader scales while decoding; the others would decode in full and scale after.
  QSize target = own;
  if (reader.format() == "jpeg") {
    const int32_t divisor =
        PhotoScaleDivisor(own.width(), own.height(), at_least_width, at_least_height);
    if (divisor > 1) {
      target = QSize(own.width() / divisor, own.height() / divisor);
      reader.setScaledSize(target);
    }
  }
  const int64_t bytes = int64_t{target.width()} * target.height() * 4;
  if (bytes > kMaxDecodedPhotoBytes) {
    reason = "the picture's " + SizeText(target.width(), target.height()) +
             " pixels would take more than " + std::to_string(kMaxDecodedPhotoBytes >> 20) + " MiB";
    return std::nullopt;
  }
  // The size was checked above; Qt's own default limit would refuse large photos. Readers that
  // decode to 64 bits per pixel take twice the 32-bit size.
  reader.setAllocationLimit(static_cast<int>((bytes * 2 >> 20) + 1));

  QImage image = reader.read();
  if (image.isNull()) {
    reason = "the picture is damaged: " + Text(reader.errorString());
    return std::nullopt;
  }
  // ARGB32 keeps the stored colours where RGB32 would blend transparent pixels onto black.
  image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) {
    reason = "out of memory for the picture's pixels";
    return std::nullopt;
  }

  DecodedPicture picture;
  picture.width = image.width();
  picture.height = image.height();
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    uint32_t* out = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
    for (int x = 0; x < picture.width; ++x) out[x] = line[x] & 0x00FFFFFFu;
  }
  return picture;
}

}  // namespace dorvane::platform
