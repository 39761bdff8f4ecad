// The preview's work without the rest of the program, for bench/preview_bench.sh:
//   preview_driver first FILE          reads FILE and draws its first preview into the 437 x 312
//                                      box of the designed window (preview_first_driver FILE does
//                                      the same without the window system's libraries)
//   preview_driver redraw FILE N       reads FILE, then draws N previews from it in memory, the box
//                                      alternating as in a resize; prints microseconds per redraw
//   preview_driver window PROGRAM_DIR WALLPAPER_DIR [CURRENT]
//                                      opens the main window on WALLPAPER_DIR (settings in
//                                      PROGRAM_DIR; CURRENT, a full path, selected and previewed),
//                                      lets it handle its events once, and ends
//   preview_driver resize PROGRAM_DIR WALLPAPER_DIR CURRENT N
//                                      opens the main window with CURRENT previewed, then resizes
//                                      it N times, two sizes in turn, each redrawing the preview
//                                      from memory through the window's image and its native peer;
//                                      prints microseconds per resize
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "base/path.h"
#include "bench/preview_first.h"
#include "core/options.h"
#include "picture/picture.h"
#include "shell/system_shell.h"
#include "ui/framework/application.h"
#include "ui/framework/backend/backend.h"
#include "ui/main_window.h"

namespace {

using namespace dorvane;

int Redraw(const std::string& file, int count) {
  picture::Picture picture;
  picture.LoadFromFile(file);
  uint32_t sum = bench::DrawPreview(picture, 437, 312);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    sum += bench::DrawPreview(picture, 437 + i % 2 * 100, 312 + i % 2 * 100);
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  std::printf("%.1f %08X\n", spent.count() / count, sum);
  return 0;
}

// Lets the window system deliver what is pending: one turn of the message loop.
void Settle() {
  ui::backend::Backend& backend = ui::backend::CurrentBackend();
  backend.Wake();
  bool once = false;
  backend.RunLoop([&once] { return std::exchange(once, true); });
}

// The settings of a run whose settings file lies in `program_dir`.
Settings SettingsIn(const std::string& program_dir, const std::string& wallpaper_dir,
                    const std::string& current) {
  return Settings{program_dir + kSettingsFileName, WallpaperOptions{wallpaper_dir, current, 0, ""}};
}

// Opens the main window on `settings` and lets it settle.
ui::MainWindow& OpenMainWindow(Settings& settings) {
  ui::Application& application = ui::Application::Instance();
  application.Initialize("Dorvane");
  application.SetTitle("Dorvane");
  ui::MainWindow& window = *application.CreateForm<ui::MainWindow>(settings);
  window.Show();
  Settle();
  return window;
}

int Window(const std::string& program_dir, const std::string& wallpaper_dir,
           const std::string& current) {
  Settings settings = SettingsIn(program_dir, wallpaper_dir, current);
  const ui::MainWindow& window = OpenMainWindow(settings);
  std::printf("%zu\n", window.file_list->Items().size());
  ui::Application::Instance().Reset();  // the windows go while the window system is still there
  return 0;
}

int Resize(const std::string& program_dir, const std::string& wallpaper_dir,
           const std::string& current, int count) {
  Settings settings = SettingsIn(program_dir, wallpaper_dir, current);
  ui::MainWindow& window = OpenMainWindow(settings);
  const int width = window.ClientWidth();
  const int height = window.ClientHeight();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    window.SetClientSize(width + (i + 1) % 2 * 100, height + (i + 1) % 2 * 100);
    Settle();
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  std::printf("%.1f %d\n", spent.count() / count, window.preview_image->Picture().width);
  ui::Application::Instance().Reset();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string mode = argc > 1 ? argv[1] : "";
    // The main window asks the desktop shell about the start-up shortcut, as in the program.
    std::optional<shell::ShellSession> shell_session;
    if (mode == "window" || mode == "resize") shell_session.emplace();
    if (mode == "first" && argc == 3) return bench::First(argv[2]);
    if (mode == "redraw" && argc == 4) return Redraw(argv[2], std::atoi(argv[3]));
    if (mode == "window" && (argc == 4 || argc == 5))
      return Window(argv[2], argv[3], argc == 5 ? argv[4] : "");
    if (mode == "resize" && argc == 6) return Resize(argv[2], argv[3], argv[4], std::atoi(argv[5]));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  std::fputs(
      "usage: preview_driver first FILE | redraw FILE N | window PROGRAM_DIR DIR [CURRENT] | "
      "resize PROGRAM_DIR DIR CURRENT N\n",
      stderr);
  return 2;
}
