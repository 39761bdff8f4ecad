#pragma once

// The first preview of a picture, shared by the preview drivers.
#include <cstdint>
#include <cstdio>
#include <string>

#include "picture/fit_size.h"
#include "picture/picture.h"
#include "ui/preview_bitmap.h"

namespace dorvane::bench {

// What RedrawPreview does for a box of box_w x box_h; returns a pixel so that nothing is skipped.
inline uint32_t DrawPreview(const picture::Picture& picture, int box_w, int box_h) {
  const Size size = picture::FitSize(picture.Width(), picture.Height(), box_w, box_h);
  const ui::Pixels bitmap = ui::PreviewBitmap(picture, size.width, size.height);
  return bitmap.Empty() ? 0 : bitmap.At(bitmap.width / 2, bitmap.height / 2);
}

// Reads `file` and draws its preview into the 437 x 312 box of the designed window.
inline int First(const std::string& file) {
  picture::Picture picture;
  picture.LoadFromFile(file);
  std::printf("%08X\n", DrawPreview(picture, 437, 312));
  return 0;
}

}  // namespace dorvane::bench
