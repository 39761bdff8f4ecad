#pragma once

// Windows only: included by the Win32 files after <windows.h>.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/win32/win32_util.h"

namespace dorvane::platform {

// A memory device context with a 32-bit top-down bitmap of its own, to draw into with GDI and read
// back as 0x00RRGGBB pixels.
class PixelCanvas {
 public:
  PixelCanvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_.Reset(CreateCompatibleDC(nullptr));
    bitmap_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits_, nullptr, 0));
    selected_.emplace(dc_.Get(), bitmap_.Get());
  }
  PixelCanvas(const PixelCanvas&) = delete;
  PixelCanvas& operator=(const PixelCanvas&) = delete;

  bool Valid() const { return bitmap_.Valid() && selected_->Selected(); }
  HDC Dc() const { return dc_.Get(); }
  int Width() const { return width_; }
  int Height() const { return height_; }

  uint32_t At(int x, int y) const {
    GdiFlush();
    return static_cast<const uint32_t*>(bits_)[y * width_ + x] & 0xFFFFFF;
  }
  // Every pixel, rows from the top.
  std::vector<uint32_t> Pixels() const {
    GdiFlush();
    const auto* source = static_cast<const uint32_t*>(bits_);
    std::vector<uint32_t> pixels(source, source + static_cast<std::size_t>(width_) * height_);
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
  }
  void Fill(COLORREF color) {
    RECT rect{0, 0, width_, height_};
    const win32::GdiObject<HBRUSH> brush(CreateSolidBrush(color));
    FillRect(dc_.Get(), &rect, brush.Get());
  }

 private:
  int width_;
  int height_;
  // Destroyed in reverse: the bitmap is deselected before it is deleted, and both go before the
  // context.
  win32::MemoryDc dc_;
  win32::GdiObject<HBITMAP> bitmap_;
  std::optional<win32::SelectedObject> selected_;  // the bitmap, for the canvas's lifetime
  void* bits_ = nullptr;
};

}  // namespace dorvane::platform
