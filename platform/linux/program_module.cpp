#include "platform/linux/program_module.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/filesystem.h"

// The module folder of the installed layout, relative to the folder of the installed program
// ("../lib/dorvane"): given by the build.
#ifndef DORVANE_INSTALLED_MODULE_DIR
#error "the build names the installed module folder"
#endif

namespace dorvane::platform {
namespace {

constexpr const char* kModuleFolder = "dorvane-modules";

// The places a private part of the program may lie in, the build tree's first.
std::vector<std::string> PartCandidates(const std::string& program, const std::string& file) {
  const std::string dir = program.substr(0, program.rfind('/') + 1);
  return {dir + kModuleFolder + "/" + file, dir + DORVANE_INSTALLED_MODULE_DIR + "/" + file};
}

bool IsFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The loaded module, or why it could not be loaded; asked once per module and run.
struct Loaded {
  void* handle = nullptr;
  std::string failure;
};

Failure (*module_hand_over)(const std::string& module) = nullptr;

Loaded Load(const std::string& name) {
  if (module_hand_over) return {nullptr, module_hand_over(name).Describe()};
  const Result<std::string> running = RunningFilePath();
  if (!running) {
    return {nullptr, "the program's own file is not known: " + running.failure().reason};
  }
  const std::string path = running->substr(0, running->rfind('/') + 1) + name + ".so";
  if (!IsFile(path)) return {nullptr, "it is missing: there is no " + path};
  // Local: two modules never see each other's symbols, only the program's.
  if (void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return {handle, {}};
  const char* error = ::dlerror();
  return {nullptr, error ? error : "the system does not say why"};
}

}  // namespace

Result<std::string> ProgramPartPath(const std::string& file) {
  const Result<std::string> program = ProgramFilePath();
  if (!program) return program.failure();
  std::string tried;
  for (const std::string& path : PartCandidates(*program, file)) {
    if (IsFile(path)) return path;
    tried += (tried.empty() ? "" : " nor ") + path;
  }
  return Failure{{}, "it is missing: there is no " + tried, FailureKind::kNotFound};
}

void HandOverForModules(Failure (*hand_over)(const std::string& module)) {
  module_hand_over = hand_over;
}

Result<void*> ProgramModuleSymbol(const std::string& name, const char* symbol) {
  static std::mutex guard;
  static std::map<std::string, Loaded> modules;
  const std::lock_guard<std::mutex> lock(guard);
  auto found = modules.find(name);
  if (found == modules.end()) found = modules.emplace(name, Load(name)).first;
  const std::string context = "load the program's module " + name;
  const Loaded& module = found->second;
  if (!module.handle) return Failure{context, module.failure, FailureKind::kUnavailable};
  ::dlerror();
  if (void* address = ::dlsym(module.handle, symbol)) return address;
  return Failure{context, std::string("it has no ") + symbol + " (a module of another build?)",
                 FailureKind::kUnsupported};
}

}  // namespace dorvane::platform
