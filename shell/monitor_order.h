#pragma once

#include <vector>

#include "shell/shell.h"

namespace dorvane::shell {

// Puts monitors in the order Shell::Monitors reports them: left to right, then top to bottom.
// Monitors at the same place keep the order the system gave them.
void OrderMonitors(std::vector<Monitor>& monitors);

}  // namespace dorvane::shell
