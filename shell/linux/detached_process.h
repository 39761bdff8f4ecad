#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "base/result.h"

// Starting a helper program that outlives the program: the wallpaper daemons of the compositors
// that draw no background themselves.
namespace dorvane::shell::linux_desktop {

// Starts `argv[0]`, found through PATH, with exactly these arguments (no shell), in a session of
// its own with standard input and output on /dev/null and no other descriptor of this program,
// and returns its process id. The program does not wait for it and it leaves no zombie (the
// init process reaps it). Fails when it is not found (kNotFound) or cannot be started (the
// system's reason).
Result<pid_t> StartDaemon(const std::vector<std::string>& argv);

// Runs `argv[0]`, found through PATH, with exactly these arguments (no shell) and standard input
// and output on /dev/null, and waits for its end, at most `limit_seconds` (then it is ended).
// Fails when it cannot start (as StartDaemon), does not end in time (kUnavailable), or ends
// other than with status 0: the reason then gives the status and the first line it wrote to
// standard error.
Result<void> RunHelper(const std::vector<std::string>& argv, int limit_seconds);

}  // namespace dorvane::shell::linux_desktop
