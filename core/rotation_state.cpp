#include "core/rotation_state.h"

#include "base/path.h"
#include "core/recordable.h"
#include "platform/filesystem.h"

namespace dorvane {

namespace {

constexpr std::string_view kFirstLine = "Dorvane rotation state 1";
constexpr const char kFileName[] = "dorvane.rotation";

// The text's next line without its line break (LF, CR LF or a lone CR); `text` goes past it.
std::string_view NextLine(std::string_view& text) {
  const std::size_t end = text.find_first_of("\r\n");
  const std::string_view line = text.substr(0, end);
  if (end == std::string_view::npos) {
    text = {};
  } else {
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crlf ? 2 : 1));
  }
  return line;
}

void AppendLine(std::string& text, std::string_view key, std::string_view value) {
  text.append(key).append("=").append(value).append("\n");
}

}  // namespace

std::string RotationStatePath(const std::string& settings_path) {
  return DirectoryPart(settings_path) + kFileName;
}

RotationState ParseRotationState(std::string_view text) {
  RotationState state;
  if (NextLine(text) != kFirstLine) return state;
  // The file lists the round's names next first; the record keeps the next one last.
  std::vector<std::string> upcoming;
  while (!text.empty()) {
    const std::string_view line = NextLine(text);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    std::string value(line.substr(equals + 1));
    if (value.empty()) continue;
    if (key == "hidden") {
      state.hidden.push_back(std::move(value));
    } else if (key == "history") {
      state.history.push_back(std::move(value));
    } else if (key == "folder") {
      // A second folder starts the round anew: the names before it were of another folder.
      state.shuffle_folder = std::move(value);
      upcoming.clear();
      state.shown.clear();
    } else if (key == "next") {
      upcoming.push_back(std::move(value));
    } else if (key == "shown") {
      state.shown.push_back(std::move(value));
    }
  }
  if (state.history.size() > kHistoryLength) {
    state.history.erase(state.history.begin(),
                        state.history.end() - static_cast<std::ptrdiff_t>(kHistoryLength));
  }
  // Names without their folder belong to no round.
  if (state.shuffle_folder.empty()) {
    upcoming.clear();
    state.shown.clear();
  }
  state.upcoming.assign(upcoming.rbegin(), upcoming.rend());
  return state;
}

std::string RotationStateText(const RotationState& state) {
  std::string text(kFirstLine);
  text += "\n";
  // A value that holds a line break would read as lines of its own: it is left out.
  auto put = [&text](std::string_view key, const std::string& value) {
    if (!value.empty() && Recordable(value)) AppendLine(text, key, value);
  };
  for (const std::string& path : state.hidden) put("hidden", path);
  for (const std::string& path : state.history) put("history", path);
  if (!state.shuffle_folder.empty() && Recordable(state.shuffle_folder)) {
    put("folder", state.shuffle_folder);
    for (auto name = state.upcoming.rbegin(); name != state.upcoming.rend(); ++name) {
      put("next", *name);
    }
    for (const std::string& name : state.shown) put("shown", name);
  }
  return text;
}

RotationState LoadRotationState(const std::string& settings_path) {
  const Result<std::string> text = platform::ReadWholeFile(RotationStatePath(settings_path));
  return text ? ParseRotationState(*text) : RotationState{};
}

Result<void> SaveRotationState(const std::string& settings_path, const RotationState& state) {
  return platform::ReplaceFileAtomically(RotationStatePath(settings_path),
                                         RotationStateText(state));
}

}  // namespace dorvane
