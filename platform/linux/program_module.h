#pragma once

#include <string>

#include "base/result.h"

// The parts of the Linux program that bring a large library with them (Qt for the windows and the
// photo decoders, GIO for the desktops' settings and buses, Xlib for the root window) are modules
// of their own, so that a run loads only the libraries of the path it takes: a rotation on most
// desktops loads none of them.
namespace dorvane::platform {

// The address of `symbol` in the program's module `name` ("qt-windows"), loaded the first time it
// is asked for. A module is looked for only beside the program's own file: in the folder
// "dorvane-modules" next to it (the build tree, a portable copy) and in the installed layout's
// module folder (the library folder under the program's prefix). Never in the working folder, and
// never where a variable of the environment points. Fails, saying which module and why, when it is
// in neither place, cannot be loaded, or lacks the symbol.
Result<void*> ProgramModuleSymbol(const std::string& name, const char* symbol);

// The table of functions the module `name` hands over: what its function `entry`, of no
// arguments, returns.
template <class Table>
Result<const Table*> ProgramModuleTable(const std::string& name, const char* entry) {
  Result<void*> address = ProgramModuleSymbol(name, entry);
  if (!address) return address.failure();
  return reinterpret_cast<const Table* (*)()>(*address)();
}

}  // namespace dorvane::platform
