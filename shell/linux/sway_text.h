#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

// What the program says to sway over its IPC socket.
namespace dorvane::shell::linux_desktop {

// The file argument of sway's `output ... bg`, quoted for the two readers it passes: sway's
// command parser (double quotes; "$" begins a variable, "$$" is a plain one) and the shell-word
// expansion (wordexp) sway applies to the file afterwards. Every byte but letters, digits, "/",
// ".", "_", "-" and those of non-ASCII characters is escaped with a backslash, and "$" is
// written '$$', which the parser makes '$' and the expansion a plain "$". Fails (kInvalidData) for
// a path with a line break: the IPC server turns line breaks into command separators before
// parsing.
Result<std::string> SwayFileArgument(std::string_view path);

// A background placement of sway's configuration: the output ("*" for all), the mode (stretch,
// fill, fit, center, tile) and the fallback colour ("#rrggbb", or "").
struct SwayBackground {
  std::string output;
  std::string mode;
  std::string fallback;
  bool operator==(const SwayBackground&) const = default;
};

// The placements the configuration text sets (sway's main file as sway read it; files it includes
// are not seen), as they stand after it ran: "*" first (mode "fill", the mode of sway's own
// configuration, when the text sets none), then each output named after the last "*" line.
std::vector<SwayBackground> SwayBackgrounds(std::string_view config);

// The command, several joined by ";", that shows `file_argument` (from SwayFileArgument) with
// each placement. Outputs whose name the parser could not take back unchanged are left out.
std::string SwayBackgroundCommand(std::string_view file_argument,
                                  const std::vector<SwayBackground>& placements);

}  // namespace dorvane::shell::linux_desktop
