#pragma once

#include <string>
#include <string_view>

namespace dorvane {

// Whether the settings file can record `value`: each of its values is one line, so a value that
// holds a line break (a Linux name may) cannot be written back as it is.
inline bool Recordable(std::string_view value) {
  return value.find_first_of("\r\n") == std::string_view::npos;
}

// The text with which the main window refuses a path the settings file cannot record.
inline std::string UnrecordablePathText(const std::string& path) {
  return "The settings file cannot record a path that holds a line break: " + path;
}

}  // namespace dorvane
