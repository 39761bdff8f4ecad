#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/placement.h"
#include "base/result.h"
#include "shell/shell.h"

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

// An output's name as an argument of sway's commands: "*" as it is, any other quoted; nullopt
// for a name the command parser would not hand back unchanged.
std::optional<std::string> SwayOutputArgument(std::string_view name);

// The command, several joined by ";", that shows a layout whose pictures sway can show as they
// are (kSpan is composed per output by the caller first, then shown as kStretch): a picture for
// every output goes to "*", one for a monitor to that output. With kDesktop each output keeps the
// placement of `configured` (from SwayBackgrounds): a picture for every output the whole list, one
// for a named output that output's own, else the one for "*". Any other fit is sway's mode of the
// same name, over black. Fails (kInvalidData) for a path or an output name the command cannot
// hold, (kUnsupported) for kSpan.
Result<std::string> SwayLayoutCommand(const WallpaperLayout& layout,
                                      const std::vector<SwayBackground>& configured);

// The monitors of a reply to GET_OUTPUTS: each active output with a name, its rectangle in the
// layout (logical pixels) and its current mode's pixels (width and height swapped when it is
// turned a quarter), ordered left to right, then top to bottom. An output whose entry lacks any
// of these, holds sizes that are not positive or beyond any monitor, or repeats an earlier name is
// left out. Fails (kInvalidData) when the reply is not JSON or not a list.
Result<std::vector<Monitor>> SwayOutputs(std::string_view reply);

// Whether a reply to RUN_COMMAND says every command succeeded; otherwise the failure names the
// first error sway gave (kInvalidData when the reply says nothing sway would say).
Result<void> SwayCommandSucceeded(std::string_view reply);

// The configuration text of a reply to GET_CONFIG.
Result<std::string> SwayConfigText(std::string_view reply);

}  // namespace dorvane::shell::linux_desktop
