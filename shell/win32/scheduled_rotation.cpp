/*
 * Keeps one Task Scheduler task that runs the program with AUTO at a chosen interval. Both public
 * functions first connect to the service and open its root folder. ScheduleRotation maps minutes
 * to one of the offered interval texts and builds the task with DefineTask, or deletes the task
 * for zero or less. ScheduledRotationInterval reads the first trigger's repetition back and maps
 * its text to minutes. Errors made through ComFailure carry kUnavailable.
 */
#include "shell/win32/scheduled_rotation.h"

#include <windows.h>
// After windows.h:
#include <oleauto.h>
#include <taskschd.h>

#include <optional>
#include <string>

#include "platform/win32/win32_util.h"

namespace dorvane::shell::win32 {

namespace {

using platform::win32::ComPtr;

// The same name registers, looks up and deletes the task.
constexpr const wchar_t kTaskName[] = L"Dorvane rotation";

// The intervals the main window offers, as the Task Scheduler writes them.
struct Interval {
  int minutes;
  // Written as ISO 8601 durations: PT15M is fifteen minutes, P1D one day.
  const wchar_t* text;
};
// Kept in ascending order of minutes, which ScheduleRotation's choice of interval depends on.
constexpr Interval kIntervals[] = {{15, L"PT15M"}, {60, L"PT1H"}, {1440, L"P1D"}};

Failure ComFailure(const std::string& context, HRESULT result) {
  Failure failure = platform::win32::WindowsError(context, static_cast<DWORD>(result));
  // Every Task Scheduler error is marked kUnavailable, whatever its code.
  failure.kind = FailureKind::kUnavailable;
  return failure;
}

// A BSTR for the length of a call.
class Text {
 public:
  explicit Text(const std::wstring& text) : text_(::SysAllocString(text.c_str())) {}
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  // The string is freed when the Text's scope ends, so the value from Get must not outlive it.
  ~Text() { ::SysFreeString(text_); }
  BSTR Get() const { return text_; }

 private:
  BSTR text_;
};

// The Task Scheduler of this machine, connected as the user.
Result<ComPtr<ITaskService>> ConnectedService() {
  ComPtr<ITaskService> service;
  HRESULT result = ::CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_ITaskService, service.ReceiveVoid());
  if (FAILED(result)) return ComFailure("reach the Task Scheduler", result);
  VARIANT none;
  ::VariantInit(&none);
  result = service->Connect(none, none, none, none);
  if (FAILED(result)) return ComFailure("connect to the Task Scheduler", result);
  return service;
}

// Its root folder, where the task is kept.
Result<ComPtr<ITaskFolder>> RootFolder(ITaskService* service) {
  ComPtr<ITaskFolder> folder;
  // The root folder is named by a single backslash.
  const Text root(L"\\");
  const HRESULT result = service->GetFolder(root.Get(), folder.Receive());
  if (FAILED(result)) return ComFailure("open the Task Scheduler's folder", result);
  return folder;
}

// Builds the task: a time trigger from long ago that repeats every `interval` for good, so that
// the next run falls due one interval after the last; one that fell due while the machine slept or
// the user was away runs once on return.
Result<void> DefineTask(ITaskService* service, ITaskFolder* folder, const wchar_t* interval,
                        const std::wstring& program) {
  ComPtr<ITaskDefinition> definition;
  HRESULT result = service->NewTask(0, definition.Receive());
  if (FAILED(result)) return ComFailure("make a task", result);

  ComPtr<ITriggerCollection> triggers;
  ComPtr<ITrigger> trigger;
  ComPtr<IRepetitionPattern> repetition;
  result = definition->get_Triggers(triggers.Receive());
  // Each step runs only while the one before succeeded, so the first failing HRESULT is the one
  // reported for the whole group.
  if (SUCCEEDED(result)) result = triggers->Create(TASK_TRIGGER_TIME, trigger.Receive());
  // With a start long past, the repetition is already running when the task is registered.
  const Text start(L"2000-01-01T00:00:00");
  if (SUCCEEDED(result)) result = trigger->put_StartBoundary(start.Get());
  if (SUCCEEDED(result)) result = trigger->get_Repetition(repetition.Receive());
  const Text every(interval);
  if (SUCCEEDED(result)) result = repetition->put_Interval(every.Get());
  if (FAILED(result)) return ComFailure("give the task its interval", result);

  ComPtr<IActionCollection> actions;
  ComPtr<IAction> action;
  ComPtr<IExecAction> exec;
  result = definition->get_Actions(actions.Receive());
  if (SUCCEEDED(result)) result = actions->Create(TASK_ACTION_EXEC, action.Receive());
  // The action is created generically; its path and arguments are set through its exec interface.
  if (SUCCEEDED(result)) result = action->QueryInterface(IID_IExecAction, exec.ReceiveVoid());
  const Text path(program);
  const Text arguments(L"AUTO");
  if (SUCCEEDED(result)) result = exec->put_Path(path.Get());
  if (SUCCEEDED(result)) result = exec->put_Arguments(arguments.Get());
  if (FAILED(result)) return ComFailure("give the task its program", result);

  ComPtr<ITaskSettings> settings;
  result = definition->get_Settings(settings.Receive());
  // StartWhenAvailable gives the catch-up run, and the battery settings keep the task running on
  // battery power.
  if (SUCCEEDED(result)) result = settings->put_StartWhenAvailable(VARIANT_TRUE);
  if (SUCCEEDED(result)) result = settings->put_DisallowStartIfOnBatteries(VARIANT_FALSE);
  if (SUCCEEDED(result)) result = settings->put_StopIfGoingOnBatteries(VARIANT_FALSE);
  if (FAILED(result)) return ComFailure("set the task's conditions", result);

  VARIANT none;
  ::VariantInit(&none);
  ComPtr<IRegisteredTask> registered;
  const Text name(kTaskName);
  // The user's own token: the task runs only while the user is logged on, on the user's desktop.
  result = folder->RegisterTaskDefinition(name.Get(), definition.Get(), TASK_CREATE_OR_UPDATE, none,
                                          none, TASK_LOGON_INTERACTIVE_TOKEN, none,
                                          registered.Receive());
  // Registration uses TASK_CREATE_OR_UPDATE, so an existing task of the same name is replaced
  // rather than causing a failure.
  if (FAILED(result))
    return ComFailure("register the task " + std::string("Dorvane rotation"), result);
  return {};
}

}  // namespace

