/*
 * Turns sway's text into the program's data and back: the configuration into the backgrounds it
 * sets, a layout into an output ... bg command, and JSON replies into monitors, a command's result
 * and the configuration. SwayBackgrounds joins the configuration into logical lines for
 * BackgroundReader, which follows blocks, variables and the last background of each output.
 * SwayLayoutCommand reuses those backgrounds when the layout keeps the desktop's own fit. Paths
 * and output names are quoted before they enter a command.
 */
#include "shell/linux/sway_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "shell/linux/json_value.h"
#include "shell/monitor_order.h"

namespace dorvane::shell::linux_desktop {
namespace {

// The modes recognised after a background file; solid_color is handled on its own.
constexpr std::array<std::string_view, 5> kModes{"stretch", "fill", "fit", "center", "tile"};

// Only ASCII letters change; other bytes, UTF-8 included, pass unchanged.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Exactly # and six hex digits in either case: "#1a2B3c" passes, while "#abc" and "#1a2b3c80" do
// not.
bool IsColour(std::string_view text) {
  return text.size() == 7 && text[0] == '#' &&
         std::all_of(text.begin() + 1, text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

// The words of one configuration line, quotes removed.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) return words;
    std::string word;
    char quote = 0;
    for (; i < line.size() && (quote != 0 || !IsBlank(line[i])); ++i) {
      const char c = line[i];
      if (c == '\\' && i + 1 < line.size()) {
        word += line[++i];
      } else if (quote == 0 && (c == '"' || c == '\'')) {
        quote = c;
      } else if (c == quote) {
        quote = 0;
      } else {
        word += c;
      }
    }
    words.push_back(std::move(word));
  }
}

class BackgroundReader {
 public:
  // Words before a { become the block's prefix, joined to the enclosing block's prefix. A } ends
  // the statement before it and leaves the block, and a stray } is ignored. So output DP-1 {
  // followed by bg a.png fill reads as output DP-1 bg a.png fill.
  void Line(std::string_view line) {
    std::vector<std::string> statement;
    for (std::string& word : Words(line)) {
      if (word == "{") {
        blocks_.push_back(WithPrefix(std::move(statement)));
        statement.clear();
      } else if (word == "}") {
        Statement(WithPrefix(std::move(statement)));
        statement.clear();
        if (!blocks_.empty()) blocks_.pop_back();
      } else {
        statement.push_back(std::move(word));
      }
    }
    // Whatever is left at the line's end is one statement; an empty one stays empty rather than
    // becoming the bare prefix.
    Statement(WithPrefix(std::move(statement)));
  }

  // The all-outputs entry always comes first, then each named output in the order of its last
  // setting.
  std::vector<SwayBackground> Result() const {
    std::vector<SwayBackground> all{all_outputs_};
    all.insert(all.end(), named_.begin(), named_.end());
    return all;
  }

 private:
  std::vector<std::string> WithPrefix(std::vector<std::string> words) const {
    if (words.empty() || blocks_.empty()) return words;
    std::vector<std::string> full = blocks_.back();
    full.insert(full.end(), words.begin(), words.end());
    return full;
  }

  // `set $NAME VALUE`, `output NAME ... bg FILE MODE [COLOUR] ...` or
  // `output NAME ... bg COLOUR solid_color`; a whole word may be a variable.
  void Statement(std::vector<std::string> words) {
    if (words.size() >= 3 && Lower(words[0]) == "set" && words[1].starts_with('$')) {
      // A later set replaces an earlier one. Only output statements read the variables, and each
      // whole word is replaced once, with no expansion inside the value.
      variables_.insert_or_assign(words[1], words[2]);
      return;
    }
    if (words.size() < 4 || Lower(words[0]) != "output") return;
    for (std::string& word : words) {
      if (const auto found = variables_.find(word); found != variables_.end()) {
        word = found->second;
      }
    }
    // words[1] is the output, and bg needs a file and a mode after it, hence the bound i + 2. Only
    // the first bg of a statement is used.
    for (std::size_t i = 2; i + 2 < words.size(); ++i) {
      const std::string key = Lower(words[i]);
      if (key != "bg" && key != "background") continue;
      SwayBackground placement{words[1], "", ""};
      if (Lower(words[i + 2]) == "solid_color") {
        // A plain colour: a picture would come with sway's default mode, over that colour.
        placement.mode = "fill";
        if (IsColour(words[i + 1])) placement.fallback = words[i + 1];
      } else {
        // The file may be several unquoted words; the mode ends it.
        for (std::size_t j = i + 2; j < words.size() && placement.mode.empty(); ++j) {
          const std::string mode = Lower(words[j]);
          if (std::find(kModes.begin(), kModes.end(), mode) == kModes.end()) continue;
          placement.mode = mode;
          if (j + 1 < words.size() && IsColour(words[j + 1])) placement.fallback = words[j + 1];
        }
        if (placement.mode.empty()) return;
      }
      Record(std::move(placement));
      return;
    }
  }

