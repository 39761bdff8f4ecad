#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "platform/picture_decoder.h"

namespace dorvane::platform {
namespace {
// Largest picture the decoder takes on, in pixels: wallpapers of 16K x 16K fit.
constexpr int64_t kMaxPixels = int64_t{16384} * 16384;
}  // namespace

std::optional<DecodedPicture> DecodePicture(const uint8_t* data, std::size_t size,
                                            PictureKind kind) {
  if (kind == PictureKind::kMetafile) return std::nullopt;  // no metafile decoder on this system
  QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, kind == PictureKind::kIcon ? "ico" : "bmp");
  const QSize claimed = reader.size();
  if (!claimed.isValid() || int64_t{claimed.width()} * claimed.height() > kMaxPixels) {
    return std::nullopt;
  }
  // The size was checked above; Qt's own default limit would refuse large wallpapers.
  reader.setAllocationLimit(static_cast<int>(kMaxPixels * 4 / (1024 * 1024)));
  QImage image;
  if (!reader.read(&image)) return std::nullopt;
  image.convertTo(QImage::Format_RGB32);  // in place where the depth allows

  DecodedPicture picture;
  picture.width = image.width();
  picture.height = image.height();
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = line[x] & 0x00FFFFFFu;
    }
  }
  return picture;
}

}  // namespace dorvane::platform
