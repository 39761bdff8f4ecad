/*
 * Records each autostart link request and, unless a failure is preset, writes a file at the link
 * path holding the target, arguments and working directory joined by '|'.
 */
#include "tests/support/recording_shell.h"

#include <fstream>

#include "base/errors.h"
namespace dorvane::test {

Result<void> RecordingShell::WriteAutoStartLink(const std::string& link_path,
                                                const std::string& target,
                                                const std::string& arguments,
                                                const std::string& working_dir) {
  links.push_back({link_path, target, arguments, working_dir});
  // The request is recorded even when the preset failure is returned; no file is written in that
  // case.
  if (link_failure) return *link_failure;
  std::ofstream(link_path, std::ios::binary | std::ios::trunc)
      << target << '|' << arguments << '|' << working_dir;
  return {};
}

}  // namespace dorvane::test
