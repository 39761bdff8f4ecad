#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/placement.h"
#include "base/result.h"

// COSMIC's background configuration as cosmic-bg reads it: one file per key in
// $XDG_CONFIG_HOME/cosmic/com.system76.CosmicBackground/v1/, each holding one value in RON
// (Rusty Object Notation). "all" is the entry for every output, "output.NAME" one output's,
// "backgrounds" the list of outputs that have their own, "same-on-all" whether only "all" counts.
namespace dorvane::shell::linux_desktop {

// `text` as a RON string literal: in double quotes, with '"' and '\' escaped. Fails
// (kInvalidData) for text that is not UTF-8 (a path is UTF-8 text to cosmic-bg) or holds a
// control character (a line break in a file name is refused everywhere it could break a file).
Result<std::string> RonString(std::string_view text);

// The scaling_mode of `fit`: Zoom (kFill, and kDesktop, COSMIC's own default), Fit over black,
// Stretch; "" for the placements COSMIC has not (kCenter, kTile, kSpan: composed by the caller).
std::string CosmicScalingMode(Fit fit);

// The entry that shows `path` on `output` ("all" for every output) with `scaling_mode`: the
// fields cosmic-bg requires, no slideshow. Fails as RonString does for the output or the path.
Result<std::string> CosmicEntryText(std::string_view output, std::string_view path,
                                    std::string_view scaling_mode);

// The "backgrounds" value: the outputs' names as a RON list.
Result<std::string> CosmicOutputListText(const std::vector<std::string>& outputs);

// Whether `output` can be a key's file name ("output." + name): not empty, no "/", no control
// character.
bool CosmicOutputKeyAllowed(std::string_view output);

}  // namespace dorvane::shell::linux_desktop
