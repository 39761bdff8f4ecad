#pragma once

// How a picture is placed on the monitors: the choice of the settings' WFit, passed down to the
// desktop's own mechanism or to the program's composition.
namespace dorvane {

enum class Fit {
  kDesktop,  // the desktop's own placement, left as the user has it
  kFill,     // covers the monitor, proportions kept, the overflow cut evenly on both sides
  kFit,      // the whole picture, proportions kept, black bars where it does not reach
  kStretch,  // the monitor's proportions
  kCenter,   // at its own size, centred: cut where larger, framed in black where smaller
  kTile,     // at its own size, repeated from the monitor's top left corner
  kSpan,     // one picture over the box around all monitors, placed as kFill there; each monitor
             // shows its own part of it, the gaps between monitors counted as part of the box
};

}  // namespace dorvane
