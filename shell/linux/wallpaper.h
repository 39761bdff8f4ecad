#pragma once

#include <string>

#include "base/result.h"
#include "shell/linux/desktop_detect.h"
#include "shell/shell.h"

// The ways a Linux session shows a wallpaper. Each takes an absolute path and succeeds when the
// desktop took the picture; a failure's reason says why. None changes the user's placement
// (centred, filled, tiled...). The path reaches each desktop only as data: a GSettings value, a
// D-Bus argument, or a string quoted by the rules of the protocol or script that carries it.
namespace dorvane::shell::linux_desktop {

// The GSettings keys of the GNOME family, Cinnamon or MATE: a file:// URI in picture-uri (and
// picture-uri-dark where the schema has it), or a plain path in MATE's picture-filename. Fails
// when the schema or key is not installed or the key cannot be written.
Result<void> SetWallpaperGSettings(Mechanism settings, const std::string& absolute_path);

// XFCE's xfconf, over D-Bus: every monitor and workspace of the xfce4-desktop channel that has a
// picture gets this one; with none yet, workspace 0 of each connected output of the X screen.
Result<void> SetWallpaperXfce(const std::string& absolute_path);

// KDE Plasma 5 and 6: a script, run by the shell over D-Bus, that shows the picture on every
// desktop.
Result<void> SetWallpaperPlasma(const std::string& absolute_path);

// LXQt's desktop, drawn by pcmanfm-qt, over its D-Bus interface.
Result<void> SetWallpaperPcmanfmQt(const std::string& absolute_path);

// sway, over the IPC socket named by SWAYSOCK: every output shows the picture in the mode the
// configuration gives it.
Result<void> SetWallpaperSway(const std::string& absolute_path);

// The X11 root window's background: the layout composed for the RandR monitors (by their names),
// kDesktop filling each, kept after the program ends and announced through _XROOTPMAP_ID and
// ESETROOT_PMAP_ID. A picture that cannot be read leaves the background as it was.
Result<void> SetWallpaperX11Root(const WallpaperLayout& layout);

}  // namespace dorvane::shell::linux_desktop
