/*
 * Shared helpers for the window tests: an in-memory bitmap file of one colour, and WindowTest
 * shortcuts that open the main window, name the start-up link, trim a directory's last character
 * and drain the recorded message boxes.
 */
#include "tests/ui/window_test_support.h"

#include "base/path.h"

namespace dorvane::test {
namespace {

// Writes `v` low byte first over `bytes` characters; 0x336699 in three bytes becomes 0x99, 0x66,
// 0x33.
void Put(std::string& s, std::size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

}  // namespace

std::string BitmapFile(int32_t w, int32_t h, uint32_t rgb) {
  // Each row is padded up to a multiple of four bytes: a width of 5 gives 15 bytes, stored as 16.
  const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
  std::string file(54 + stride * static_cast<std::size_t>(h), '\0');
  file[0] = 'B';
  file[1] = 'M';
  Put(file, 2, static_cast<uint32_t>(file.size()), 4);
  Put(file, 10, 54, 4);
  Put(file, 14, 40, 4);
  Put(file, 18, static_cast<uint32_t>(w), 4);
  Put(file, 22, static_cast<uint32_t>(h), 4);
  Put(file, 26, 1, 2);
  Put(file, 28, 24, 2);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) Put(file, 54 + stride * y + 3 * x, rgb, 3);
  }
  return file;
}

ui::MainWindow& WindowTest::OpenMainWindow() {
  // The title is set before the form is created, so the window starts with it.
  App().SetTitle("Dorvane");
  return *App().CreateForm<ui::MainWindow>(settings);
}

std::string WindowTest::LinkPath() const {
  return startup.Path() + kPathSeparator + "Dorvane AUTO mode.lnk";
}

std::string WindowTest::NoSeparator(const std::string& dir) {
  // Drops exactly the last character, so `dir` must end with a separator.
  return dir.substr(0, dir.size() - 1);
}

std::vector<std::string> WindowTest::TakeMessages() {
  std::vector<std::string> texts;
  for (const auto& box : backend.message_boxes) texts.push_back(box.text);
  // Clearing the record makes the next call return only boxes shown after this one.
  backend.message_boxes.clear();
  return texts;
}

}  // namespace dorvane::test