Result<int> ScheduledRotationInterval() {
  Result<ComPtr<ITaskService>> service = ConnectedService();
  if (!service) return service.failure();
  Result<ComPtr<ITaskFolder>> folder = RootFolder(service->Get());
  if (!folder) return folder.failure();
  ComPtr<IRegisteredTask> task;
  const Text name(kTaskName);
  // Any failure to find the task counts as no task, not as an error.
  if (FAILED((*folder)->GetTask(name.Get(), task.Receive()))) return 0;
  VARIANT_BOOL enabled = VARIANT_FALSE;
  if (FAILED(task->get_Enabled(&enabled)) || enabled == VARIANT_FALSE) return 0;
  ComPtr<ITaskDefinition> definition;
  ComPtr<ITriggerCollection> triggers;
  ComPtr<ITrigger> trigger;
  ComPtr<IRepetitionPattern> repetition;
  BSTR interval = nullptr;
  HRESULT result = task->get_Definition(definition.Receive());
  if (SUCCEEDED(result)) result = definition->get_Triggers(triggers.Receive());
  // Task Scheduler collections count from 1, so item 1 is the first trigger, the one DefineTask
  // made.
  if (SUCCEEDED(result)) result = triggers->get_Item(1, trigger.Receive());
  if (SUCCEEDED(result)) result = trigger->get_Repetition(repetition.Receive());
  if (SUCCEEDED(result)) result = repetition->get_Interval(&interval);
  // A task that can be found but not read counts as an unknown interval.
  if (FAILED(result)) return -1;
  int minutes = -1;
  for (const Interval& known : kIntervals) {
    // A missing or unlisted text leaves -1; for example, "PT1H" gives 60.
    if (interval != nullptr && std::wstring(interval) == known.text) minutes = known.minutes;
  }
  ::SysFreeString(interval);
  return minutes;
}

Result<void> ScheduleRotation(int minutes, const std::string& program) {
  Result<ComPtr<ITaskService>> service = ConnectedService();
  if (!service) return service.failure();
  Result<ComPtr<ITaskFolder>> folder = RootFolder(service->Get());
  if (!folder) return folder.failure();
  // Any value up to 0 deletes the task, negative ones included.
  if (minutes <= 0) {
    const Text name(kTaskName);
    const HRESULT result = (*folder)->DeleteTask(name.Get(), 0);
    // No task is what was asked for.
    if (FAILED(result) && result != HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) {
      return ComFailure("delete the task Dorvane rotation", result);
    }
    return {};
  }
  const wchar_t* interval = kIntervals[0].text;
  for (const Interval& known : kIntervals) {
    // Picks the largest offered interval not above minutes, and 15 minutes for anything shorter:
    // 10 gives PT15M, 90 gives PT1H, 2000 gives P1D.
    if (minutes >= known.minutes) interval = known.text;
  }
  const std::optional<std::wstring> wide = platform::win32::Widen(program, CP_ACP);
  // The path must convert from the ANSI code page and be non-empty before anything is registered.
  if (!wide || wide->empty()) {
    return Failure{"register the task Dorvane rotation", "the program's path is not known",
                   FailureKind::kInvalidData};
  }
  return DefineTask(service->Get(), folder->Get(), interval, *wide);
}

}  // namespace dorvane::shell::win32
