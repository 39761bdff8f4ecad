#include "platform/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string_view>

#include "base/path.h"
#include "platform/linux/program_module.h"
#include "platform/posix/posix_util.h"
#include "platform/wildcard.h"

namespace dorvane::platform {
namespace {

using posix::PosixError;
using posix::UniqueFd;

}  // namespace

// A regular file's content. Opened without blocking, so that a pipe is refused rather than
// waited on.
Result<std::string> ReadWholeFile(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info;
  if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0) return PosixError("open " + path, errno);
  if (!S_ISREG(info.st_mode)) return PosixError("open " + path, EINVAL);
  // One buffer of the file's size, grown only when the file grows meanwhile.
  std::string content(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t used = 0;
  while (true) {
    if (used == content.size()) content.resize(content.size() * 2);
    const long n = posix::ReadUpTo(fd.Get(), content.data() + used, content.size() - used);
    if (n < 0) return PosixError("read " + path, errno);
    used += static_cast<std::size_t>(n);
    if (used < content.size()) break;  // the end of the file
  }
  content.resize(used);
  return content;
}

namespace {

// Whether the system, where links are protected (fs.protected_symlinks), follows for the user
// `user` the link `link` that lies in `folder`: in a sticky folder that everyone may write to, only
// a link of that user or of the folder's owner, since anyone else's link there may be a trap laid
// for a file of the user's.
bool MayFollowLink(const struct stat& link, const struct stat& folder, uid_t user) {
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == user || link.st_uid == folder.st_uid;
}

}  // namespace

// Relative links are read from the folder of the link that holds them, and the folders on the way
// are the system's to resolve. The end of the chain may be missing only when `path` is no link: a
// link to nothing is refused, so that nothing is made where it points. Protected links are
// refused whatever this system's own setting, since the settings file is found unattended.
Result<std::string> FileToUpdate(const std::string& path_given) {
  std::string path = path_given;
  const uid_t user = ::geteuid();
  std::string link;  // the last link followed
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) {
      if (!link.empty() && (errno == ENOENT || errno == ENOTDIR)) {
        return Failure{"follow " + link, "the symbolic link " + link + " leads to no file",
                       FailureKind::kNotFound};
      }
      return path;
    }
    if (!S_ISLNK(info.st_mode)) return path;
    const std::string folder = DirectoryPart(path);
    struct stat folder_info;
    if (::stat(folder.empty() ? "." : folder.c_str(), &folder_info) == 0 &&
        !MayFollowLink(info, folder_info, user)) {
      return Failure{"follow " + path,
                     "the symbolic link " + path +
                         " lies in a folder everyone may write to and belongs neither to you nor "
                         "to the folder's owner",
                     FailureKind::kAccessDenied};
    }
    std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
    ssize_t n;
    while ((n = ::readlink(path.c_str(), target.data(), target.size())) ==
           static_cast<ssize_t>(target.size())) {
      target.resize(target.size() * 2);
    }
    if (n <= 0) return PosixError("follow " + path, n == 0 ? ENOENT : errno);
    target.resize(static_cast<std::size_t>(n));
    link = path;
    path = target.front() == '/' ? target : folder + target;
  }
  return PosixError("follow " + path, ELOOP);
}

namespace {

// Creates a new, empty file beside `path` for writing, with the permissions of a new file (0666
// less the umask, or the folder's default ACL); `temp_path` receives its name.
int CreateTemporaryBeside(const std::string& path, std::string& temp_path) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 64; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%ld-%u-%lx.tmp", static_cast<long>(::getpid()),
                  counter++, static_cast<unsigned long>(std::random_device{}()));
    temp_path = path + suffix;
    const int fd =
        ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// True for the reasons of a folder that takes no new file or no rename, where updating the file in
// place may still succeed.
bool FolderRefused(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == EBUSY || error == EXDEV;
}

// The way the profile functions write: over the old content, then cut to the new length. A crash
// meanwhile can leave a torn file, so this serves only where no temporary file can be made. `fd`
// is freshly opened, so writing starts at the beginning.
Result<void> UpdateInPlace(int fd, const std::string& path, const std::string& content) {
  if (!posix::WriteAll(fd, content) || ::ftruncate(fd, static_cast<off_t>(content.size())) != 0 ||
      ::fsync(fd) != 0) {
    return PosixError("update " + path, errno);
  }
  return {};
}

