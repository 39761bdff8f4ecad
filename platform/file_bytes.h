#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"

namespace dorvane::platform {

// A whole file in memory, exactly as the file stores it. Linux maps it, so that nothing is copied
// and only the parts that are looked at are ever brought in; Windows reads it.
struct FileBytes {
  std::shared_ptr<const uint8_t> data;
  std::size_t size = 0;
};

// Opens the whole file; Windows lets others read it but not change it while it is being read.
// Should a mapped file shrink while it is held, the part that is gone reads as zeros instead of
// ending the program. A failure's reason is the system's description of it.
Result<FileBytes> ReadFileBytes(const std::string& path);

// Lets the system take back the memory of bytes [from, to) of `data` where they are a mapped file's
// (whole pages only): they stay readable, brought in again from the file if they are looked at.
// So a file read once through, start to end, holds only the part being read. Does nothing for
// bytes held in memory, and on Windows, which reads files whole.
void ForgetFileBytes(const uint8_t* data, std::size_t from, std::size_t to);

// Bytes [from, to) of `data`, for a pass that reads them once: where they are held in memory, a
// pointer to them; where they are a mapped file's, read from the file into `buffer` (resized to
// fit) and a pointer to that, which costs less than bringing in the mapping's pages and leaves
// none of them in memory. Bytes the file no longer has (it shrank) read as zeros, as they do
// through the mapping. Valid until `buffer` changes.
const uint8_t* ReadFileBytesOnce(const uint8_t* data, std::size_t from, std::size_t to,
                                 std::vector<uint8_t>& buffer);

}  // namespace dorvane::platform
