/*
 * Splits paths at the platform separator. DirectoryPart keeps the trailing separator, so FilePart
 * just drops that many characters: "/a/b.bmp" gives "/a/" and "b.bmp".
 */
#include "base/path.h"

namespace dorvane {

std::string DirectoryPart(const std::string& path) {
  const std::size_t separator = path.rfind(kPathSeparator);
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string FilePart(const std::string& path) {
  return path.substr(DirectoryPart(path).size());
}

std::string ExtractFileName(const std::string& path) {
#ifdef _WIN32
  const std::size_t end = path.find_last_of("\\:");
#else
  const std::size_t end = path.rfind(kPathSeparator);
#endif
  return end == std::string::npos ? path : path.substr(end + 1);
}

}  // namespace dorvane
