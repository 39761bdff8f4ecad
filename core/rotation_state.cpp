#include "core/rotation_state.h"

#include <algorithm>
#include <utility>

#include "base/path.h"
#include "core/recordable.h"
#include "platform/filesystem.h"

namespace dorvane {

namespace {

constexpr std::string_view kFirstLine = "Dorvane rotation state 1";
constexpr const char kFileName[] = "dorvane.rotation";

// The text's next line without its line break (LF, CR LF or a lone CR); `text` goes past it.
std::string_view NextLine(std::string_view& text) {
  // A plain scan: find_first_of would search its set of two characters once per byte.
  const auto at =
      std::find_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; });
  const std::size_t line_end =
      at == text.end() ? std::string_view::npos : static_cast<std::size_t>(at - text.begin());
  const std::string_view line = text.substr(0, line_end);
  if (line_end == std::string_view::npos) {
    text = {};
  } else {
    const bool crlf =
        text[line_end] == '\r' && line_end + 1 < text.size() && text[line_end + 1] == '\n';
    text.remove_prefix(line_end + (crlf ? 2 : 1));
  }
  return line;
}

void AppendLine(std::string& text, std::string_view key, std::string_view value) {
  text.append(key).append("=").append(value).append("\n");
}

// The state `file` holds, its round's names views of the text kept in the state.
RotationState ParseKept(std::string file) {
  RotationState state;
  std::string_view text = file;
  if (NextLine(text) != kFirstLine) return state;
  text = state.names->Keep(std::move(file)).substr(kFirstLine.size());
  // The file lists the round's names next first; the record keeps the next one last.
  std::vector<std::string_view> upcoming;
  while (!text.empty()) {
    const std::string_view line = NextLine(text);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (value.empty()) continue;
    if (key == "hidden") {
      state.hidden.emplace_back(value);
    } else if (key == "history") {
      state.history.emplace_back(value);
    } else if (key == "folder") {
      // A second folder starts the round anew: the names before it were of another folder.
      state.shuffle_folder = value;
      upcoming.clear();
      state.shown.clear();
    } else if (key == "next") {
      upcoming.push_back(value);
    } else if (key == "shown") {
      state.shown.push_back(value);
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
  std::reverse(upcoming.begin(), upcoming.end());
  state.upcoming = std::move(upcoming);
  return state;
}

}  // namespace

std::string RotationStatePath(const std::string& settings_path) {
  return DirectoryPart(settings_path) + kFileName;
}

RotationState ParseRotationState(std::string_view text) {
  return text.starts_with(kFirstLine) ? ParseKept(std::string(text)) : RotationState{};
}

std::string RotationStateText(const RotationState& state) {
  std::size_t size = kFirstLine.size() + 1 + state.shuffle_folder.size() + 8;
  // Each entry's key, "=" and line break take at most 9 more bytes.
  for (const std::string& path : state.hidden) size += path.size() + 9;
  for (const std::string& path : state.history) size += path.size() + 9;
  for (const std::string_view name : state.upcoming) size += name.size() + 9;
  for (const std::string_view name : state.shown) size += name.size() + 9;
  std::string text;
  text.reserve(size);
  text.append(kFirstLine).append("\n");
  // A value that holds a line break would read as lines of its own: it is left out.
  auto put = [&text](std::string_view key, std::string_view value) {
    if (!value.empty() && Recordable(value)) AppendLine(text, key, value);
  };
  for (const std::string& path : state.hidden) put("hidden", path);
  for (const std::string& path : state.history) put("history", path);
  if (!state.shuffle_folder.empty() && Recordable(state.shuffle_folder)) {
    put("folder", state.shuffle_folder);
    for (auto name = state.upcoming.rbegin(); name != state.upcoming.rend(); ++name) {
      put("next", *name);
    }
    for (const std::string_view name : state.shown) put("shown", name);
  }
  return text;
}

RotationState LoadRotationState(const std::string& settings_path) {
  Result<std::string> text = platform::ReadWholeFile(RotationStatePath(settings_path));
  return text ? ParseKept(std::move(*text)) : RotationState{};
}

Result<void> SaveRotationState(const std::string& settings_path, const RotationState& state) {
  return platform::ReplaceFileAtomically(RotationStatePath(settings_path),
                                         RotationStateText(state));
}

}  // namespace dorvane
