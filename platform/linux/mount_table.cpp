/*
 * Reads a mount table line by line and keeps the mount points of block devices and network shares,
 * with escapes decoded. Comment lines, lines of fewer than three fields, points that are not
 * absolute, the trees below /proc, /sys and /dev, and repeats are skipped.
 */
#include "platform/linux/mount_table.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string_view>

namespace dorvane::platform::linux_fs {
namespace {

// The table writes space, tab, newline and backslash as three octal digits after a backslash.
std::string Unescape(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // The test makes sure three characters follow the backslash; a shorter tail, or one with a
    // non-octal digit, is copied unchanged. "\040" gives (0<<6)|(4<<3)|0 = 32, a space.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view digits = field.substr(i + 1, 3);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        out += static_cast<char>(((digits[0] - '0') << 6) | ((digits[1] - '0') << 3) |
                                 (digits[2] - '0'));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

bool IsNetworkType(std::string_view type) {
  constexpr std::array<std::string_view, 8> kTypes = {"nfs",   "nfs4", "cifs",       "smb3",
                                                      "smbfs", "9p",   "fuse.sshfs", "afs"};
  return std::find(kTypes.begin(), kTypes.end(), type) != kTypes.end();
}

// True for `dir` itself or anything inside it, but not for a sibling sharing its prefix: "/proc"
// and "/proc/1" match, "/process" does not.
bool Below(std::string_view path, std::string_view dir) {
  return path == dir ||
         (path.size() > dir.size() && path.substr(0, dir.size()) == dir && path[dir.size()] == '/');
}

}  // namespace

std::vector<std::string> RealFileSystemMounts(const std::string& table) {
  std::vector<std::string> mounts;
  std::istringstream lines(table);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device;
    std::string mount_point;
    std::string type;
    if (!(fields >> device >> mount_point >> type) || device.starts_with('#')) continue;
    // A /dev/ source counts unless it is squashfs; any other source counts only with a network
    // type.
    const bool real = device.starts_with("/dev/") ? type != "squashfs" : IsNetworkType(type);
    if (!real) continue;
    // Escapes are decoded before the checks, so the absolute-path test and the comparison against
    // earlier entries both see the decoded path.
    std::string point = Unescape(mount_point);
    if (point.empty() || point[0] != '/') continue;
    if (Below(point, "/proc") || Below(point, "/sys") || Below(point, "/dev")) continue;
    if (std::find(mounts.begin(), mounts.end(), point) == mounts.end()) {
      mounts.push_back(std::move(point));
    }
  }
  return mounts;
}

}  // namespace dorvane::platform::linux_fs
