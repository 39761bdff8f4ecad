#pragma once

#include <string>

#include "base/result.h"

// The parts of the Linux program that bring a large library with them (Qt for the windows and the
// photo decoders, GIO for the desktops' settings and buses, Xlib for the root window) are modules
// of their own, so that a run loads only the libraries of the path it takes: a rotation on most
// desktops loads none of them.
namespace dorvane::platform {

// The address of `symbol` in the program's module `name` ("qt-windows"), loaded the first time it
// is asked for. A module is looked for only in the folder of the running file (the windowed
// program lives among the modules, ProgramPartPath), never in the working folder, and never where
// a variable of the environment points. Fails, saying which module and why, when it is not there,
// cannot be loaded, or lacks the symbol.
Result<void*> ProgramModuleSymbol(const std::string& name, const char* symbol);

// The file `file` of the program's private parts, such as its windowed program: in the folder
// "dorvane-modules" beside the program's own file (the build tree, a portable copy), or in the
// installed layout's module folder. Fails naming the places looked at.
Result<std::string> ProgramPartPath(const std::string& file);

// The full path of the running file, whichever program it acts for.
Result<std::string> RunningFilePath();

// Makes the rest of the run act for the program at `path`, which handed the run over: from then
// on ProgramFilePath names it (its settings, title and log-on entries are that program's), while
// modules are still looked for beside the running file.
void ActForProgram(const std::string& path);

// In a program that holds no module of its own (the Linux program body), the first module asked
// for hands the whole run over instead: `hand_over` does not return when it succeeds, and what it
// returns is why the module is unavailable.
void HandOverForModules(Failure (*hand_over)(const std::string& module));

// The table of functions the module `name` hands over: what its function `entry`, of no
// arguments, returns.
template <class Table>
Result<const Table*> ProgramModuleTable(const std::string& name, const char* entry) {
  Result<void*> address = ProgramModuleSymbol(name, entry);
  if (!address) return address.failure();
  return reinterpret_cast<const Table* (*)()>(*address)();
}

}  // namespace dorvane::platform
