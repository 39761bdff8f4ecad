// The Linux program's windowed part, among its modules: started only by the program body
// (app/linux/unattended_main.cpp), for which it acts: the run handed over whole, or the window of
// the failure the body met.
#include <cstdio>
#include <string>
#include <vector>

#include "app/linux/hand_over.h"
#include "app/program_body.h"
#include "core/command_line.h"
#include "platform/linux/program_module.h"

int main(int argc, char** argv) {
  using namespace dorvane;
  std::vector<std::string> arguments = ProgramArguments(argc, argv);
  if (arguments.size() < 2 || arguments[0] != hand_over::kHandedOver) {
    std::fputs("dorvane-windowed: a part of dorvane, started by it alone; run dorvane\n", stderr);
    return 2;
  }
  const std::string program = arguments[1];
  platform::ActForProgram(program);
  arguments.erase(arguments.begin(), arguments.begin() + 2);
  if (arguments.size() == 2 && arguments[0] == hand_over::kFailure) {
    return ShowFailureOfRun(program, arguments[1]);
  }
  if (arguments.size() == 3 && arguments[0] == hand_over::kUnhandled) {
    return ShowUnhandledFailureOfRun(program, arguments[1], arguments[2]);
  }
  return RunProgram(std::move(arguments));
}
