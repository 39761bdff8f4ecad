#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "picture/bitmap_layout.h"

namespace dorvane::picture {

// Expands the run-length coded pixels of a 4- or 8-bit bitmap (BI_RLE4, BI_RLE8) that
// ParseBitmapFile described as kRunLength into palette indices at the bitmap's own depth, laid out
// as the rows of the uncompressed bitmap would be (bottom-up, `layout.stride` bytes apart, from
// offset 0), so that BitmapPixel reads them with `layout.pixel_offset` set to 0.
//
// A damaged stream never reaches outside the picture: pixels of a run past the right edge are
// dropped, a move or line end past the last row ends the picture, and a stream that ends early (a
// cut run, no end mark) keeps what it drew. Pixels the stream never draws are palette entry 0.
// Nothing when the memory cannot be had. With `drawn_rows`, also which rows the stream drew
// anything in (in the file's order, the bottom row first): the others need never be read.
std::shared_ptr<const uint8_t> DecodeRunLength(const uint8_t* data, std::size_t size,
                                               const BitmapLayout& layout,
                                               std::vector<bool>* drawn_rows = nullptr);

}  // namespace dorvane::picture
