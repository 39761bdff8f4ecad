#pragma once

#include <string>
#include <vector>

#include "core/options.h"
#include "core/random.h"
#include "shell/shell.h"

// The rotation when the monitors show pictures of their own.
namespace dorvane {

// The monitors that each take a picture of their own, in the order the shell gives: all it reports
// when WEach is on and it reports two or more, or when a WDir.NAME names one of them. None when one
// picture serves every monitor: otherwise, under kSpan (one picture across them all), or when the
// shell cannot say (why goes to standard error). The shell is asked only when a key asks for it.
std::vector<shell::Monitor> MonitorsOfTheirOwn(const WallpaperOptions& options);

// Chooses a picture for each of `monitors` from its folder (its WDir.NAME, else WDir, else WDir
// when its own holds no picture) and shows them all as one layout with the settings' fit. Monitors
// sharing a folder take from it in turn: serial gives consecutive pictures, going on after the last
// one the previous run showed from that folder (the last of WCur.NAME there, else WCur); random
// gives different ones while the folder has enough; another method keeps each monitor's own. A
// candidate that cannot be shown is passed over as AutoChangeWallpaper does, each checked once;
// the pictures in `hidden_pictures` are never chosen.
// Records the pictures as WCur.NAME in the monitors' order, WCur as the first monitor's, and saves.
// Returns "" once some monitor got a picture, otherwise the error text AutoChangeWallpaper gives.
std::string ChangeEachMonitor(Settings& settings, const std::vector<shell::Monitor>& monitors,
                              const std::vector<std::string>& hidden_pictures,
                              RandomGenerator& random);

}  // namespace dorvane