  void Record(SwayBackground placement) {
    // A * line replaces the earlier one and drops every named setting before it; named lines that
    // come after it still count.
    if (placement.output == "*") {
      // A line for all outputs is merged into every output's own settings.
      all_outputs_ = std::move(placement);
      named_.clear();
      return;
    }
    // When the same output is set again, only its last setting is kept, and it moves to the end.
    std::erase_if(named_, [&](const SwayBackground& b) { return b.output == placement.output; });
    named_.push_back(std::move(placement));
  }

  std::vector<std::vector<std::string>> blocks_;
  std::map<std::string, std::string> variables_;
  // Without any * line, every output reads as fill with no colour.
  SwayBackground all_outputs_{"*", "fill", ""};
  std::vector<SwayBackground> named_;
};

}  // namespace

Result<std::string> SwayFileArgument(std::string_view path) {
  std::string out = "\"";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      return Failure{"quote " + std::string(path) + " for sway",
                     "sway's commands cannot hold a path with a line break",
                     FailureKind::kInvalidData};
    }
    if (c == '$') {
      out += "'$$'";
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '/' || c == '.' || c == '_' || c == '-' || byte >= 0x80) {
      out += c;
    } else {
      out += '\\';
      out += c;
    }
  }
  out += '"';
  return out;
}

std::vector<SwayBackground> SwayBackgrounds(std::string_view config) {
  BackgroundReader reader;
  std::string logical;
  std::size_t start = 0;
  // The loop test is <= so that a last line without a final newline still counts; a text ending in
  // a newline ends with an empty line, which is skipped.
  while (start <= config.size()) {
    std::size_t end = config.find('\n', start);
    if (end == std::string_view::npos) end = config.size();
    std::string_view line = config.substr(start, end - start);
    start = end + 1;
    // A line that ends in a backslash goes on in the next one.
    if (!line.empty() && line.back() == '\\') {
      // The backslash is dropped, and the next line follows with no blank put between them.
      logical.append(line.substr(0, line.size() - 1));
      continue;
    }
    logical.append(line);
    const std::size_t first = logical.find_first_not_of(" \t\r");
    // Blank lines and lines whose first visible character is # are skipped; a # later in a line is
    // read as part of the line.
    if (first != std::string::npos && logical[first] != '#') reader.Line(logical);
    logical.clear();
  }
  return reader.Result();
}

std::optional<std::string> SwayOutputArgument(std::string_view name) {
  if (name == "*") return std::string(name);
  // Quotes are removed, nothing else: a name with any of these would arrive changed.
  if (name.empty() || name.find_first_of("\"\\$\n'") != std::string_view::npos) {
    return std::nullopt;
  }
  return "\"" + std::string(name) + "\"";
}

std::string SwayBackgroundCommand(std::string_view file_argument,
                                  const std::vector<SwayBackground>& placements) {
  std::string command;
  for (const SwayBackground& placement : placements) {
    const std::optional<std::string> output = SwayOutputArgument(placement.output);
    if (!output) continue;
    // Placements are joined with "; ", and one whose output cannot be quoted is left out. For
    // example: output "DP-1" bg "/a.png" fill #000000.
    if (!command.empty()) command += "; ";
    command += "output " + *output + " bg " + std::string(file_argument) + " " + placement.mode;
    if (!placement.fallback.empty()) command += " " + placement.fallback;
  }
  return command;
}

