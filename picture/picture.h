#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "picture/system_decoder.h"
#include "platform/file_bytes.h"

namespace dorvane::picture {

// A picture read from a file, kept at full size. Plain bitmaps stay in memory exactly as the file
// stores them (one read, no conversion); run-length bitmaps are held as palette indices at their
// own depth; other kinds are decoded by the system once their headers were checked.
class Picture {
 public:
  Picture();
  ~Picture();
  Picture(Picture&&) noexcept;
  Picture& operator=(Picture&&) noexcept;

  // Reads `path` as the kind of picture its extension names ("bmp", "ico", "wmf", "emf", and the
  // photos "jpg", "jpeg", "png", "gif", "tif", "tiff", "webp", in any letter case). Only a
  // successful read replaces the picture held; failures throw dorvane::Error: "Cannot open file
  // ..." with the system's reason, "Bitmap image is not valid", or "Unknown picture file extension
  // (.ext)", or for a photo the system cannot decode "Picture image is not valid (reason)". A
  // zero-length bitmap, icon or metafile is an empty picture; a photo must be read whole or is
  // refused. A photo whose file records a turn (its orientation tag) is held the right way up:
  // its Width, Height and drawings are as it is shown. A file that is not a regular file (a pipe,
  // a device) is refused unopened as "Cannot open file ...".
  void LoadFromFile(const std::string& path);

  // The same for the contents of a file already read, of the kind its extension named.
  void LoadFromBytes(platform::FileBytes bytes, picture::PictureKind kind);
  // The same for a photo.
  void LoadPhotoFromBytes(platform::FileBytes bytes);

  // The largest area a picture is ever drawn on (the screen): a photo is decoded at the smallest
  // scale its decoder offers that still covers it, while Width and Height stay the picture's own.
  static void SetLargestView(int32_t width, int32_t height);

  int32_t Width() const;
  int32_t Height() const;

  // Draws the whole picture over a width x height area of 0x00RRGGBB pixels (rows from the top,
  // `out_stride` pixels apart) by dropping or repeating rows and columns, without smoothing. Costs
  // only the output's pixels. Does nothing for an empty picture or area.
  void StretchDraw(int32_t width, int32_t height, uint32_t* out, std::size_t out_stride) const;
  // Row `y` of what StretchDraw draws over width x height, its `count` pixels from column `left`
  // (all within the area): a drawing of any size at the cost of one row.
  void StretchDrawRow(int32_t width, int32_t height, int32_t y, int32_t left, int32_t count,
                      uint32_t* out) const;

  // Draws the whole picture smoothly over a width x height area, as StretchDraw places it: each
  // pixel the average of the pixels it covers (picture/scaled_drawing.h). A picture more than
  // twice the area's size is first averaged once into a copy of between one and four times its
  // size, kept for the next drawings, so that a redraw costs about the area's own pixels
  // whatever the picture's size.
  void SmoothDraw(int32_t width, int32_t height, uint32_t* out, std::size_t out_stride) const;

  // Whether a drawing may read every pixel: not where a few bytes of the file claim a huge
  // picture (a run-length bitmap), which is sampled instead.
  bool AveragedInFull() const;
  // The pixels held averaged in blocks of factor x factor (fewer at the right and bottom edges):
  // ceil(width / factor) x ceil(height / factor) pixels, upright; straight from a bitmap file's
  // rows where their layout allows (picture/block_average.h). A picture that may not be read in
  // full is sampled down instead. Empty for an empty picture or a factor below 1.
  DecodedPicture AveragedCopy(int32_t factor) const;

  class Source;

 private:
  static int32_t largest_view_width_;
  static int32_t largest_view_height_;
  struct Reduced;

  void LoadKind(platform::FileBytes bytes, picture::PictureKind kind);

  std::unique_ptr<const Source> source_;
  // The picture averaged down for the drawings made so far; reset with the picture.
  mutable std::shared_ptr<const Reduced> reduced_;
};

}  // namespace dorvane::picture
