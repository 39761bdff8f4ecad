#pragma once

#include <string>
#include <vector>

#include "core/options.h"
#include "core/random.h"

// Going back, skipping and hiding: the rotation's actions beside AUTO, for the command line and
// the main window. Each keeps the rotation's state beside the settings file.
namespace dorvane {

// The text when the history holds no picture before the current one.
inline constexpr const char* kNoEarlierText = "There is no earlier wallpaper to go back to";
// The text when there is no current wallpaper to hide.
inline constexpr const char* kNothingToHideText = "There is no current wallpaper to hide";

// Sets the picture shown before the current one again, as far back as the history goes, and
// records it as the current wallpaper; the current one leaves the history, so that the next call
// goes further back. A picture of the history that is gone or hidden is passed over. Returns "" or
// the text for the error window: kNoEarlierText, or the desktop's refusal (nothing then changes).
std::string GoBack(Settings& settings);

// Hides the current wallpaper from the rotation for good (the file stays as it is), then sets the
// next one as AUTO does. Returns "" or the text for the error window: kNothingToHideText, a state
// file that cannot be written, or what the rotation reports (the picture stays hidden).
std::string HideCurrent(Settings& settings, RandomGenerator& random);

// Hides `path` from the rotation for good; when it is the current wallpaper, the next one is set
// as HideCurrent does. Returns "" or the text of HideCurrent's failures.
std::string HidePicture(Settings& settings, std::string path, RandomGenerator& random);

// The pictures hidden from the rotation, in the order they were hidden.
std::vector<std::string> HiddenPictures(const std::string& settings_path);

// Lets the rotation choose `path` again (every hidden picture when `path` is empty). Returns "" or
// why the state file could not be written.
std::string Unhide(const std::string& settings_path, const std::string& path);

}  // namespace dorvane
