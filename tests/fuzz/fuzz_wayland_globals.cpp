// A compositor's answers under arbitrary input (its globals, its outputs' events): reading
// them never crashes, never reads past the
// bytes given, and fails only as invalid data or as the compositor's own refusal; every global it
// gives has its interface's text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/linux/wayland_wire.h"
#include "tests/fuzz/property_check.h"

using dorvane::FailureKind;
using dorvane::Result;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  namespace wl = dorvane::shell::linux_desktop;
  const std::string_view received(reinterpret_cast<const char*>(data), size);
  // The same bytes as the outputs' events: names only from whole strings, places as given.
  const Result<wl::WaylandOutputs> outputs = wl::ReadWaylandOutputs(received, {4, 5}, {7, 8}, 6);
  if (outputs) {
    Check(outputs->outputs.size() == 2, "one entry per output bound");
    for (const wl::WaylandOutput& output : outputs->outputs) {
      Check(output.name.size() <= size, "no name longer than the answer");
      Check(output.transform >= 0 && output.transform <= 7, "a transform of the protocol");
    }
  } else {
    Check(outputs.failure().kind == FailureKind::kInvalidData ||
              outputs.failure().kind == FailureKind::kUnavailable,
          "a refused answer is invalid data or the compositor's refusal");
  }
  const Result<wl::WaylandGlobals> read = wl::ReadWaylandGlobals(received);
  if (!read) {
    Check(read.failure().kind == FailureKind::kInvalidData ||
              read.failure().kind == FailureKind::kUnavailable,
          "a refused answer is invalid data or the compositor's refusal");
    return 0;
  }
  Check(read->used <= size, "only the bytes given are read");
  std::size_t text = 0;
  for (const wl::WaylandGlobal& global : read->globals) {
    Check(global.interface.find('\0') == std::string_view::npos, "an interface ends at its NUL");
    text += global.interface.size();
  }
  Check(text <= size, "no interface is longer than the answer");
  // Reading a prefix never finds more than the whole.
  if (size > 0) {
    const Result<wl::WaylandGlobals> part = wl::ReadWaylandGlobals(received.substr(0, size - 1));
    Check(!part || part->globals.size() <= read->globals.size() || !read->done,
          "a prefix holds no more globals");
  }
  return 0;
}
