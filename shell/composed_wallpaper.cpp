#include "shell/composed_wallpaper.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/cache_folder.h"
#include "platform/filesystem.h"
#include "platform/large_memory.h"

namespace dorvane::shell {
namespace {

// Every composed file's name starts so, which is how RemoveComposedExcept tells them apart.
constexpr char kPrefix[] = "composed-";
constexpr char kExtension[] = ".bmp";

// The picture `monitor` shows: its own, else the one for every monitor; nothing when neither.
const WallpaperLayout::Placed* PictureOf(const WallpaperLayout& layout,
                                         const std::string& monitor) {
  const WallpaperLayout::Placed* every = nullptr;
  for (const WallpaperLayout::Placed& placed : layout.pictures) {
    if (placed.monitor == monitor && !monitor.empty()) return &placed;
    if (placed.monitor.empty() && every == nullptr) every = &placed;
  }
  return every;
}

// The one picture spread over the box: the one for every monitor, else the first named.
const WallpaperLayout::Placed* SpannedPicture(const WallpaperLayout& layout) {
  const WallpaperLayout::Placed* every = PictureOf(layout, "");
  if (every != nullptr) return every;
  return layout.pictures.empty() ? nullptr : &layout.pictures.front();
}

// A label in a file name: letters, digits, '-', '_' and '.' kept (no leading dot), anything else
// (a separator, a space, a byte of a longer character) made '_', at most 48 characters.
std::string FileNameLabel(const std::string& label) {
  std::string safe;
  for (const char c : label) {
    if (safe.size() == 48) break;
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || (c == '.' && !safe.empty());
    safe += kept ? c : '_';
  }
  return safe.empty() ? std::string("desktop") : safe;
}

void PutLittleEndian(std::string& bytes, std::size_t at, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// A 24-bit bitmap file of the pixels (0x00RRGGBB, `width` a row), its rows bottom-up as bitmaps
// keep them.
std::string BitmapFile(const uint32_t* pixels, Size size) {
  const std::size_t stride = (static_cast<std::size_t>(size.width) * 3 + 3) / 4 * 4;
  constexpr std::size_t kHeaders = 14 + 40;
  const std::size_t image = stride * static_cast<std::size_t>(size.height);
  std::string file(kHeaders, '\0');
  file[0] = 'B';
  file[1] = 'M';
  // Files over 4 GiB cannot be told their size: the field then says 0, as readers accept.
  const std::size_t total = kHeaders + image;
  PutLittleEndian(file, 2, total > UINT32_MAX ? 0 : static_cast<uint32_t>(total), 4);
  PutLittleEndian(file, 10, kHeaders, 4);
  PutLittleEndian(file, 14, 40, 4);
  PutLittleEndian(file, 18, static_cast<uint32_t>(size.width), 4);
  PutLittleEndian(file, 22, static_cast<uint32_t>(size.height), 4);
  PutLittleEndian(file, 26, 1, 2);   // planes
  PutLittleEndian(file, 28, 24, 2);  // bits per pixel, no compression
  PutLittleEndian(file, 34, image > UINT32_MAX ? 0 : static_cast<uint32_t>(image), 4);
  PutLittleEndian(file, 38, 2835, 4);  // 72 dots an inch
  PutLittleEndian(file, 42, 2835, 4);
  // Appended row by row, so that the memory is written once.
  file.reserve(kHeaders + image);
  std::string row(stride, '\0');
  for (int y = size.height - 1; y >= 0; --y) {
    const uint32_t* from = pixels + static_cast<std::size_t>(y) * size.width;
    auto* to = reinterpret_cast<unsigned char*>(row.data());
    for (int x = 0; x < size.width; ++x, to += 3) {
      const uint32_t pixel = from[x];
      to[0] = static_cast<unsigned char>(pixel);
      to[1] = static_cast<unsigned char>(pixel >> 8);
      to[2] = static_cast<unsigned char>(pixel >> 16);
    }
    file.append(row);
  }
  return file;
}

std::string FileNameOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

Rect DesktopBox(const std::vector<Monitor>& monitors) {
  if (monitors.empty()) return {};
  int64_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  for (const Monitor& m : monitors) {
    left = std::min<int64_t>(left, m.bounds.left);
    top = std::min<int64_t>(top, m.bounds.top);
    right = std::max<int64_t>(right, int64_t{m.bounds.left} + m.bounds.width);
    bottom = std::max<int64_t>(bottom, int64_t{m.bounds.top} + m.bounds.height);
  }
  return {static_cast<int>(left), static_cast<int>(top),
          static_cast<int>(std::min<int64_t>(right - left, INT32_MAX)),
          static_cast<int>(std::min<int64_t>(bottom - top, INT32_MAX))};
}

std::vector<picture::CanvasPart> DesktopParts(const std::vector<Monitor>& monitors,
                                              const WallpaperLayout& layout) {
  std::vector<picture::CanvasPart> parts;
  if (layout.fit == Fit::kSpan) {
    // Read once: the gaps between monitors are painted too, which no monitor shows.
    const Rect box = DesktopBox(monitors);
    if (const WallpaperLayout::Placed* placed = SpannedPicture(layout)) {
      parts.push_back({placed->path, Fit::kSpan, box, box});
    }
    return parts;
  }
  for (const Monitor& monitor : monitors) {
    if (const WallpaperLayout::Placed* placed = PictureOf(layout, monitor.name)) {
      parts.push_back({placed->path, layout.fit, monitor.bounds, monitor.bounds});
    }
  }
  return parts;
}

std::vector<picture::CanvasPart> MonitorParts(const Monitor& monitor,
                                              const std::vector<Monitor>& monitors,
                                              const WallpaperLayout& layout) {
  if (layout.fit == Fit::kSpan) {
    const WallpaperLayout::Placed* placed = SpannedPicture(layout);
    if (placed == nullptr) return {};
    return {{placed->path, Fit::kSpan, DesktopBox(monitors), monitor.bounds}};
  }
  const WallpaperLayout::Placed* placed = PictureOf(layout, monitor.name);
  if (placed == nullptr) return {};
  return {{placed->path, layout.fit, monitor.bounds, monitor.bounds}};
}

Result<std::string> WriteComposed(const std::vector<picture::CanvasPart>& parts,
                                  const picture::CanvasView& view, const std::string& label) {
  if (view.pixels.width <= 0 || view.pixels.height <= 0) {
    return Failure{"compose the wallpaper", "there is no monitor to compose it for",
                   FailureKind::kInvalidData};
  }
  const Result<std::string> folder = platform::CacheFolder();
  if (!folder) return folder.failure();

  std::string file;
  {
    // The canvas goes once the file's bytes hold it. Zeroed memory from the system is black
    // without a pass over it, and comes in large pages where the system has them.
    const std::size_t count =
        static_cast<std::size_t>(view.pixels.width) * static_cast<std::size_t>(view.pixels.height);
    const std::size_t bytes = count * sizeof(uint32_t);
    const auto free_canvas = [bytes](uint32_t* at) { platform::FreeLarge(at, bytes); };
    const std::unique_ptr<uint32_t, decltype(free_canvas)> pixels(
        static_cast<uint32_t*>(platform::AllocateLarge(bytes)), free_canvas);
    if (pixels == nullptr) {
      return Failure{"compose the wallpaper", "no memory for a canvas of its size",
                     FailureKind::kOther};
    }
    const Result<void> composed = picture::ComposeCanvas(
        parts, view, {pixels.get(), static_cast<std::size_t>(view.pixels.width)});
    if (!composed) return composed.failure();
    file = BitmapFile(pixels.get(), view.pixels);
  }

  // A new name each time, from the clock, and past any file already there.
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const std::string stem = *folder + kPrefix + FileNameLabel(label) + "-";
  for (int64_t serial = now;; ++serial) {
    const std::string path = stem + std::to_string(serial) + kExtension;
    if (platform::FileExists(path)) continue;
    const Result<void> written = platform::ReplaceFileAtomically(path, file);
    if (!written) return written.failure();
    return path;
  }
}

void RemoveComposedExcept(const std::vector<std::string>& in_use) {
  const Result<std::string> folder = platform::CacheFolder();
  if (!folder) return;
  std::vector<std::string> kept;
  for (const std::string& path : in_use) kept.push_back(FileNameOf(path));
  std::vector<std::string> gone;
  platform::ForEachMatchingEntry(*folder, {std::string(kPrefix) + "*" + kExtension},
                                 [&](const std::string& name) {
                                   if (std::find(kept.begin(), kept.end(), name) == kept.end()) {
                                     gone.push_back(name);
                                   }
                                 });
  for (const std::string& name : gone) {
    IgnoreFailure(platform::DeleteFileAt(*folder + name),
                  "a file left behind is removed with the next change");
  }
}

}  // namespace dorvane::shell
