#pragma once

#include <string>
#include <vector>

#include "base/result.h"

// What the file controls read from the system: directory entries with their kind and attributes,
// the volumes, current directories and full paths. One implementation per system
// (win32/, posix/).
namespace dorvane::platform {

struct DirectoryEntry {
  std::string name;  // without directory
  bool directory = false;
  bool hidden = false;  // Linux: the name begins with "."
  bool system = false;  // never on Linux
};

// The entries of the directory `dir` (a full path, with or without a trailing separator), "." and
// ".." left out, in the order the system lists them. Linux lists only files and folders (links
// followed): no pipe, socket, device or dangling link. Fails when `dir` may not be read (of kind
// kAccessDenied) or is missing or no directory (any other kind).
Result<std::vector<DirectoryEntry>> ListDirectory(const std::string& dir);

// A volume the user can choose: its root directory ("C:\", "/", "/media/usb") and how it is shown
// ("c:", or the mount point).
struct Volume {
  std::string root;
  std::string label;
};

// Windows: the drives A: to Z: that exist. Linux: "/" first, then the mount points of real file
// systems (block devices and network shares, no pseudo file systems), each once.
std::vector<Volume> ListVolumes();

// The process's current directory as a full path.
std::string CurrentDirectory();

// `path` made absolute (from the current directory, on Windows from the drive's current directory)
// and tidied: "." and ".." resolved, separators single; no trailing separator except on a root.
std::string FullPath(const std::string& path);

// The directory the system takes as current on the volume of `root`: Windows keeps one per drive;
// on Linux it is the root itself.
std::string VolumeCurrentDirectory(const std::string& root);

}  // namespace dorvane::platform
