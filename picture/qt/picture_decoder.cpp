/*
 * Decodes bitmaps and icons with Qt's image reader into packed 0x00RRGGBB pixels, rows from the
 * top, and refuses metafiles as unsupported. The size the header claims is checked against
 * kMaxPicturePixels before any pixel is decoded.
 */
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "picture/limits.h"
#include "picture/system_decoder.h"

namespace dorvane::picture {

Result<DecodedPicture> DecodePicture(const uint8_t* data, std::size_t size, PictureKind kind) {
  // Any kind but an icon gets "bmp"; a metafile is refused below before the name is used.
  const char* format = kind == PictureKind::kIcon ? "ico" : "bmp";
  const std::string context = std::string("decode the ") + format + " picture";
  if (kind == PictureKind::kMetafile) {
    return Failure{"decode the metafile", "the system has no metafile decoder",
                   FailureKind::kUnsupported};
  }
  // fromRawData wraps the caller's bytes without copying, so they must outlive the buffer and
  // reader.
  QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  const QSize claimed = reader.size();
  if (!claimed.isValid()) {
    return Failure{context, "the picture's size cannot be read", FailureKind::kInvalidData};
  }
  // Multiplied in 64 bits: two int sides such as 70000 x 70000 would overflow an int.
  if (int64_t{claimed.width()} * claimed.height() > kMaxPicturePixels) {
    return Failure{context, "the picture claims a size too large to hold",
                   FailureKind::kInvalidData};
  }
  // The size was checked above; Qt's own default limit would refuse large wallpapers.
  reader.setAllocationLimit(static_cast<int>(kMaxDecodedPictureBytes >> 20));
  QImage image;
  if (!reader.read(&image)) {
    return Failure{context, reader.errorString().toStdString(), FailureKind::kInvalidData};
  }
  // RGB32 pixels are 0xFFRRGGBB; the loop below masks off that top byte.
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

}  // namespace dorvane::picture
