/*
 * Lists folder entries and mounted volumes, finds the working folder, and makes a path absolute by
 * text alone. ListDirectory keeps only files and folders, and calls stat only when readdir's type
 * is a link or unknown. ListVolumes puts root first, then the remaining mount-table folders in
 * sorted order. FullPath calls CurrentDirectory only for relative input.
 */
#include "platform/directory_listing.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"
#include "platform/linux/mount_table.h"
#include "platform/posix/posix_util.h"

namespace dorvane::platform {
namespace {

// Lets unique_ptr close the DIR stream on every return from ListDirectory.
struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

Result<std::vector<DirectoryEntry>> ListDirectory(const std::string& dir) {
  std::unique_ptr<DIR, DirCloser> handle(::opendir(dir.c_str()));
  if (!handle) return posix::PosixError("list " + dir, errno);
  // Gives stat a joinable prefix: both "/a" and "/a/" lead to "/a/x".
  const std::string prefix = dir.ends_with('/') ? dir : dir + '/';
  std::vector<DirectoryEntry> entries;
  while (const dirent* item = ::readdir(handle.get())) {
    const std::string_view name = item->d_name;
    if (name == "." || name == "..") continue;
    DirectoryEntry entry;
    entry.name = name;
    entry.hidden = name.starts_with('.');
    // Links count as what they point to, as a file manager shows them. Only files and folders are
    // listed: a pipe, socket, device or dangling link holds no picture, and the rotation passes
    // over them too.
    if (item->d_type == DT_DIR) {
      entry.directory = true;
    } else if (item->d_type == DT_LNK || item->d_type == DT_UNKNOWN) {
      struct stat info;
      if (::stat((prefix + entry.name).c_str(), &info) != 0) continue;
      if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
      entry.directory = S_ISDIR(info.st_mode);
    } else if (item->d_type != DT_REG) {
      continue;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<Volume> ListVolumes() {
  // Root always comes first; it is skipped in the loop, so it appears once.
  std::vector<Volume> volumes{{"/", "/"}};
  std::ifstream file("/proc/self/mounts");
  std::ostringstream table;
  table << file.rdbuf();
  std::vector<std::string> mounts = linux_fs::RealFileSystemMounts(table.str());
  std::sort(mounts.begin(), mounts.end());
  for (const std::string& mount : mounts) {
    // A file bind-mounted over another (as containers do with /etc/hosts) is no volume.
    if (mount == "/" || !DirectoryExists(mount)) continue;
    volumes.push_back({mount, mount});
  }
  return volumes;
}

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (!::getcwd(buffer.data(), buffer.size())) {
    // Any error other than a too-small buffer returns "/"; each ERANGE doubles the size: 4096,
    // 8192, and so on.
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::string FullPath(const std::string& path) {
  const std::string absolute = path.starts_with('/') ? path : CurrentDirectory() + '/' + path;
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The <= also reads the part after the last slash. For "/a/../b" the parts go a, then none, then
  // b, giving "/b"; a ".." at the root is dropped, so "/.." gives "/".
  while (start <= absolute.size()) {
    std::size_t end = absolute.find('/', start);
    if (end == std::string::npos) end = absolute.size();
    const std::string part = absolute.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string full;
  for (const std::string& part : parts) full += '/' + part;
  return full.empty() ? "/" : full;
}

std::string VolumeCurrentDirectory(const std::string& root) {
  return root;
}

}  // namespace dorvane::platform