Result<std::string> SwayLayoutCommand(const WallpaperLayout& layout,
                                      const std::vector<SwayBackground>& configured) {
  static constexpr std::array<std::pair<Fit, const char*>, 5> kFitModes{{
      {Fit::kFill, "fill"},
      {Fit::kFit, "fit"},
      {Fit::kStretch, "stretch"},
      {Fit::kCenter, "center"},
      {Fit::kTile, "tile"},
  }};
  if (layout.fit == Fit::kSpan) {
    return Failure{{},
                   "sway shows a spanned picture only once it is cut per output",
                   FailureKind::kUnsupported};
  }
  std::string command;
  for (const WallpaperLayout::Placed& placed : layout.pictures) {
    const Result<std::string> file = SwayFileArgument(placed.path);
    if (!file) return file.failure();
    const std::string name = placed.monitor.empty() ? "*" : placed.monitor;
    if (!SwayOutputArgument(name)) {
      return Failure{
          {}, "sway's commands cannot name the output " + name, FailureKind::kInvalidData};
    }
    std::vector<SwayBackground> placements;
    if (layout.fit != Fit::kDesktop) {
      // This relies on kFitModes having an entry for every fit other than kSpan, refused above,
      // and kDesktop, handled in the branches below, because the iterator is used without a check.
      const auto mode = std::find_if(kFitModes.begin(), kFitModes.end(),
                                     [&](const auto& entry) { return entry.first == layout.fit; });
      // Black where the picture does not reach, as on every other desktop.
      placements.push_back({name, mode->second, "#000000"});
    } else if (name == "*") {
      // With the desktop's own fit for all outputs, each configured setting is repeated with the
      // new file, keeping its output, mode and colour.
      placements = configured;
    } else {
      const auto own = std::find_if(configured.begin(), configured.end(),
                                    [&](const SwayBackground& b) { return b.output == name; });
      const auto all = std::find_if(configured.begin(), configured.end(),
                                    [](const SwayBackground& b) { return b.output == "*"; });
      // For one output, its own setting is used, else the * setting, else fill with no colour. The
      // output is renamed because the * setting carries *.
      SwayBackground placement = own != configured.end()   ? *own
                                 : all != configured.end() ? *all
                                                           : SwayBackground{name, "fill", ""};
      placement.output = name;
      placements.push_back(std::move(placement));
    }
    const std::string part = SwayBackgroundCommand(*file, placements);
    // Nothing is added when no configured output could be quoted.
    if (part.empty()) continue;
    if (!command.empty()) command += "; ";
    command += part;
  }
  return command;
}

