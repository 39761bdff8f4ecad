#pragma once

#include <string>

// A program that the user's service manager started (a timer's run) may lack the variables that
// lead to the graphical session: it finds the session itself where the session leaves a trace.
namespace dorvane::shell::linux_desktop {

// The newest sway IPC socket of this user in `runtime_dir` (sway-ipc.UID.PID.sock) that a sway
// still answers on; "" when there is none.
std::string FindSwaySocket(const std::string& runtime_dir);

// Where the environment names no session (no DISPLAY, WAYLAND_DISPLAY, SWAYSOCK or
// XDG_CURRENT_DESKTOP), takes a running sway's socket from XDG_RUNTIME_DIR as SWAYSOCK. Leaves
// the environment as it is otherwise, and when no session is found, so that setting the
// wallpaper then fails with "no desktop was found".
void AdoptSessionEnvironment();

}  // namespace dorvane::shell::linux_desktop
