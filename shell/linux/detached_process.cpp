/*
 * Starts other programs by fork and execv after finding them through PATH. PrepareLaunch builds
 * everything a child needs before the fork, because only async-signal-safe calls may follow a
 * fork. PrepareDaemon then resets the child's signal state, standard streams and inherited
 * descriptors just before exec. StartDaemon forks twice and learns the outcome from two
 * close-on-exec pipes. RunHelper forks once, polls for the child's end until a deadline, and keeps
 * part of what the child writes to standard error.
 */
#include "shell/linux/detached_process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "platform/posix/posix_util.h"

namespace dorvane::shell::linux_desktop {
namespace {

// In the daemon, before exec: the usual signal state, /dev/null for the standard streams (a
// caller reading the program's output would otherwise wait for the daemon's end), and none of
// this program's other descriptors but `keep`.
void PrepareDaemon(int null_fd, int keep) {
  // An empty mask set after the fork means the program starts with no signal blocked, whatever
  // this thread had blocked.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::signal(SIGPIPE, SIG_DFL);
  // The copies that dup2 makes on 0, 1 and 2 lose close-on-exec, so they reach the program;
  // null_fd itself was opened with O_CLOEXEC and closes at exec.
  for (int fd = 0; fd < 3; ++fd) ::dup2(null_fd, fd);
  // Closes everything from 3 up to `keep` here and everything above it by close_range, so only
  // `keep` stays open; with `keep` at 7, descriptors 3 to 6 close here and close_range starts at
  // 8.
  for (int fd = 3; fd < keep; ++fd) ::close(fd);
  ::syscall(SYS_close_range, static_cast<unsigned>(keep) + 1, ~0u, 0);
}

// What a fork needs ready before it, since only async-signal-safe calls may follow one: the
// program's path, its arguments (pointing into `argv`) and /dev/null for the standard streams.
struct Launch {
  std::string program;
  std::vector<char*> args;
  platform::posix::UniqueFd null_fd;
};

// On success the pointers in `launch.args` point into the strings of `argv`, so `argv` must
// outlive the exec; the trailing nullptr ends the array, as execv requires.
Result<void> PrepareLaunch(const std::vector<std::string>& argv, Launch& launch) {
  if (argv.empty()) return Failure{{}, "no program was named"};
  launch.program = platform::posix::FindInPath(argv[0]);
  if (launch.program.empty()) {
    return Failure{{}, argv[0] + " is not found in PATH", FailureKind::kNotFound, ENOENT};
  }
  // execv takes non-const pointers, but it does not write through them.
  for (const std::string& arg : argv) launch.args.push_back(const_cast<char*>(arg.c_str()));
  launch.args.push_back(nullptr);
  // Close-on-exec keeps this descriptor itself out of the program; only PrepareDaemon's copies on
  // 0 to 2 survive the exec.
  launch.null_fd = platform::posix::UniqueFd(::open("/dev/null", O_RDWR | O_CLOEXEC));
  if (launch.null_fd.Get() < 0) return platform::posix::PosixError("open /dev/null", errno);
  return {};
}

}  // namespace

Result<pid_t> StartDaemon(const std::vector<std::string>& argv) {
  Launch launch;
  if (Result<void> ready = PrepareLaunch(argv, launch); !ready) return ready.failure();
  const std::string& program = launch.program;
  std::vector<char*>& args = launch.args;
  const platform::posix::UniqueFd& null_fd = launch.null_fd;

  // The middle process reports the daemon's id on one pipe and ends at once; a failed exec
  // reports its errno on the other, a successful one closes it.
  int id_pipe[2], exec_pipe[2];
  if (::pipe2(id_pipe, O_CLOEXEC) != 0) return platform::posix::PosixError("pipe", errno);
  if (::pipe2(exec_pipe, O_CLOEXEC) != 0) {
    const int error = errno;
    ::close(id_pipe[0]);
    ::close(id_pipe[1]);
    return platform::posix::PosixError("pipe", error);
  }
  // The write ends stay non-const so that the parent can close its copies after the fork.
  const platform::posix::UniqueFd id_in(id_pipe[0]), exec_in(exec_pipe[0]);
  platform::posix::UniqueFd id_out(id_pipe[1]), exec_out(exec_pipe[1]);
  const pid_t middle = ::fork();
  if (middle < 0) return platform::posix::PosixError("fork", errno);
  if (middle == 0) {
    ::setsid();
    const pid_t daemon = ::fork();
    if (daemon == 0) {
      // `exec_out` is the descriptor kept open; a successful execv closes it through O_CLOEXEC, so
      // the parent sees end-of-file, and a failed one writes errno into it. `id_out` is closed
      // along with the rest.
      PrepareDaemon(null_fd.Get(), exec_out.Get());
      ::execv(program.c_str(), args.data());
      const int error = errno;
      (void)!::write(exec_out.Get(), &error, sizeof error);
      ::_exit(127);
    }
    (void)!::write(id_out.Get(), &daemon, sizeof daemon);
    ::_exit(daemon < 0 ? 1 : 0);
  }
  // The parent's own write ends must go, or the reads below would wait for ever after the children
  // have closed theirs.
  id_out.Reset();
  exec_out.Reset();
  int status = 0;
  platform::posix::RetryOnInterrupt([&] { return ::waitpid(middle, &status, 0); });
  pid_t daemon = -1;
  int exec_error = 0;
  // The middle process wrote the daemon's id before ending. An empty read from the exec pipe means
  // the exec closed its last write end.
  const long got_pid = platform::posix::ReadUpTo(id_in.Get(), &daemon, sizeof daemon);
  const long got_error = platform::posix::ReadUpTo(exec_in.Get(), &exec_error, sizeof exec_error);
  // A failed second fork makes the middle process write -1 and exit 1, which is reported here as
  // EAGAIN.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got_pid != sizeof daemon || daemon <= 0) {
    return platform::posix::PosixError("start " + argv[0], EAGAIN);
  }
  // A partial errno, fewer bytes than an int, is reported as EIO.
  if (got_error != 0) {
    return platform::posix::PosixError("start " + argv[0],
                                       got_error == sizeof exec_error ? exec_error : EIO);
  }
  return daemon;
}

