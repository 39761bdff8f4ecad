#pragma once

#include <string>

namespace dorvane::test {

// A fresh directory under the system's temporary folder, removed with everything in it at the end
// of its scope. `Path()` ends in the path separator.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::string& Path() const { return path_; }
  // Writes a file (or replaces it) below the directory and returns its full path.
  std::string Write(const std::string& name, const std::string& content = "x") const;
  std::string Read(const std::string& name) const;
  // Creates a sub-directory and returns its full path, without a trailing separator.
  std::string MakeDir(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace dorvane::test
