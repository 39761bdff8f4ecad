#pragma once

// The shared unit of the program: settings, start-up, setting a wallpaper, the rotation and the
// start-up shortcut.
#include "base/errors.h"
#include "core/autostart.h"
#include "core/command_line.h"
#include "core/options.h"
#include "core/random.h"
#include "core/rotation.h"
#include "core/startup.h"
#include "core/wallpaper.h"
