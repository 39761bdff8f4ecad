#include "picture/block_average.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/file_bytes.h"

namespace dorvane::picture {
namespace {

// Rows are read this many bytes at a time (or one row, where a row is longer).
constexpr std::size_t kReadBytes = std::size_t{256} * 1024;
// 16-bit column sums hold this many rows of 255 before they are moved into the wider block sums.
constexpr int32_t kRowsPerColumnSum = 256;

// Where red, green and blue lie within a pixel's bytes.
struct ChannelBytes {
  std::size_t pixel_bytes = 3;
  std::size_t red = 2, green = 1, blue = 0;
};

// The byte a 32-bit mask picks whole; -1 for any other mask.
int WholeByte(uint32_t mask) {
  if (mask == 0) return -1;
  const int shift = std::countr_zero(mask);
  return shift % 8 == 0 && mask >> shift == 0xFF ? shift / 8 : -1;
}

// Adds `rows` rows, `stride` bytes apart, to the sums of their first `bytes` bytes. Four rows at a
// time, added in 16 bits before the sums are touched: a loop the compiler turns into vector adds.
void AddRows(const uint8_t* first, std::size_t stride, int32_t rows, std::size_t bytes,
             uint16_t* __restrict sums) {
  int32_t y = 0;
  for (; y + 4 <= rows; y += 4) {
    const uint8_t* __restrict a = first + static_cast<std::size_t>(y) * stride;
    const uint8_t* __restrict b = a + stride;
    const uint8_t* __restrict c = b + stride;
    const uint8_t* __restrict d = c + stride;
    for (std::size_t i = 0; i < bytes; ++i) {
      sums[i] = static_cast<uint16_t>(sums[i] + a[i] + b[i] + c[i] + d[i]);
    }
  }
  for (; y < rows; ++y) {
    const uint8_t* __restrict a = first + static_cast<std::size_t>(y) * stride;
    for (std::size_t i = 0; i < bytes; ++i) sums[i] = static_cast<uint16_t>(sums[i] + a[i]);
  }
}

// Moves the column sums into the block sums, red, green and blue per output pixel, clearing them.
// The pixel's size is known when compiled, so that the loop over a block's pixels is a plain one.
template <std::size_t kPixelBytes>
void MoveIntoBlocks(std::vector<uint16_t>& columns, const ChannelBytes& channels, int32_t width,
                    int32_t factor, std::vector<uint64_t>& blocks) {
  uint16_t* red_sums = columns.data() + channels.red;
  uint16_t* green_sums = columns.data() + channels.green;
  uint16_t* blue_sums = columns.data() + channels.blue;
  uint64_t* block = blocks.data();
  for (int32_t left = 0; left < width; left += factor, block += 3) {
    const auto first = static_cast<std::size_t>(left) * kPixelBytes;
    const auto end = static_cast<std::size_t>(std::min(width, left + factor)) * kPixelBytes;
    uint64_t red = 0, green = 0, blue = 0;
    for (std::size_t at = first; at < end; at += kPixelBytes) {
      red += std::exchange(red_sums[at], 0);
      green += std::exchange(green_sums[at], 0);
      blue += std::exchange(blue_sums[at], 0);
    }
    block[0] += red;
    block[1] += green;
    block[2] += blue;
  }
  // A 32-bit pixel's fourth byte, summed with the others, is not a channel.
  if constexpr (kPixelBytes == 4) std::fill(columns.begin(), columns.end(), uint16_t{0});
}

// The rounded mean of a sum over `count` pixels, by a multiplication: a division per channel of
// every output pixel would cost as much as adding up the rows. Exact for every sum of 8-bit values
// (Granlund and Montgomery: with n below 2^31 and count within (2^(l-1), 2^l], the multiplier
// ceil(2^(31+l) / count) gives floor(n / count) as n times it shifted right by 31 + l, all within
// 64 bits); counts above 2^23 pixels, whose sums may not stay below 2^31, divide.
class MeanOf {
 public:
  explicit MeanOf(uint64_t count) : count_(count) {
    if (count_ > kLargestCount) return;
    shift_ = 31 + static_cast<int>(std::bit_width(count_ - 1));
    multiplier_ = ((uint64_t{1} << shift_) + count_ - 1) / count_;
  }
  uint32_t operator()(uint64_t sum) const {
    const uint64_t rounded = sum + count_ / 2;
    if (count_ > kLargestCount) return static_cast<uint32_t>(rounded / count_);
    return static_cast<uint32_t>(rounded * multiplier_ >> shift_);
  }

