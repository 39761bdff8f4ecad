#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace dorvane::platform {

// A whole file in memory, read in one go, bytes left uninitialised before the read (no extra pass).
struct FileBytes {
  std::unique_ptr<uint8_t[]> data;
  std::size_t size = 0;
};

// Reads the whole file, which others may read but not write meanwhile where the system can say so.
// On failure returns nothing and sets `reason` to the system's description of the failure.
std::optional<FileBytes> ReadFileBytes(const std::string& path, std::string& reason);

}  // namespace dorvane::platform
