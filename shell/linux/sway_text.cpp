#include "shell/linux/sway_text.h"

#include <algorithm>
#include <array>
#include <map>

namespace dorvane::shell::linux_desktop {
namespace {

constexpr std::array<std::string_view, 5> kModes{"stretch", "fill", "fit", "center", "tile"};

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
    Statement(WithPrefix(std::move(statement)));
  }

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
      variables_.insert_or_assign(words[1], words[2]);
      return;
    }
    if (words.size() < 4 || Lower(words[0]) != "output") return;
    for (std::string& word : words) {
      if (const auto found = variables_.find(word); found != variables_.end()) {
        word = found->second;
      }
    }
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
    if (placement.output == "*") {
      // A line for all outputs is merged into every output's own settings.
      all_outputs_ = std::move(placement);
      named_.clear();
      return;
    }
    std::erase_if(named_, [&](const SwayBackground& b) { return b.output == placement.output; });
    named_.push_back(std::move(placement));
  }

  std::vector<std::vector<std::string>> blocks_;
  std::map<std::string, std::string> variables_;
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
  while (start <= config.size()) {
    std::size_t end = config.find('\n', start);
    if (end == std::string_view::npos) end = config.size();
    std::string_view line = config.substr(start, end - start);
    start = end + 1;
    // A line that ends in a backslash goes on in the next one.
    if (!line.empty() && line.back() == '\\') {
      logical.append(line.substr(0, line.size() - 1));
      continue;
    }
    logical.append(line);
    const std::size_t first = logical.find_first_not_of(" \t\r");
    if (first != std::string::npos && logical[first] != '#') reader.Line(logical);
    logical.clear();
  }
  return reader.Result();
}

std::string SwayBackgroundCommand(std::string_view file_argument,
                                  const std::vector<SwayBackground>& placements) {
  std::string command;
  for (const SwayBackground& placement : placements) {
    std::string output;
    if (placement.output == "*") {
      output = "*";
    } else if (placement.output.find_first_of("\"\\$\n'") == std::string::npos) {
      // Quotes are removed, nothing else: a name with any of those would arrive changed.
      output = "\"" + placement.output + "\"";
    } else {
      continue;
    }
    if (!command.empty()) command += "; ";
    command += "output " + output + " bg " + std::string(file_argument) + " " + placement.mode;
    if (!placement.fallback.empty()) command += " " + placement.fallback;
  }
  return command;
}

}  // namespace dorvane::shell::linux_desktop
