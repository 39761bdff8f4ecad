/*
 * Turns a wallpaper layout into swaybg's argument list, and reads the texts used to recognise a
 * swaybg started earlier: the program's own "PID START" record and a process's /proc stat, status
 * and cmdline. SwaybgArguments takes its mode from SwaybgMode. ParseDaemonRecord, StatStartTime
 * and StatusRealUid all read numbers through ParseNumber, so each number must be the whole word,
 * in decimal. The start time in a record and the one in stat share a format, so the two can be
 * compared.
 */
#include "shell/linux/swaybg_text.h"

#include <charconv>

namespace dorvane::shell::linux_desktop {
namespace {

const char* SwaybgMode(Fit fit) {
  switch (fit) {
    case Fit::kDesktop:
    case Fit::kFill:
      return "fill";
    case Fit::kFit:
      return "fit";
    case Fit::kStretch:
      return "stretch";
    case Fit::kCenter:
      return "center";
    case Fit::kTile:
      return "tile";
    case Fit::kSpan:
      break;
  }
  // kSpan, and any value outside the enumeration, end here, and SwaybgArguments reports the
  // nullptr as kUnsupported.
  return nullptr;
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first byte that is not a digit, so comparing `end` with the text's end
  // refuses "12x". A number that overflows `Number` sets an error and also gives nullopt.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

Result<std::vector<std::string>> SwaybgArguments(const WallpaperLayout& layout) {
  const char* mode = SwaybgMode(layout.fit);
  if (mode == nullptr) {
    return Failure{{}, "swaybg cannot span a picture itself", FailureKind::kUnsupported};
  }
  if (layout.pictures.empty()) {
    return Failure{{}, "the layout has no picture", FailureKind::kInvalidData};
  }
  std::vector<std::string> arguments;
  for (const WallpaperLayout::Placed& placed : layout.pictures) {
    // swaybg would read a name beginning with "-" as an option, and "*" is every output.
    if (!placed.monitor.empty() && (placed.monitor.front() == '-' || placed.monitor == "*")) {
      return Failure{
          {}, "swaybg cannot name the output " + placed.monitor, FailureKind::kInvalidData};
    }
    // Each picture adds eight words. With kDesktop, one picture for every output gives "-o * -i
    // FILE -m fill -c #000000".
    arguments.insert(arguments.end(), {"-o", placed.monitor.empty() ? "*" : placed.monitor, "-i",
                                       placed.path, "-m", mode, "-c", "#000000"});
  }
  return arguments;
}

std::string DaemonRecordText(const DaemonRecord& record) {
  return std::to_string(record.pid) + " " + std::to_string(record.start_time) + "\n";
}

std::optional<DaemonRecord> ParseDaemonRecord(std::string_view text) {
  // The final newline is required, so a record cut short, such as "123 45", is refused.
  if (text.empty() || text.back() != '\n') return std::nullopt;
  text.remove_suffix(1);
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::optional<long> pid = ParseNumber<long>(text.substr(0, blank));
  const std::optional<std::uint64_t> start = ParseNumber<std::uint64_t>(text.substr(blank + 1));
  // A pid of zero or below is refused, but a start time of 0 is accepted.
  if (!pid || !start || *pid <= 0) return std::nullopt;
  return DaemonRecord{*pid, *start};
}

std::optional<std::uint64_t> StatStartTime(std::string_view stat) {
  const std::size_t close = stat.rfind(')');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view rest = stat.substr(close + 1);
  // After the name: state is field 3, start time field 22, so the 20th word here.
  for (int field = 3; field <= 22; ++field) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    const std::size_t end = rest.find_first_of(" \n");
    const std::string_view word = rest.substr(0, end);
    if (word.empty()) return std::nullopt;
    // For "42 (a b) S 1 …", the loop skips the words of fields 3 to 21 and parses the next word.
    // If the text runs out first, an empty word gives nullopt.
    if (field == 22) return ParseNumber<std::uint64_t>(word);
    rest.remove_prefix(word.size());
  }
  return std::nullopt;
}

std::optional<std::uint32_t> StatusRealUid(std::string_view status) {
  std::size_t at = 0;
  while (at < status.size()) {
    std::size_t end = status.find('\n', at);
    if (end == std::string_view::npos) end = status.size();
    std::string_view line = status.substr(at, end - at);
    // Only the first "Uid:" line counts. Its first number is the real id, which comes before the
    // effective, saved and filesystem ids.
    if (line.substr(0, 4) == "Uid:") {
      line.remove_prefix(4);
      while (!line.empty() && (line.front() == '\t' || line.front() == ' ')) line.remove_prefix(1);
      return ParseNumber<std::uint32_t>(line.substr(0, line.find_first_of("\t ")));
    }
    at = end + 1;
  }
  return std::nullopt;
}

bool IsSwaybgCommandLine(std::string_view cmdline) {
  // The program is the first NUL-ended argument, and only its file name after the last "/" is
  // compared. "/usr/bin/swaybg" matches, but "swaybg-x" does not.
  const std::string_view program = cmdline.substr(0, cmdline.find('\0'));
  const std::size_t slash = program.rfind('/');
  return program.substr(slash == std::string_view::npos ? 0 : slash + 1) == "swaybg";
}

}  // namespace dorvane::shell::linux_desktop
