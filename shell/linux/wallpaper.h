#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "shell/linux/desktop_detect.h"
#include "shell/shell.h"

// The ways a Linux session shows a wallpaper. Each takes absolute paths and succeeds when the
// desktop took the pictures; a failure's reason says why. A layout's kDesktop leaves the user's
// placement (centred, filled, tiled...) as it is; any other fit is the desktop's own placement of
// that name. A path reaches each desktop only as data: a GSettings value, a D-Bus argument, or a
// string quoted by the rules of the protocol or script that carries it. Those given the monitors
// take them in the desktop's order (left to right, then top to bottom); a picture composed by the
// program replaces the one composed before it only once the desktop has taken it.
namespace dorvane::shell::linux_desktop {

// The GSettings keys of the GNOME family, Cinnamon or MATE: a file:// URI in picture-uri (and
// picture-uri-dark where the schema has it), or a plain path in MATE's picture-filename, and the
// fit in picture-options. Pictures by monitor, or a span, become one picture of the whole desktop
// shown 'spanned'. Fails when the schema or a key is not installed or cannot be written.
Result<void> SetWallpaperGSettings(Mechanism settings, const WallpaperLayout& layout,
                                   const std::vector<Monitor>& monitors);

// XFCE's xfconf, over D-Bus: every monitor and workspace of the xfce4-desktop channel that has a
// picture gets its monitor's, and its image-style the fit; with none yet, workspace 0 of each
// monitor, by its name.
Result<void> SetWallpaperXfce(const WallpaperLayout& layout, const std::vector<Monitor>& monitors);

// KDE Plasma 5 and 6: a script, run by the shell over D-Bus, that shows on every desktop its
// screen's picture, with the fit as the picture plug-in's FillMode; a span is one composed
// picture per monitor.
Result<void> SetWallpaperPlasma(const WallpaperLayout& layout,
                                const std::vector<Monitor>& monitors);

// LXQt's desktop, drawn by pcmanfm-qt, over its D-Bus interface. It shows one picture over all
// monitors, placed in the box around them, and redraws a picture it showed before in the mode it
// had: any fit, pictures by monitor or a span become one picture of the whole desktop, stretched
// over it; the fit is its own wallpaper mode only when the monitors are not known.
Result<void> SetWallpaperPcmanfmQt(const WallpaperLayout& layout,
                                   const std::vector<Monitor>& monitors);

// sway, over the IPC socket named by SWAYSOCK: every output shows the picture in the mode the
// configuration gives it.
Result<void> SetWallpaperSway(const std::string& absolute_path);

// sway's active outputs, as Shell::Monitors gives them.
Result<std::vector<Monitor>> SwayMonitors();

// Shows a layout of absolute paths on sway's outputs, each through `output NAME bg FILE MODE`; a
// spanned picture is composed per output at its physical pixels and shown 1:1.
Result<void> SetWallpaperLayoutSway(const WallpaperLayout& layout);

// The X11 root window's background: the layout composed for the RandR monitors (by their names),
// kDesktop filling each, kept after the program ends and announced through _XROOTPMAP_ID and
// ESETROOT_PMAP_ID. A picture that cannot be read leaves the background as it was.
Result<void> SetWallpaperX11Root(const WallpaperLayout& layout);

// LXDE's desktop, drawn by pcmanfm: started as `pcmanfm --set-wallpaper=FILE
// --wallpaper-mode=MODE`, which hands both to the running desktop. One picture over all
// monitors: pictures by monitor or a span become one picture of the whole desktop, shown 1:1.
Result<void> SetWallpaperPcmanfm(const WallpaperLayout& layout,
                                 const std::vector<Monitor>& monitors);

// Enlightenment, over its D-Bus interface org.enlightenment.wm.Desktop.Background: the picture
// becomes the background of every desk of every screen (its own placement: it fills each
// screen); pictures by monitor, a span or another fit are composed per monitor first.
Result<void> SetWallpaperEnlightenment(const WallpaperLayout& layout,
                                       const std::vector<Monitor>& monitors);

// hyprpaper, over its IPC socket: each picture preloaded, shown on its monitor (or all), and the
// pictures shown before that are no longer shown unloaded, so that its memory does not grow.
Result<void> SetWallpaperHyprpaper(const WallpaperLayout& layout,
                                   const std::vector<Monitor>& monitors);

// Wayfire's shell: the [background] section of wf-shell.ini in the user's configuration folder,
// which wf-background reads again when it changes; one picture for all outputs.
Result<void> SetWallpaperWayfireShell(const WallpaperLayout& layout,
                                      const std::vector<Monitor>& monitors);

// COSMIC: its background configuration (com.system76.CosmicBackground, version 1), entry by
// entry as cosmic-bg reads it, one picture for all or one per output with its scaling mode.
Result<void> SetWallpaperCosmic(const WallpaperLayout& layout,
                                const std::vector<Monitor>& monitors);

// Any compositor with the layer-shell protocol: one swaybg, started detached with an output
// group per picture, replacing the one the program started before once it runs.
Result<void> SetWallpaperSwaybg(const WallpaperLayout& layout,
                                const std::vector<Monitor>& monitors);

}  // namespace dorvane::shell::linux_desktop
