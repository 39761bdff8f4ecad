#pragma once

#include <string>

#include "core/startup.h"

namespace dorvane {

// True for the run modes that do their work without a window: AUTO, the actions beside it and the
// set-file mode. A window shows only their failure.
bool IsUnattendedMode(RunMode mode);

// Does the work of the unattended run mode `state` names; returns the failure's text, empty when
// the run succeeded.
std::string RunUnattendedAction(StartupState& state);

// What --version tells.
std::string VersionText();

}  // namespace dorvane
