#include "picture/scaled_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "picture/placement_geometry.h"

namespace dorvane::picture {
namespace {

// Weights are fixed point: they add up to kOne for each output pixel.
constexpr int kWeightBits = 14;
constexpr uint32_t kOne = 1u << kWeightBits;

// For each output pixel along one axis, the source pixels it takes and their weights.
struct Taps {
  std::vector<std::size_t> first;  // per output pixel, its first entry below; one more at the end
  std::vector<int32_t> index;      // source pixel, from the start of the shown part
  std::vector<uint32_t> weight;
};

// `shown` source pixels onto `out` output pixels, for the `count` output pixels from `from`: a box
// average when shrinking (each source pixel weighed by how much of it the output pixel covers),
// linear interpolation when enlarging.
Taps MakeTaps(int32_t shown, int32_t out, int32_t from, int32_t count) {
  Taps taps;
  taps.first.reserve(static_cast<std::size_t>(count) + 1);
  const double ratio = static_cast<double>(shown) / out;
  std::vector<double> weights;
  std::vector<int32_t> indices;
  for (int32_t i = from; i < from + count; ++i) {
    weights.clear();
    indices.clear();
    if (ratio >= 1) {
      const double begin = i * ratio, end = std::min<double>((i + 1) * ratio, shown);
      for (auto j = static_cast<int32_t>(begin); j < shown && j < end; ++j) {
        const double covered = std::min<double>(j + 1, end) - std::max<double>(j, begin);
        if (covered > 0) {
          indices.push_back(j);
          weights.push_back(covered);
        }
      }
    } else {
      const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, shown - 1.0);
      const auto left = static_cast<int32_t>(centre);
      const double right_share = centre - left;
      indices.push_back(left);
      weights.push_back(1 - right_share);
      if (left + 1 < shown && right_share > 0) {
        indices.push_back(left + 1);
        weights.push_back(right_share);
      }
    }
    if (indices.empty()) {  // only where rounding put the start at the very end
      indices.push_back(shown - 1);
      weights.push_back(1);
    }
    double total = 0;
    for (const double w : weights) total += w;
    // Rounded so that the integer weights still add up to exactly kOne.
    taps.first.push_back(taps.index.size());
    uint32_t given = 0;
    double sum = 0;
    for (std::size_t k = 0; k < weights.size(); ++k) {
      sum += weights[k];
      // Never negative: a half added and the rest cut rounds as lround does, and keeps the
      // maths library out of the program body.
      const auto upto = static_cast<uint32_t>(sum / total * kOne + 0.5);
      taps.index.push_back(indices[k]);
      taps.weight.push_back(upto - given);
      given = upto;
    }
  }
  taps.first.push_back(taps.index.size());
  return taps;
}

}  // namespace

void ReadShownRow(const PixelSource& source, int32_t y, int32_t left, int32_t count,
                  uint32_t* out) {
  if (source.pixels == nullptr) {
    source.rows(y, left, count, out);
    return;
  }
  for (int32_t x = 0; x < count; ++x) {
    const StoredPoint at =
        source.orientation == kUpright
            ? StoredPoint{left + x, y}
            : StoredPosition(source.orientation, source.width, source.height, left + x, y);
    out[x] = source.pixels[static_cast<std::size_t>(at.y) * source.stride + at.x];
  }
}

void DrawScaled(const PixelSource& source, const Rect& part, Size size, const Rect& visible,
                const std::function<void(int32_t y, const uint32_t* row)>& row) {
  if (source.Empty() || part.width <= 0 || part.height <= 0 || visible.width <= 0 ||
      visible.height <= 0 || size.width <= 0 || size.height <= 0) {
    return;
  }
  const Taps across = MakeTaps(part.width, size.width, visible.left, visible.width);
  const Taps down = MakeTaps(part.height, size.height, visible.top, visible.height);
  // Only the columns the visible part reads are weighed.
  const int32_t first_column = across.index.front();
  const int32_t last_column = *std::max_element(across.index.begin(), across.index.end());
  const auto columns = static_cast<std::size_t>(last_column - first_column + 1);
  const int32_t left = part.left + first_column;

  // One shown row of the part: straight from the pixels when they are stored upright, else
  // gathered or made.
  const bool direct = source.pixels != nullptr && source.orientation == kUpright;
  std::vector<uint32_t> gathered(direct ? 0 : columns);
  const auto shown_row = [&](int32_t y) -> const uint32_t* {
    const int32_t shown_y = part.top + y;
    if (direct) return source.pixels + static_cast<std::size_t>(shown_y) * source.stride + left;
    ReadShownRow(source, shown_y, left, static_cast<int32_t>(columns), gathered.data());
    return gathered.data();
  };

  // Rows first: the part's rows weighed into one row per output row, each channel with
  // kWeightBits of fraction; then columns, into the output row.
  std::vector<uint32_t> sums(columns * 3);
  std::vector<uint32_t> out(static_cast<std::size_t>(visible.width));
  for (int32_t y = 0; y < visible.height; ++y) {
    std::fill(sums.begin(), sums.end(), 0u);
    for (std::size_t k = down.first[y]; k < down.first[y + 1]; ++k) {
      const uint32_t* line = shown_row(down.index[k]);
      const uint32_t weight = down.weight[k];
      for (std::size_t x = 0; x < columns; ++x) {
        const uint32_t pixel = line[x];
        sums[3 * x] += (pixel >> 16 & 0xFF) * weight;
        sums[3 * x + 1] += (pixel >> 8 & 0xFF) * weight;
        sums[3 * x + 2] += (pixel & 0xFF) * weight;
      }
    }
    for (int32_t x = 0; x < visible.width; ++x) {
      uint32_t red = 0, green = 0, blue = 0;
      for (std::size_t k = across.first[x]; k < across.first[x + 1]; ++k) {
        const std::size_t at = 3 * static_cast<std::size_t>(across.index[k] - first_column);
        const uint32_t weight = across.weight[k];
        // Both weights at once would need 36 bits: the row sums keep 6 bits of fraction here.
        red += ((sums[at] + 128) >> 8) * weight;
        green += ((sums[at + 1] + 128) >> 8) * weight;
        blue += ((sums[at + 2] + 128) >> 8) * weight;
      }
      constexpr int kShift = 2 * kWeightBits - 8;
      constexpr uint32_t kHalf = 1u << (kShift - 1);
      out[static_cast<std::size_t>(x)] = std::min<uint32_t>((red + kHalf) >> kShift, 255) << 16 |
                                         std::min<uint32_t>((green + kHalf) >> kShift, 255) << 8 |
                                         std::min<uint32_t>((blue + kHalf) >> kShift, 255);
    }
    row(visible.top + y, out.data());
  }
}

void DrawFilled(const PixelSource& source, int32_t area_width, int32_t area_height,
                const std::function<void(int32_t y, const uint32_t* row)>& row) {
  const int32_t shown_width = source.ShownWidth(), shown_height = source.ShownHeight();
  if (source.Empty() || shown_width <= 0 || shown_height <= 0 || area_width <= 0 ||
      area_height <= 0) {
    return;
  }
  const Rect part = FillSourceRect({shown_width, shown_height}, {area_width, area_height});
  DrawScaled(source, part, {area_width, area_height}, {0, 0, area_width, area_height}, row);
}

}  // namespace dorvane::picture
