/*
 * Gives the program's cache folder, the XDG cache home plus "dorvane/", and creates it; an empty
 * cache home is reported as not found.
 */
#include "platform/cache_folder.h"

#include "platform/filesystem.h"
#include "platform/linux/xdg_dirs.h"

namespace dorvane::platform {

Result<std::string> CacheFolder() {
  const std::string cache = xdg::CacheHome();
  if (cache.empty()) {
    return Failure{"find the cache folder", "neither XDG_CACHE_HOME nor HOME is set",
                   FailureKind::kNotFound};
  }
  std::string folder = cache;
  // Adds a separator only when missing, so "/a/.cache" and "/a/.cache/" both give
  // "/a/.cache/dorvane/".
  if (folder.back() != '/') folder += '/';
  folder += "dorvane/";
  Result<void> made = CreateDirectories(folder);
  if (!made) return made.failure();
  return folder;
}

}  // namespace dorvane::platform
