/*
 * Provides the POSIX file-system services: existence checks through stat, a walk over a directory
 * stream for ".bmp" names, whole-file reads, and replacing a file by writing a temporary beside it
 * that is synced, renamed over the original, and then has its directory synced. FileDescriptor
 * owns each descriptor so that every early return closes it, and release hands one over where the
 * result of close must be checked. Reads and writes retry on EINTR. ProgramFilePath reads the
 * target of the /proc/self/exe link.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/filesystem.h"

namespace dorvane::platform {
namespace {

// Compares only the last four bytes, with ASCII case folded: "a.BMP" and ".bmp" match, while "bmp"
// is too short and fails.
bool EndsWithBmp(std::string_view name) {
  if (name.size() < 4) return false;
  std::string_view tail = name.substr(name.size() - 4);
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return tail[0] == '.' && lower(tail[1]) == 'b' && lower(tail[2]) == 'm' && lower(tail[3]) == 'p';
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Gives up ownership so that the destructor does not close the descriptor; the caller closes it
  // and sees the result.
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// A write may take fewer bytes than offered, so the loop goes on from where it stopped; a return
// of 0 counts as failure, so the loop cannot spin forever.
bool WriteAll(int fd, const std::string& content) {
  std::size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Whether a directory entry is a regular file or a directory, links followed. A pipe, socket or
// device has nothing a wallpaper could be made of, and reading a pipe would wait for a writer.
bool IsFileOrDirectory(DIR* stream, const dirent& entry) {
  // d_type settles the common cases without a system call; links, and file systems that leave
  // d_type unknown, need fstatat on the stream's directory, which follows links, so a dangling
  // link fails the stat.
  if (entry.d_type == DT_REG || entry.d_type == DT_DIR) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat info;
  return ::fstatat(::dirfd(stream), entry.d_name, &info, 0) == 0 &&
         (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
}

}  // namespace

// stat follows links; an empty path is refused before any call, and anything that is not a
// directory counts, pipes and devices included.
bool FileExists(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void ForEachBitmapEntry(const std::string& dir,
                        const std::function<void(const std::string& name)>& visit) {
  DIR* stream = ::opendir(dir.c_str());
  if (stream == nullptr) return;
  std::string name;
  while (const dirent* entry = ::readdir(stream)) {
    // The name is checked first, so fstatat runs only for candidate names.
    if (!EndsWithBmp(entry->d_name)) continue;
    if (!IsFileOrDirectory(stream, *entry)) continue;
    // A single buffer is reused, so the name is valid only during the visit call.
    name.assign(entry->d_name);
    visit(name);
  }
  ::closedir(stream);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  std::string content;
  char buffer[16384];
  while (true) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& content) {
  struct stat existing;
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  // A read-only settings file stays as it is, even though the directory would take a new one.
  if (exists && ::access(path.c_str(), W_OK) != 0) return false;

  // mkostemp fills in the X's and creates the file exclusively beside `path`, so the rename stays
  // within one file system.
  std::string temp_path = path + ".XXXXXX";
  FileDescriptor fd(::mkostemp(temp_path.data(), O_CLOEXEC));
  if (fd.get() < 0) return false;
  // The content reaches the disk before the name points at it; otherwise a crash could leave the
  // name on an empty file.
  bool ok = WriteAll(fd.get(), content) && ::fsync(fd.get()) == 0;
  // Copies the permission bits (07777 keeps setuid, setgid and sticky); a failure here is ignored.
  if (ok && exists) (void)::fchmod(fd.get(), existing.st_mode & 07777);
  ok = ::close(fd.release()) == 0 && ok;
  // On any failure the temporary file is removed and `path` keeps its old content.
  if (!ok || ::rename(temp_path.c_str(), path.c_str()) != 0) {
    ::unlink(temp_path.c_str());
    return false;
  }
  // The rename itself reaches the disk with the directory.
  std::string dir = path.substr(0, path.rfind('/') + 1);
  FileDescriptor dir_fd(
      ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir_fd.get() >= 0) ::fsync(dir_fd.get());
  return true;
}

bool DeleteFileAt(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

std::string ProgramFilePath() {
  std::string buffer(4096, '\0');
  // readlink writes no terminating zero; n is the byte count, and n <= 0 gives an empty string.
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0) return std::string();
  buffer.resize(static_cast<std::size_t>(n));
  return buffer;
}

}  // namespace dorvane::platform
