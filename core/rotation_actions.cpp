/*
 * Carries out the rotation's actions beside AUTO on the state file kept beside the settings: going
 * back through the history, hiding a picture and letting hidden ones back. Each action loads the
 * state with LoadRotationState, changes its lists and writes it back, returning "" or the text for
 * the error window. Hiding writes the state before it changes the wallpaper, so the picture stays
 * hidden even when ChangeWallpaper fails.
 */
#include "core/rotation_actions.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "core/rotation.h"
#include "core/rotation_state.h"
#include "core/wallpaper.h"

namespace dorvane {

namespace {

// The text of a state file that could not be written.
std::string UnsavedText(const std::string& settings_path, const Result<void>& saved) {
  const Failure& failure = saved.failure();
  // Prefers the failure's own reason and falls back to Describe() when that reason is empty.
  return "Unable to write to " + RotationStatePath(settings_path) + ": " +
         (failure.reason.empty() ? failure.Describe() : failure.reason);
}

}  // namespace

std::string GoBack(Settings& settings) {
  RotationState state = LoadRotationState(settings.path);
  std::vector<std::string>& history = state.history;
  // The current wallpaper is the history's last where the rotation showed it; where it was set
  // otherwise (the main window), the history's last is the one before it.
  if (!history.empty() && history.back() == settings.options.current_wallpaper) history.pop_back();
  // Walks the history from its end and pops each entry that is hidden or cannot be shown, so the
  // first showable one wins: with history [a, b, c], current c and b hidden, c and b are popped
  // and a is set.
  while (!history.empty()) {
    const std::string previous = history.back();
    const bool hidden =
        std::find(state.hidden.begin(), state.hidden.end(), previous) != state.hidden.end();
    const std::optional<std::string> shown = hidden ? std::nullopt : ShowableName(previous);
    if (!shown) {
      std::fprintf(stderr, "dorvane: passed over: %s\n",
                   hidden ? ("hidden: " + previous).c_str() : ("Can't find : " + previous).c_str());
      history.pop_back();
      continue;
    }
    // A refusal returns before anything is saved, so neither the settings nor the state file
    // change.
    if (std::optional<Refusal> refused = ShowPicture(*shown, settings.options.fit, previous)) {
      return refused->text;
    }
    // The picture stays as the history's last entry, so the next call pops it as the current one
    // and goes one further back.
    settings.options.current_wallpaper = previous;
    settings.options.monitor_current.clear();
    settings.Save();
    KeepRotationState(settings.path, state);
    return std::string();
  }
  // Reached when the history was empty or every entry in it was passed over.
  return kNoEarlierText;
}

std::string HideCurrent(Settings& settings, RandomGenerator& random) {
  if (settings.options.current_wallpaper.empty()) return kNothingToHideText;
  return HidePicture(settings, settings.options.current_wallpaper, random);
}

std::string HidePicture(Settings& settings, const std::string current, RandomGenerator& random) {
  if (current.empty()) return kNothingToHideText;
  RotationState state = LoadRotationState(settings.path);
  // Checked first so that hiding a picture twice lists it only once.
  if (std::find(state.hidden.begin(), state.hidden.end(), current) == state.hidden.end()) {
    state.hidden.push_back(current);
  }
  // Going back never brings it again either.
  std::erase(state.history, current);
  // The state is saved before the wallpaper changes, so the hide holds whatever the rotation then
  // reports.
  if (const Result<void> saved = SaveRotationState(settings.path, state); !saved) {
    return UnsavedText(settings.path, saved);
  }
  // Hiding a picture that is not on screen needs no new wallpaper.
  if (current != settings.options.current_wallpaper) return std::string();
  std::string text = ChangeWallpaper(settings, state, random);
  // The state is kept again only after a success, since ChangeWallpaper works on the same state.
  if (text.empty()) KeepRotationState(settings.path, state);
  return text;
}

std::vector<std::string> HiddenPictures(const std::string& settings_path) {
  return LoadRotationState(settings_path).hidden;
}

std::string Unhide(const std::string& settings_path, const std::string& path) {
  RotationState state = LoadRotationState(settings_path);
  // An empty path lets every hidden picture back at once.
  if (path.empty()) {
    state.hidden.clear();
  } else {
    std::erase(state.hidden, path);
  }
  if (const Result<void> saved = SaveRotationState(settings_path, state); !saved) {
    return UnsavedText(settings_path, saved);
  }
  return std::string();
}

}  // namespace dorvane