Result<void> RunHelper(const std::vector<std::string>& argv, int limit_seconds) {
  Launch launch;
  if (Result<void> ready = PrepareLaunch(argv, launch); !ready) return ready.failure();
  const std::string& program = launch.program;
  std::vector<char*>& args = launch.args;
  const platform::posix::UniqueFd& null_fd = launch.null_fd;
  int err_pipe[2];
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) return platform::posix::PosixError("pipe", errno);
  const platform::posix::UniqueFd err_in(err_pipe[0]);
  platform::posix::UniqueFd err_out(err_pipe[1]);
  const pid_t child = ::fork();
  if (child < 0) return platform::posix::PosixError("fork", errno);
  if (child == 0) {
    // The error pipe is kept open and then copied onto descriptor 2, so the program's standard
    // error goes to the parent; exec closes the original through O_CLOEXEC.
    PrepareDaemon(null_fd.Get(), err_out.Get());
    ::dup2(err_out.Get(), 2);
    ::execv(program.c_str(), args.data());
    ::_exit(127);
  }
  // Once this end is closed, reading the pipe gives end-of-file only after the child and its
  // copies are gone.
  err_out.Reset();
  // A helper that waits for something that never comes must not hold the program.
  ::fcntl(err_in.Get(), F_SETFL, O_NONBLOCK);
  std::string errors;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit_seconds);
  // waitpid with WNOHANG returns 0 while the child runs, so the loop polls every 20 ms; with a
  // limit of 5 s the child is killed on the first check after 5 s.
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      platform::posix::RetryOnInterrupt([&] { return ::waitpid(child, &status, 0); });
      return Failure{{},
                     argv[0] + " did not end within " + std::to_string(limit_seconds) + " s",
                     FailureKind::kUnavailable};
    }
    // Reading while waiting keeps the pipe from filling up, which would stall a helper that writes
    // a lot to standard error. An empty non-blocking read fails and is ignored.
    char chunk[512];
    const long n = ::read(err_in.Get(), chunk, sizeof chunk);
    // Appending stops once 4096 bytes are held, but the last chunk can pass that limit: with 4000
    // bytes held, a full read makes 4512.
    if (n > 0 && errors.size() < 4096) errors.append(chunk, static_cast<std::size_t>(n));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  char chunk[512];
  long n;
  // Drains what the child wrote just before it ended.
  while (errors.size() < 4096 && (n = ::read(err_in.Get(), chunk, sizeof chunk)) > 0) {
    errors.append(chunk, static_cast<std::size_t>(n));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  std::string reason =
      argv[0] + (WIFEXITED(status) ? " ended with status " + std::to_string(WEXITSTATUS(status))
                                   : std::string(" was ended by a signal"));
  // Without a newline, find gives npos and the whole collected text is kept.
  const std::string first_line = errors.substr(0, errors.find('\n'));
  if (!first_line.empty()) reason += ": " + first_line;
  return Failure{{},
                 reason,
                 WIFEXITED(status) && WEXITSTATUS(status) == 127 ? FailureKind::kNotFound
                                                                 : FailureKind::kOther};
}

}  // namespace dorvane::shell::linux_desktop
