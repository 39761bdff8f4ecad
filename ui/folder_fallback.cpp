#include "ui/folder_fallback.h"

#include "base/path.h"

namespace dorvane::ui {
namespace {

bool IsSeparator(char c) {
  return c == '/' || c == kPathSeparator;
}

// Length of the root `path` begins with ("/", "C:\", "\\server\share\"), 0 for a relative path.
std::size_t RootLength(const std::string& path) {
  if (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2])) return 3;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // A network share's root is its server and share name.
    std::size_t end = path.find_first_of("/\\", 2);
    if (end != std::string::npos) end = path.find_first_of("/\\", end + 1);
    return end == std::string::npos ? path.size() : end + 1;
  }
  return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

}  // namespace

std::vector<std::string> FallbackFolders(const std::string& dir,
                                         const std::string& program_folder) {
  std::vector<std::string> folders;
  const std::size_t root = RootLength(dir);
  std::string path = dir;
  while (path.size() > root) {
    while (path.size() > root && IsSeparator(path.back())) path.pop_back();
    std::size_t cut = path.size();
    while (cut > root && !IsSeparator(path[cut - 1])) --cut;
    if (cut == 0) break;  // a relative name without a parent of its own
    // A parent keeps no separator at its end, but a root keeps its own.
    path.resize(cut > root ? cut - 1 : cut);
    if (!path.empty()) folders.push_back(path);
  }
  if (!program_folder.empty()) folders.push_back(program_folder);
  return folders;
}

}  // namespace dorvane::ui
