#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "shell/shell.h"

// The rules of the swaybg mechanism that need no system: its command line for a layout, and how
// the program knows the swaybg it started again without trusting a process id alone.
namespace dorvane::shell::linux_desktop {

// swaybg's arguments (after the program name) for a layout whose pictures it can show as they
// are: an output group per picture ("-o NAME", "*" for every output), "-i FILE", "-m MODE" and a
// black "-c". kDesktop is "fill", as sway's own default; kSpan is composed per output by the
// caller first (kUnsupported here).
Result<std::vector<std::string>> SwaybgArguments(const WallpaperLayout& layout);

// A process as the program recorded it: its id and its start time in clock ticks after boot
// (field 22 of /proc/PID/stat), which a reused id does not share.
struct DaemonRecord {
  long pid = 0;
  std::uint64_t start_time = 0;
  bool operator==(const DaemonRecord&) const = default;
};

// The record's text, "PID START\n", and back; nullopt for any other text.
std::string DaemonRecordText(const DaemonRecord& record);
std::optional<DaemonRecord> ParseDaemonRecord(std::string_view text);

// The start time of a /proc/PID/stat text: the 20th field after the command name in parentheses
// (which may hold any byte, parentheses too, so the last ")" ends it); nullopt when missing.
std::optional<std::uint64_t> StatStartTime(std::string_view stat);

// The real user id of a /proc/PID/status text (its "Uid:" line); nullopt when missing.
std::optional<std::uint32_t> StatusRealUid(std::string_view status);

// Whether a /proc/PID/cmdline text (arguments ended by NULs) is a swaybg's: its program's file
// name is "swaybg".
bool IsSwaybgCommandLine(std::string_view cmdline);

}  // namespace dorvane::shell::linux_desktop
