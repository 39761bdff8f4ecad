#pragma once

#include <cstdlib>
#include <string>

namespace dorvane::test {

// Windows: points %APPDATA%, the user's settings folder, somewhere else for the scope.
class ScopedAppData {
 public:
  explicit ScopedAppData(const std::string& folder) {
    if (const char* old = std::getenv("APPDATA")) old_ = old;
    _putenv_s("APPDATA", folder.c_str());
  }
  ScopedAppData(const ScopedAppData&) = delete;
  ScopedAppData& operator=(const ScopedAppData&) = delete;
  ~ScopedAppData() { _putenv_s("APPDATA", old_.c_str()); }

 private:
  std::string old_;
};

}  // namespace dorvane::test
