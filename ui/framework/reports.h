#pragma once

#include <cstdint>
#include <string>

// The program's last words: the reports of a failed start-up and of a failure that escaped the
// program body. Both work before the application is initialised; on Linux without a display they
// go to standard error.
namespace dorvane::ui {

// The "Error" box: "Runtime error 217 at XXXXXXXX", the address in 8 upper-case hex digits.
void ShowStartupError(uint32_t code_address);

// The "Application Error" box naming the failure's kind and the program file, and its message.
void ShowUnhandledError(const std::string& class_name, const std::string& message);

// The texts of the two boxes.
std::string StartupErrorText(uint32_t code_address);
std::string UnhandledErrorText(const std::string& class_name, const std::string& module,
                               uint32_t code_address, const std::string& message);

}  // namespace dorvane::ui
