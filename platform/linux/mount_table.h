#pragma once

#include <string>
#include <vector>

namespace dorvane::platform::linux_fs {

// The mount points listed in a mount table (/proc/self/mounts, fstab syntax) that hold real file
// systems: those mounted from a block device ("/dev/...") or a network share, squashfs images and
// everything below /proc, /sys and /dev left out. Escapes ("\040") decoded; in table order, each
// once.
std::vector<std::string> RealFileSystemMounts(const std::string& table);

}  // namespace dorvane::platform::linux_fs
