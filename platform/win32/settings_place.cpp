#include "platform/settings_place.h"

#include <shlobj.h>
#include <windows.h>

#include "platform/filesystem.h"
#include "platform/user_folders.h"
#include "platform/win32/win32_util.h"

namespace dorvane::platform {
namespace {

// `path` with one separator at its end.
std::string AsFolder(std::string path) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path + '\\';
}

// The shell's folder `csidl` of the current user, ending in the separator; "" when it names none.
std::string ShellFolder(int csidl) {
  char buffer[MAX_PATH + 1] = {};
  if (FAILED(::SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer))) return {};
  return buffer[0] == '\0' ? std::string() : AsFolder(buffer);
}

}  // namespace

const std::size_t kMaxSettingsValueLength = 2047;

bool IsInstalledCopy(const std::string& app_dir) {
  return FileExists(app_dir + kInstallerMarkName);
}

std::string UserSettingsFolder() {
  // The environment's first, as the system's own programs take it, so that a profile moved by a
  // policy or a test is followed.
  char buffer[MAX_PATH + 1] = {};
  const DWORD length = ::GetEnvironmentVariableA("APPDATA", buffer, MAX_PATH);
  std::string folder = length > 0 && length < MAX_PATH ? AsFolder(std::string(buffer, length))
                                                       : ShellFolder(CSIDL_APPDATA);
  return folder.empty() ? folder : folder + "Dorvane\\";
}

std::string UserPicturesFolder() {
  return ShellFolder(CSIDL_MYPICTURES);
}

bool FolderTakesNewFile(const std::string& dir) {
  // Access lists, a read-only medium and Wine's mapping of both are too many rules to read: a file
  // is made, and goes when its handle closes.
  const std::string probe = dir + "dorvane-" + std::to_string(::GetCurrentProcessId()) + ".probe";
  const win32::UniqueHandle file(::CreateFileA(
      probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return file.Valid();
}

}  // namespace dorvane::platform
