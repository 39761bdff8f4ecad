#pragma once

#include "ui/framework/types.h"

// The pictures on the main window's buttons, 16 x 16 in the 16 standard colours; each button draws
// the colour of the bottom-left pixel transparent.
namespace dorvane::ui {

// A yellow folder with a spark at its upper left: "Set wallpaper directory".
const Pixels& FolderGlyph();
// A monitor showing a landscape: "Set wallpaper".
const Pixels& MonitorGlyph();
// A yellow question mark: "About".
const Pixels& QuestionGlyph();

}  // namespace dorvane::ui
