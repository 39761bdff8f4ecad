#pragma once

#include <string>
#include <string_view>

#include "base/placement.h"

// How the settings' WFit holds a fit.
namespace dorvane {

// The fit a WFit value names: fill, fit, stretch, center, tile or span in any letter case; anything
// else, "" included, leaves the placement to the desktop.
Fit FitFromText(std::string_view text);

// The value WFit holds for `fit`: its name in lower case, "" for the desktop's own placement.
std::string FitText(Fit fit);

}  // namespace dorvane
