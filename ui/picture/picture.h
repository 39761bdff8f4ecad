#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace dorvane::ui {

// A picture read from a file, kept at full size. Plain bitmaps stay in memory exactly as the file
// stores them (one read, no conversion); other kinds are decoded by the system.
class TPicture {
 public:
  TPicture();
  ~TPicture();
  TPicture(TPicture&&) noexcept;
  TPicture& operator=(TPicture&&) noexcept;

  // Reads `path` as the kind of picture its extension names ("bmp", "ico", "wmf", "emf", in any
  // letter case). Only a successful read replaces the picture held; failures throw dorvane::Error:
  // "Cannot open file ..." with the system's reason, "Bitmap image is not valid", or
  // "Unknown picture file extension (.ext)". A zero-length file is an empty picture.
  void LoadFromFile(const std::string& path);

  int32_t Width() const;
  int32_t Height() const;

  // Draws the whole picture over a width x height area of 0x00RRGGBB pixels (rows from the top,
  // `out_stride` pixels apart) by dropping or repeating rows and columns, without smoothing. Costs
  // only the output's pixels. Does nothing for an empty picture or area.
  void StretchDraw(int32_t width, int32_t height, uint32_t* out, std::size_t out_stride) const;

  class Source;

 private:
  std::unique_ptr<const Source> source_;
};

}  // namespace dorvane::ui
