#include "platform/cache_folder.h"

#include <shlobj.h>
#include <windows.h>

#include "platform/filesystem.h"
#include "platform/win32/win32_util.h"

namespace dorvane::platform {
namespace {

// The user's local application data folder: the environment's, else the shell's.
std::string LocalAppData() {
  char buffer[MAX_PATH + 1] = {};
  // A zero length means the variable is unset. A length of MAX_PATH or more means the value did
  // not fit, so the shell is asked instead.
  const DWORD length = ::GetEnvironmentVariableA("LOCALAPPDATA", buffer, MAX_PATH);
  if (length > 0 && length < MAX_PATH) return std::string(buffer, length);
  // CSIDL_FLAG_CREATE has the shell create the folder when it is missing.
  if (SUCCEEDED(::SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                   SHGFP_TYPE_CURRENT, buffer))) {
    return buffer;
  }
  return {};
}

}  // namespace

Result<std::string> CacheFolder() {
  std::string folder = LocalAppData();
  if (folder.empty()) {
    return Failure{"find the cache folder", "the system names no local application data folder",
                   FailureKind::kNotFound};
  }
  // An existing separator of either kind counts as the end, so none is doubled.
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  folder += "Dorvane\\";
  Result<void> made = CreateDirectories(folder);
  if (!made) return made.failure();
  return folder;
}

}  // namespace dorvane::platform
