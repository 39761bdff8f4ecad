/*
 * Runs the body in a forked child that puts its text into a pipe with one write and exits with the
 * body's code, or with kChildTextLost if that write comes up short; the parent reads the pipe to
 * end of file, then reaps the child with waitpid.
 */
#include "tests/support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace dorvane::test {

ChildOutcome RunInChild(const std::function<int(std::string& text)>& body) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) throw std::runtime_error("no pipe for the child");
  const pid_t child = ::fork();
  if (child == -1) throw std::runtime_error("no child process");
  // _exit skips the child's atexit handlers and stdio flushing, so the copy of the test process's
  // state it inherited is not run or flushed a second time.
  if (child == 0) {
    ::close(pipe_fds[0]);
    std::string text;
    const int code = body(text);
    const bool sent =
        ::write(pipe_fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(sent ? code : kChildTextLost);
  }
  ::close(pipe_fds[1]);
  ChildOutcome outcome;
  char buffer[512];
  // Read returns end of file only once every write end is closed; the parent closed its own copy
  // above, so the loop ends when the child exits.
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
    outcome.text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  if (::waitpid(child, &outcome.status, 0) != child) throw std::runtime_error("child lost");
  return outcome;
}

}  // namespace dorvane::test
