#pragma once

#include <functional>
#include <string>

namespace dorvane::test {

// How a forked child ended (waitpid's status) and the text it sent back.
struct ChildOutcome {
  int status = 0;
  std::string text;
};

// Exit code of a child whose text could not be sent back.
inline constexpr int kChildTextLost = 6;

// Runs `body` in a forked child, for what must not touch the test process itself (another user,
// resource limits). The child exits with the code `body` returns, after sending back what it put
// in its text. POSIX only.
ChildOutcome RunInChild(const std::function<int(std::string& text)>& body);

}  // namespace dorvane::test
