#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/placement.h"
#include "base/result.h"

// What the program says to hyprpaper over its IPC socket, one plain-text command a connection
// ("preload PATH", "wallpaper MONITOR,PATH", "unload PATH", "listactive"), and what it answers:
// "ok", or a sentence saying what went wrong.
namespace dorvane::shell::linux_desktop {

// hyprpaper reads one command of at most this many bytes from a connection.
inline constexpr std::size_t kHyprpaperLongestCommand = 1023;

// `verb` and its argument as one command. Fails (kInvalidData) when it has a line break or NUL
// (hyprpaper reads a command as one line of its configuration language) or is too long.
Result<std::string> HyprpaperCommand(std::string_view verb, std::string_view argument);

// The argument of `wallpaper`: the monitor ("" for all), a comma, and the picture with the mode
// prefix of `fit` ("contain:" for kFit, "tile:" for kTile, none for the cover of kFill and
// kDesktop). Fails (kInvalidData) for a monitor name with a comma (the comma ends it), and
// (kUnsupported) for a fit hyprpaper has no mode for.
Result<std::string> HyprpaperWallpaperArgument(std::string_view monitor, std::string_view path,
                                               Fit fit);

// Whether hyprpaper shows `fit` itself.
bool HyprpaperHasMode(Fit fit);

// Whether a reply says the command was done; otherwise the failure holds hyprpaper's sentence.
Result<void> HyprpaperSucceeded(std::string_view reply);

// The pictures of a reply to `listactive` ("MONITOR = PATH" a line), each once, in order.
std::vector<std::string> HyprpaperActivePictures(std::string_view reply);

}  // namespace dorvane::shell::linux_desktop
