#pragma once

#include <string>

namespace dorvane {

// The folder registered for the shell folder `name`, "" when it is not known.
std::string GetShellFolder(const std::string& name);

// Path of the start-up shortcut: the "Startup" folder, a separator (added even when the folder
// ends in one) and the shortcut's name. The folder is read anew on every call.
std::string AutoStartLinkPath();

// True when the start-up shortcut exists as a file (a directory of that name does not count).
bool AutoStartLinkExists();

// Creates the start-up shortcut (target the running program, arguments "AUTO", working directory
// the program's directory), writing over an existing one, or deletes it.
void SetAutoStart(bool enable);

}  // namespace dorvane
