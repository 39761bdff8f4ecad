#pragma once

#include <functional>
#include <string>

namespace dorvane::ui {

// Runs an event handler: a failure that escapes it is shown in the standard error box and goes no
// further, so the program carries on.
void Dispatch(const std::function<void()>& handler);

// The text of the standard error box for a failure's message: a full stop is added when the
// message is not empty and its last character sorts after ".".
std::string ErrorBoxText(const std::string& message);

}  // namespace dorvane::ui
