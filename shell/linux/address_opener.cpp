#include "shell/linux/address_opener.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "platform/posix/posix_util.h"

namespace dorvane::shell::linux_desktop {
namespace {}  // namespace

Result<void> StartDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return Failure{"start a program", "no program was named"};
  const std::string context = "start " + argv[0];
  const std::string program = platform::posix::FindInPath(argv[0]);
  if (program.empty()) {
    return Failure{context, "it is not found in PATH", FailureKind::kNotFound, ENOENT};
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  // Two forks: the middle process ends at once and is reaped here; the opener becomes the init
  // process's child and is reaped there, however long it runs.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return platform::posix::PosixError(context, errno);
  const pid_t middle = ::fork();
  if (middle < 0) {
    const int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return platform::posix::PosixError(context, error);
  }
  if (middle == 0) {
    ::close(report[0]);
    ::setsid();
    const pid_t opener = ::fork();
    if (opener == 0) {
      // The opener starts with the usual signal state, whatever this program changed.
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::signal(SIGPIPE, SIG_DFL);
      ::execv(program.c_str(), args.data());
      // Tell the parent that exec failed; a successful exec closes the pipe instead.
      const int error = errno;
      (void)!::write(report[1], &error, sizeof error);
      ::_exit(127);
    }
    ::_exit(opener < 0 ? 1 : 0);
  }
  ::close(report[1]);
  int status = 0;
  platform::posix::RetryOnInterrupt([&] { return ::waitpid(middle, &status, 0); });
  int exec_error = 0;
  const long n = platform::posix::ReadUpTo(report[0], &exec_error, sizeof exec_error);
  ::close(report[0]);
  // The middle process fails only when its fork does.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return platform::posix::PosixError(context, EAGAIN);
  if (n != 0)
    return platform::posix::PosixError(context, n == sizeof exec_error ? exec_error : EIO);
  return {};
}

}  // namespace dorvane::shell::linux_desktop