namespace {

// Sides and places beyond these are no monitor's: a reply that holds them is not believed.
constexpr double kLargestSide = 1 << 15;
// A side of at most 2^15 = 32768 pixels and a place of at most 2^24 = 16777216 either way keep
// every value well inside int.
constexpr double kFarthestPlace = 1 << 24;

// A whole number of the JSON value in [lowest, highest], or nullopt.
std::optional<int> WholeNumber(const JsonValue* value, double lowest, double highest) {
  if (value == nullptr || value->kind != JsonValue::Kind::kNumber) return std::nullopt;
  const double number = value->number;
  // The test is written as a negation so that NaN, which fails every comparison, is refused; the
  // floor test refuses fractions, so 1920.5 gives nullopt.
  if (!(number >= lowest && number <= highest) || std::floor(number) != number) {
    return std::nullopt;
  }
  return static_cast<int>(number);
}

std::optional<Monitor> OutputMonitor(const JsonValue& output) {
  const JsonValue* name = output.Find("name");
  const JsonValue* active = output.Find("active");
  const JsonValue* rect = output.Find("rect");
  const JsonValue* mode = output.Find("current_mode");
  // Inactive outputs, and any output without a name, a rect or a current mode, are no monitor.
  if (name == nullptr || name->kind != JsonValue::Kind::kString || name->text.empty() ||
      active == nullptr || active->kind != JsonValue::Kind::kBool || !active->boolean ||
      rect == nullptr || mode == nullptr) {
    return std::nullopt;
  }
  const std::optional<int> x = WholeNumber(rect->Find("x"), -kFarthestPlace, kFarthestPlace);
  const std::optional<int> y = WholeNumber(rect->Find("y"), -kFarthestPlace, kFarthestPlace);
  const std::optional<int> width = WholeNumber(rect->Find("width"), 1, kLargestSide);
  const std::optional<int> height = WholeNumber(rect->Find("height"), 1, kLargestSide);
  std::optional<int> pixel_width = WholeNumber(mode->Find("width"), 1, kLargestSide);
  std::optional<int> pixel_height = WholeNumber(mode->Find("height"), 1, kLargestSide);
  if (!x || !y || !width || !height || !pixel_width || !pixel_height) return std::nullopt;
  // The mode is the monitor's own; the layout sees it turned.
  const JsonValue* transform = output.Find("transform");
  // Any transform ending in 90 or 270, flipped ones included, swaps the mode's sides to match the
  // turned rect: a 1920x1080 mode turned 90 gives 1080x1920.
  if (transform != nullptr && transform->kind == JsonValue::Kind::kString &&
      (transform->text.ends_with("90") || transform->text.ends_with("270"))) {
    std::swap(pixel_width, pixel_height);
  }
  return Monitor{name->text, Rect{*x, *y, *width, *height}, Size{*pixel_width, *pixel_height}};
}

Result<JsonValue> ParseReply(std::string_view reply) {
  Result<JsonValue> json = ParseJson(reply);
  if (!json) {
    return Failure{{}, "sway's answer is " + json.failure().reason, FailureKind::kInvalidData};
  }
  return json;
}

}  // namespace

Result<std::vector<Monitor>> SwayOutputs(std::string_view reply) {
  const Result<JsonValue> json = ParseReply(reply);
  if (!json) return json.failure();
  if (json->kind != JsonValue::Kind::kArray) {
    return Failure{{}, "sway's answer is no list of outputs", FailureKind::kInvalidData};
  }
  std::vector<Monitor> monitors;
  for (const JsonValue& output : json->items) {
    std::optional<Monitor> monitor = OutputMonitor(output);
    if (!monitor) continue;
    // An output that is listed twice keeps its first entry.
    const bool known = std::any_of(monitors.begin(), monitors.end(),
                                   [&](const Monitor& m) { return m.name == monitor->name; });
    if (!known) monitors.push_back(std::move(*monitor));
  }
  OrderMonitors(monitors);
  return monitors;
}

Result<void> SwayCommandSucceeded(std::string_view reply) {
  const Result<JsonValue> json = ParseReply(reply);
  if (!json) return json.failure();
  // An empty list is a failure too, because it reports no result for the command sent.
  if (json->kind != JsonValue::Kind::kArray || json->items.empty()) {
    return Failure{{}, "sway's answer is no list of results", FailureKind::kInvalidData};
  }
  // Results are checked in order, and the first one that failed decides; a result without a
  // boolean success fails the whole reply.
  for (const JsonValue& result : json->items) {
    const JsonValue* success = result.Find("success");
    if (success == nullptr || success->kind != JsonValue::Kind::kBool) {
      return Failure{{}, "sway's answer says no result", FailureKind::kInvalidData};
    }
    if (success->boolean) continue;
    const JsonValue* error = result.Find("error");
    return Failure{
        {},
        "sway refused the command: " + (error != nullptr && error->kind == JsonValue::Kind::kString
                                            ? error->text
                                            : std::string("no reason given"))};
  }
  return {};
}

Result<std::string> SwayConfigText(std::string_view reply) {
  const Result<JsonValue> json = ParseReply(reply);
  if (!json) return json.failure();
  // Find answers nullptr for a reply that is not an object, so that case also fails here.
  const JsonValue* config = json->Find("config");
  if (config == nullptr || config->kind != JsonValue::Kind::kString) {
    return Failure{{}, "sway's answer holds no configuration", FailureKind::kInvalidData};
  }
  return config->text;
}

}  // namespace dorvane::shell::linux_desktop
