#include "picture/run_length.h"

#include <cstdlib>
#include <vector>

namespace dorvane::picture {
namespace {

// Where the decoded pixels go: each pixel lies in the picture or is dropped.
class IndexRows {
 public:
  IndexRows(uint8_t* rows, const BitmapLayout& layout, std::vector<bool>* drawn)
      : rows_(rows), layout_(layout), drawn_(drawn), width_(layout.width), height_(layout.height) {}

  bool Done() const { return y_ >= height_; }
  bool PastRightEdge() const { return x_ >= width_; }

  void Put(uint8_t index) {
    if (x_ < width_) {
      if (drawn_ != nullptr) (*drawn_)[static_cast<std::size_t>(y_)] = true;
      uint8_t* line = rows_ + static_cast<std::size_t>(y_) * layout_.stride;
      if (layout_.bits_per_pixel == 8) {
        line[x_] = index;
      } else {
        uint8_t& pair = line[x_ >> 1];
        pair = (x_ & 1) != 0 ? static_cast<uint8_t>((pair & 0xF0) | (index & 0x0F))
                             : static_cast<uint8_t>((pair & 0x0F) | index << 4);
      }
    }
    ++x_;
  }
  // Moves on without drawing (`count` pixels that would fall past the right edge).
  void Skip(int64_t count) { x_ += count; }
  void EndLine() {
    x_ = 0;
    ++y_;
  }
  void Move(uint8_t right, uint8_t up) {
    x_ += right;
    y_ += up;
  }

 private:
  uint8_t* rows_;
  const BitmapLayout& layout_;
  std::vector<bool>* drawn_;
  int64_t x_ = 0;
  int64_t y_ = 0;  // rows in the file's order: 0 is the bottom row
  int64_t width_;
  int64_t height_;
};

// The pixel `i` of a run or literal whose bytes hold one (8 bits) or two (4 bits) indices.
uint8_t IndexAt(uint16_t bits, const uint8_t* bytes, std::size_t i) {
  if (bits == 8) return bytes[i];
  const uint8_t pair = bytes[i >> 1];
  return (i & 1) != 0 ? pair & 0x0F : pair >> 4;
}

void Expand(const uint8_t* data, std::size_t size, std::size_t at, uint16_t bits, IndexRows& rows) {
  while (!rows.Done() && size - at >= 2) {
    const uint8_t count = data[at];
    const uint8_t value = data[at + 1];
    at += 2;
    if (count > 0) {  // a run: `count` pixels alternating the indices held in `value`
      if (rows.PastRightEdge()) {
        rows.Skip(count);
        continue;
      }
      const uint8_t pair[1] = {value};
      for (std::size_t i = 0; i < count; ++i) {
        rows.Put(IndexAt(bits, pair, bits == 8 ? 0 : i & 1));
      }
      continue;
    }
    switch (value) {
      case 0:
        rows.EndLine();
        break;
      case 1:  // end of the picture
        return;
      case 2:
        if (size - at < 2) return;
        rows.Move(data[at], data[at + 1]);
        at += 2;
        break;
      default: {  // `value` literal pixels, padded to an even number of bytes
        const std::size_t bytes = bits == 8 ? value : (value + 1u) / 2;
        const std::size_t available = bytes < size - at ? bytes : size - at;
        const std::size_t pixels = bits == 8 ? available : available * 2;
        for (std::size_t i = 0; i < value && i < pixels; ++i) rows.Put(IndexAt(bits, data + at, i));
        if (bytes + (bytes & 1) > size - at) return;  // cut short
        at += bytes + (bytes & 1);
      }
    }
  }
}

}  // namespace

std::shared_ptr<const uint8_t> DecodeRunLength(const uint8_t* data, std::size_t size,
                                               const BitmapLayout& layout,
                                               std::vector<bool>* drawn_rows) {
  // Zeroed memory from the system: rows the stream never draws cost no memory until read.
  auto* rows = static_cast<uint8_t*>(
      std::calloc(static_cast<std::size_t>(layout.height), layout.stride == 0 ? 1 : layout.stride));
  if (rows == nullptr) return nullptr;
  if (drawn_rows != nullptr) drawn_rows->assign(static_cast<std::size_t>(layout.height), false);
  IndexRows target(rows, layout, drawn_rows);
  if (layout.pixel_offset <= size)
    Expand(data, size, layout.pixel_offset, layout.bits_per_pixel, target);
  return std::shared_ptr<const uint8_t>(
      rows, [](const uint8_t* p) { std::free(const_cast<uint8_t*>(p)); });
}

}  // namespace dorvane::picture
