#pragma once

#include <string>

#include "base/result.h"

// The timed rotation on Windows: a task of the Task Scheduler, "Dorvane rotation", that runs
// the program with AUTO at the interval the main window chose, while the user is logged on.
namespace dorvane::shell::win32 {

// The task's interval in minutes: 0 when there is no task (or it is disabled), -1 for an interval
// the program does not offer. Fails when the Task Scheduler cannot be reached.
Result<int> ScheduledRotationInterval();

// Registers the task to run `program` AUTO every `minutes` minutes, replacing an earlier one; 0
// deletes it.
Result<void> ScheduleRotation(int minutes, const std::string& program);

}  // namespace dorvane::shell::win32
