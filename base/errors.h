#pragma once

#include <stdexcept>
#include <string>

namespace dorvane {

// A failure that the program does not handle itself: it ends the running event handler (shown in
// the standard error box) or, outside the message loop, the program. `ClassName` names the kind of
// failure in the "Application Error" report.
class Error : public std::runtime_error {
 public:
  Error(std::string class_name, const std::string& message)
      : std::runtime_error(message), class_name_(std::move(class_name)) {}
  const std::string& ClassName() const { return class_name_; }

 private:
  std::string class_name_;
};

// A settings file that could not be written; `reason`, when given, says why the program itself
// refused to write it.
class IniWriteError : public Error {
 public:
  explicit IniWriteError(const std::string& path, const std::string& reason = std::string())
      : Error("EIniFileException",
              "Unable to write to " + path + (reason.empty() ? "" : ": " + reason)) {}
};

}  // namespace dorvane
