/*
 * Parses the main window's layout table, built in as text, into LayoutRow values. MainWindowLayout
 * reads it line by line, skips blank and '#' lines, and splits each line on '|' into exactly
 * twelve trimmed fields. Number, AlignNamed and Has convert those fields. Any malformed field
 * throws std::runtime_error quoting its line, and the first row must be the window's, whose parent
 * is "-".
 */
#include "tests/ui/layout_table.h"

#include <sstream>
#include <stdexcept>

namespace dorvane::test {
namespace {

// The table as the build read it from the text file.
constexpr const char* kTable =
#include "main_window_layout.inc"
    ;

// Strips spaces, tabs and carriage returns from both ends, so "  ok\r" becomes "ok"; an all-blank
// string gives "".
std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

int Number(const std::string& field, const std::string& line) {
  // "-" stands for -1, which LayoutRow::SizesItself reads as a label that sizes itself.
  if (field == "-") return -1;
  try {
    std::size_t used = 0;
    // std::stoi throws invalid_argument or out_of_range, both logic_errors. A partial parse such
    // as "12px" (used 2 of 4) is rejected too.
    const int value = std::stoi(field, &used);
    if (used == field.size()) return value;
  } catch (const std::logic_error&) {
  }
  throw std::runtime_error("not a number: [" + field + "] in " + line);
}

ui::Align AlignNamed(const std::string& name, const std::string& line) {
  const std::pair<const char*, ui::Align> names[] = {
      {"none", ui::Align::kNone}, {"top", ui::Align::kTop},     {"bottom", ui::Align::kBottom},
      {"left", ui::Align::kLeft}, {"right", ui::Align::kRight}, {"client", ui::Align::kClient},
  };
  for (const auto& [text, align] : names) {
    if (name == text) return align;
  }
  throw std::runtime_error("no alignment [" + name + "] in " + line);
}

// Whether `letters` holds `letter`, after checking that it holds only letters of `allowed`.
bool Has(const std::string& letters, char letter, const std::string& allowed,
         const std::string& line) {
  // "-" holds no letters, so every Has on it returns false.
  if (letters != "-" && letters.find_first_not_of(allowed) != std::string::npos) {
    throw std::runtime_error("[" + letters + "] is not of " + allowed + " in " + line);
  }
  return letters.find(letter) != std::string::npos;
}

}  // namespace

std::vector<LayoutRow> MainWindowLayout() {
  std::vector<LayoutRow> rows;
  std::istringstream table(kTable);
  std::string line;
  while (std::getline(table, line)) {
    line = Trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, '|');) fields.push_back(Trimmed(field));
    // "a|b|" gives only "a" and "b" from getline, and this adds the empty third field.
    if (line.back() == '|') fields.emplace_back();  // getline drops a last empty field
    if (fields.size() != 12) throw std::runtime_error("not 12 fields: " + line);
    LayoutRow row;
    row.name = fields[0];
    row.parent = fields[1];
    row.bounds = {Number(fields[2], line), Number(fields[3], line), Number(fields[4], line),
                  Number(fields[5], line)};
    row.align = AlignNamed(fields[6], line);
    row.anchors = {.left = Has(fields[7], 'l', "ltrb", line),
                   .top = Has(fields[7], 't', "ltrb", line),
                   .right = Has(fields[7], 'r', "ltrb", line),
                   .bottom = Has(fields[7], 'b', "ltrb", line)};
    row.tab = Number(fields[8], line);
    row.moves_x = Has(fields[9], 'x', "xywh", line);
    row.moves_y = Has(fields[9], 'y', "xywh", line);
    row.grows_w = Has(fields[9], 'w', "xywh", line);
    row.grows_h = Has(fields[9], 'h', "xywh", line);
    row.text = fields[10];
    row.hint = fields[11];
    rows.push_back(row);
  }
  // An empty table throws here too.
  if (rows.empty() || rows[0].parent != "-") throw std::runtime_error("no line of the window");
  return rows;
}

}  // namespace dorvane::test