// Whether a directory entry is a regular file, links followed. A folder, pipe, socket or device
// has nothing a wallpaper could be made of, and reading a pipe would wait for a writer.
bool IsRegularFile(DIR* stream, const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat info;
  return ::fstatat(::dirfd(stream), entry.d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileReadable(const std::string& path) {
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  return fd.Valid();
}

std::optional<std::string> RegularFileName(const std::string& path) {
  struct stat named;
  if (path.empty() || ::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) {
    return std::nullopt;
  }
  // The resolved name holds no link, so what it names there and then is what it names to the
  // desktop; a link or folder changed between the two looks is caught by the file's identity.
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                             &std::free);
  struct stat found;
  if (!resolved || ::lstat(resolved.get(), &found) != 0 || !S_ISREG(found.st_mode) ||
      found.st_dev != named.st_dev || found.st_ino != named.st_ino) {
    return std::nullopt;
  }
  return std::string(resolved.get());
}

void ForEachMatchingEntry(const std::string& dir, const std::vector<std::string>& patterns,
                          const std::function<void(const std::string& name)>& visit) {
  DIR* stream = ::opendir(dir.c_str());
  if (stream == nullptr) return;
  std::string name;
  while (const dirent* entry = ::readdir(stream)) {
    const std::string_view entry_name = entry->d_name;
    if (entry_name == "." || entry_name == "..") continue;
    const bool matches = std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
      return MatchesWildcard(entry_name, p);
    });
    if (!matches) continue;
    if (!IsRegularFile(stream, *entry)) continue;
    name.assign(entry->d_name);
    visit(name);
  }
  ::closedir(stream);
}

Result<void> ReplaceFileAtomically(const std::string& path, const std::string& content) {
  const Result<std::string> target = FileToUpdate(path);
  if (!target) return target.failure();

  // The file itself, opened for writing without changing it: whether it can be written decides
  // before anything is made, and the handle serves the update in place. The end of the chain is
  // no link, and one put there meanwhile is not followed.
  struct stat existing;
  const bool exists = ::lstat(target->c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return PosixError("replace " + *target, EINVAL);
  UniqueFd original(
      exists ? ::open(target->c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)
             : -1);
  if (exists && (!original.Valid() || ::fstat(original.Get(), &existing) != 0)) {
    return PosixError("open " + *target, errno);
  }

  std::string temp_path;
  UniqueFd temp(CreateTemporaryBeside(*target, temp_path));
  if (!temp.Valid()) {
    const int error = errno;
    if (exists && FolderRefused(error)) return UpdateInPlace(original.Get(), *target, content);
    return PosixError("create " + temp_path, error);
  }

  bool ok = posix::WriteAll(temp.Get(), content);
  if (ok && exists) {
    // Only a privileged process may give a file away; a member of the file's group may still keep
    // the group. The permissions come after, since a change of owner may clear some of them.
    if (::fchown(temp.Get(), existing.st_uid, existing.st_gid) != 0 &&
        ::fchown(temp.Get(), static_cast<uid_t>(-1), existing.st_gid) != 0) {
      // Neither: the file takes the process's own owner and group.
    }
    ok = ::fchmod(temp.Get(), existing.st_mode & 07777) == 0;
  }
  ok = ok && ::fsync(temp.Get()) == 0;
  ok = temp.Close() && ok;
  if (!ok) {
    const int error = errno;
    ::unlink(temp_path.c_str());
    return PosixError("write " + temp_path, error);
  }
  if (::rename(temp_path.c_str(), target->c_str()) != 0) {
    const int error = errno;
    ::unlink(temp_path.c_str());
    if (exists && FolderRefused(error)) return UpdateInPlace(original.Get(), *target, content);
    return PosixError("rename " + temp_path + " to " + *target, error);
  }
  // The rename itself reaches the disk with the directory.
  const std::string dir = DirectoryPart(*target);
  const UniqueFd dir_fd(
      ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir_fd.Valid()) ::fsync(dir_fd.Get());
  return {};
}

Result<void> CreateDirectories(const std::string& path) {
  // Mostly there already (a desktop's configuration folder at every rotation): one look, not a
  // creation per level.
  if (DirectoryExists(path)) return {};
  int error = ENOTDIR;
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    if (::mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) error = errno;
    if (slash == std::string::npos) break;
  }
  if (DirectoryExists(path)) return {};
  return PosixError("create the folder " + path, error);
}

Result<void> DeleteFileAt(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return PosixError("delete " + path, errno);
  return {};
}

namespace {

// The program a run acts for when another handed it over; empty: the running file.
std::string& ActingFor() {
  static std::string path;
  return path;
}

}  // namespace

void ActForProgram(const std::string& path) {
  ActingFor() = path;
}

Result<std::string> ProgramFilePath() {
  if (!ActingFor().empty()) return ActingFor();
  return RunningFilePath();
}

Result<std::string> RunningFilePath() {
  std::string buffer(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n < 0) return PosixError("read the link /proc/self/exe", errno);
  if (n == 0) return Failure{"read the link /proc/self/exe", "the link is empty"};
  buffer.resize(static_cast<std::size_t>(n));
  return buffer;
}

}  // namespace dorvane::platform
