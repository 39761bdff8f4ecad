#pragma once

#include <cstdint>

#include "picture/bitmap_layout.h"

namespace dorvane::picture {

// Whether AverageBitmapBlocks reads a bitmap of `layout`: 24 bits per pixel, or 32 whose red, green
// and blue masks are each one whole byte (the common layouts of large pictures). Palettes and
// narrower channels take the general way.
bool BlockAveraged(const BitmapLayout& layout);

// A picture BlockAveraged reads, reduced `factor` times on each side: each pixel of the
// ceil(width / factor) x ceil(height / factor) result, 0x00RRGGBB rows from the top, is the
// rounded average of the block of factor x factor pixels it stands for (fewer at the right and
// bottom edges). One pass over the rows in the order the file stores them, adding their bytes as
// they lie, a bounded number of rows at a time: a mapped file's rows are read, not mapped in
// (platform::ReadFileBytesOnce). Memory: the rows being read and a few sums per column.
void AverageBitmapBlocks(const uint8_t* data, const BitmapLayout& layout, int32_t factor,
                         uint32_t* out);

}  // namespace dorvane::picture