 private:
  static constexpr uint64_t kLargestCount = uint64_t{1} << 23;
  uint64_t count_;
  uint64_t multiplier_ = 0;
  int shift_ = 0;
};

}  // namespace

bool BlockAveraged(const BitmapLayout& layout) {
  if (layout.bits_per_pixel == 24) return true;
  return layout.bits_per_pixel == 32 && WholeByte(layout.masks[0]) >= 0 &&
         WholeByte(layout.masks[1]) >= 0 && WholeByte(layout.masks[2]) >= 0;
}

void AverageBitmapBlocks(const uint8_t* data, const BitmapLayout& layout, int32_t factor,
                         uint32_t* out) {
  const int32_t width = layout.width, height = layout.height;
  ChannelBytes channels;
  if (layout.bits_per_pixel == 32) {
    channels = {4, static_cast<std::size_t>(WholeByte(layout.masks[0])),
                static_cast<std::size_t>(WholeByte(layout.masks[1])),
                static_cast<std::size_t>(WholeByte(layout.masks[2]))};
  }
  const auto move_into_blocks = channels.pixel_bytes == 4 ? MoveIntoBlocks<4> : MoveIntoBlocks<3>;
  const int32_t out_width = (width + factor - 1) / factor;
  const std::size_t row_bytes = static_cast<std::size_t>(width) * channels.pixel_bytes;
  const std::size_t stride = layout.stride;
  const auto rows_per_read = static_cast<int32_t>(
      std::clamp<std::size_t>(kReadBytes / std::max<std::size_t>(stride, 1), 1, INT32_MAX));
  std::vector<uint16_t> columns(row_bytes);
  std::vector<uint64_t> blocks(3 * static_cast<std::size_t>(out_width));
  std::vector<uint8_t> buffer;
  const int32_t block_rows = (height + factor - 1) / factor;
  // In the file's order, so that its rows are read front to back: bottom-up files from the last
  // block of the picture.
  for (int32_t step = 0; step < block_rows; ++step) {
    const int32_t out_y = layout.top_down ? step : block_rows - 1 - step;
    const int32_t top = out_y * factor, bottom = std::min(height, top + factor);
    // The block's rows lie together in the file, whichever way the rows run.
    const int32_t first_row = layout.top_down ? top : height - bottom;
    std::fill(blocks.begin(), blocks.end(), uint64_t{0});
    int32_t summed = 0;  // rows in the column sums
    for (int32_t row = first_row; row < first_row + (bottom - top);) {
      const int32_t rows =
          std::min({rows_per_read, first_row + (bottom - top) - row, kRowsPerColumnSum - summed});
      const std::size_t from = layout.pixel_offset + static_cast<std::size_t>(row) * stride;
      const uint8_t* read = platform::ReadFileBytesOnce(
          data, from, from + static_cast<std::size_t>(rows - 1) * stride + row_bytes, buffer);
      AddRows(read, stride, rows, row_bytes, columns.data());
      row += rows;
      summed += rows;
      if (summed == kRowsPerColumnSum) {
        move_into_blocks(columns, channels, width, factor, blocks);
        summed = 0;
      }
    }
    if (summed > 0) move_into_blocks(columns, channels, width, factor, blocks);
    uint32_t* target = out + static_cast<std::size_t>(out_y) * out_width;
    // Whole blocks, and the narrower last one where the width is not a multiple of the factor.
    const auto rows = static_cast<uint64_t>(bottom - top);
    const MeanOf whole(rows * static_cast<uint64_t>(factor));
    const MeanOf last(rows * static_cast<uint64_t>(width - (out_width - 1) * factor));
    for (int32_t out_x = 0; out_x < out_width; ++out_x) {
      const MeanOf& mean = out_x + 1 < out_width ? whole : last;
      const uint64_t* block = blocks.data() + 3 * static_cast<std::size_t>(out_x);
      target[out_x] = mean(block[0]) << 16 | mean(block[1]) << 8 | mean(block[2]);
    }
  }
}

}  // namespace dorvane::picture
