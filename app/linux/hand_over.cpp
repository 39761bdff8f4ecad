/*
 * Replaces this process with the windowed program through execv, passing the body's own path and
 * the run's arguments. Any failure comes back as a Failure: finding either path, or the exec
 * itself.
 */
#include "app/linux/hand_over.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/filesystem.h"
#include "platform/linux/program_module.h"

namespace dorvane::hand_over {

Failure HandOver(const std::vector<std::string>& arguments) {
  const std::string context = "start the program's windowed part";
  const Result<std::string> program = platform::ProgramFilePath();
  if (!program) return Failure{context, program.failure().Describe()};
  const Result<std::string> windowed = platform::ProgramPartPath(kWindowedProgram);
  if (!windowed) return Failure{context, windowed.failure().reason, FailureKind::kNotFound};
  // With arguments {"--auto"}, this gives {windowed path, "--handed-over", program path,
  // "--auto"}.
  std::vector<std::string> words = {*windowed, kHandedOver, *program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the buffers of the strings in words, so words must stay alive until execv.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // What this side wrote must come before what the other side writes.
  std::fflush(nullptr);
  ::execv(windowed->c_str(), argv.data());
  return Failure{context, *windowed + ": " + std::strerror(errno), FailureKind::kUnavailable};
}

}  // namespace dorvane::hand_over
