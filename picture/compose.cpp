#include "picture/compose.h"

#include <algorithm>
#include <cstring>

#include "picture/placement_geometry.h"
#include "picture/scaled_drawing.h"
#include "picture/shown_picture.h"

namespace dorvane::picture {
namespace {

// The part of `placement.source` (in the picture's own pixels) in the pixels read, which may be
// fewer: each edge mapped on its own.
Rect SourceInRead(const Rect& source, Size own, Size read) {
  Rect in_read = AreaPixels(source, {0, 0, own.width, own.height}, read);
  in_read.width = std::max(in_read.width, 1);
  in_read.height = std::max(in_read.height, 1);
  in_read.left = std::clamp(in_read.left, 0, read.width - in_read.width);
  in_read.top = std::clamp(in_read.top, 0, read.height - in_read.height);
  return in_read;
}

// The least size the whole picture must be read at for `placement` to be drawn without
// enlarging what is read beyond what its own pixels give.
Size CoverFor(const Placement& placement, Size own) {
  const auto side = [](int64_t length, int64_t drawn, int64_t shown) {
    // Rounded up: a picture read a pixel short would be enlarged.
    const int64_t needed = (length * drawn + shown - 1) / shown;
    return static_cast<int>(std::clamp<int64_t>(needed, 1, length));
  };
  return {side(own.width, placement.destination.width, placement.source.width),
          side(own.height, placement.destination.height, placement.source.height)};
}

// Draws `source_part` of `shown` scaled onto `destination` (canvas pixels), where it meets `clip`.
void DrawInto(const PixelSource& shown, const Rect& source_part, const Rect& destination,
              const Rect& clip, const CanvasPixels& out) {
  const Rect visible = Intersection(destination, clip);
  if (visible.width <= 0 || visible.height <= 0) return;
  const Rect relative{visible.left - destination.left, visible.top - destination.top, visible.width,
                      visible.height};
  DrawScaled(shown, source_part, {destination.width, destination.height}, relative,
             [&](int32_t y, const uint32_t* row) {
               uint32_t* target = out.pixels +
                                  static_cast<std::size_t>(destination.top + y) * out.stride +
                                  visible.left;
               std::memcpy(target, row, static_cast<std::size_t>(visible.width) * 4);
             });
}

// Repeats the whole picture, read at its own size, from `area`'s top left corner over `clip`.
void DrawTiles(const PixelSource& shown, const Rect& area, const Rect& clip,
               const CanvasPixels& out) {
  const int32_t width = shown.ShownWidth(), height = shown.ShownHeight();
  std::vector<uint32_t> row(static_cast<std::size_t>(width));
  for (int32_t y = clip.top; y < clip.top + clip.height; ++y) {
    ReadShownRow(shown, static_cast<int32_t>((int64_t{y} - area.top) % height), 0, width,
                 row.data());
    uint32_t* target = out.pixels + static_cast<std::size_t>(y) * out.stride;
    for (int32_t x = clip.left; x < clip.left + clip.width; ++x) {
      target[x] = row[static_cast<std::size_t>((int64_t{x} - area.left) % width)];
    }
  }
}

// A picture too large to be held at its own size, tiled: each tile that reaches the clip scaled.
void DrawScaledTiles(const PixelSource& shown, const Rect& source, const Rect& tile,
                     const Rect& area, const Rect& clip, const CanvasPixels& out) {
  const int first_column = (clip.left - area.left) / tile.width;
  const int first_row = (clip.top - area.top) / tile.height;
  for (int64_t top = area.top + int64_t{first_row} * tile.height;
       top < int64_t{clip.top} + clip.height; top += tile.height) {
    for (int64_t left = area.left + int64_t{first_column} * tile.width;
         left < int64_t{clip.left} + clip.width; left += tile.width) {
      DrawInto(shown, source,
               {static_cast<int>(left), static_cast<int>(top), tile.width, tile.height}, clip, out);
    }
  }
}

}  // namespace

Result<void> ComposeCanvas(const std::vector<CanvasPart>& parts, const CanvasView& view,
                           const CanvasPixels& out) {
  const Rect canvas{0, 0, view.pixels.width, view.pixels.height};
  // Where each part goes on the canvas, and what of it shows.
  struct Placed {
    const CanvasPart* part;
    Rect area;
    Rect clip;
    Placement placement;
  };
  for (std::size_t first = 0; first < parts.size();) {
    // Parts in a row that show the same picture (one picture on every monitor) read it once, at
    // the largest size any of them needs.
    std::size_t end = first + 1;
    while (end < parts.size() && parts[end].path == parts[first].path) ++end;
    std::vector<Placed> placed;
    for (std::size_t i = first; i < end; ++i) {
      const Rect area = AreaPixels(parts[i].area, view.layout, view.pixels);
      const Rect clip = Intersection(
          Intersection(AreaPixels(parts[i].clip, view.layout, view.pixels), area), canvas);
      // A picture placed where the canvas does not reach is not read at all.
      if (clip.width > 0 && clip.height > 0) placed.push_back({&parts[i], area, clip, {}});
    }
    const std::string& path = parts[first].path;
    first = end;
    if (placed.empty()) continue;

    Result<ShownPicture> read = ReadShownPicture(path, [&](Size own) {
      Size cover{1, 1};
      for (Placed& p : placed) {
        p.placement = PlacePicture(p.part->fit, own, p.area);
        const Size needed = CoverFor(p.placement, own);
        cover = {std::max(cover.width, needed.width), std::max(cover.height, needed.height)};
      }
      return cover;
    });
    if (!read) {
      Failure failure = read.failure();
      failure.reason = "cannot read the picture " + path + ": " + failure.reason;
      return failure;
    }
    const ShownPicture& shown = *read;
    const Size read_size{shown.source.ShownWidth(), shown.source.ShownHeight()};
    for (Placed& p : placed) {
      // The decoder may tell the size only once it has decoded the picture.
      p.placement = PlacePicture(p.part->fit, shown.own, p.area);
      const Rect source = SourceInRead(p.placement.source, shown.own, read_size);
      if (p.part->fit != Fit::kTile) {
        DrawInto(shown.source, source, p.placement.destination, p.clip, out);
      } else if (read_size == shown.own) {
        DrawTiles(shown.source, p.area, p.clip, out);
      } else {
        DrawScaledTiles(shown.source, source, p.placement.destination, p.area, p.clip, out);
      }
    }
  }
  return {};
}

}  // namespace dorvane::picture
