#include "shell/linux/wayland_wire.h"

#include <cstring>

namespace dorvane::shell::linux_desktop {
namespace {

constexpr std::uint32_t kDisplayId = 1;
constexpr std::uint16_t kDisplaySync = 0;
constexpr std::uint16_t kDisplayGetRegistry = 1;
constexpr std::uint16_t kDisplayError = 0;
constexpr std::uint16_t kRegistryGlobal = 0;
constexpr std::uint16_t kCallbackDone = 0;

void PutWord(std::string& out, std::uint32_t word) {
  char bytes[4];
  std::memcpy(bytes, &word, 4);
  out.append(bytes, 4);
}

std::uint32_t Word(std::string_view data, std::size_t at) {
  std::uint32_t word;
  std::memcpy(&word, data.data() + at, 4);
  return word;
}

Failure Broken(const char* what) {
  return Failure{
      {}, std::string("the compositor's answer is broken: ") + what, FailureKind::kInvalidData};
}

// A string argument at `at` of `body`: its length with the NUL, the bytes, padding to a word.
// Sets `next` past it; false when it does not fit or lacks its NUL.
bool ReadString(std::string_view body, std::size_t at, std::string& text, std::size_t& next) {
  if (body.size() < at + 4) return false;
  const std::uint32_t length = Word(body, at);
  if (length == 0 || length > body.size() - at - 4) return false;
  const std::string_view bytes = body.substr(at + 4, length);
  if (bytes.back() != '\0') return false;
  text.assign(bytes.substr(0, length - 1));
  next = at + 4 + (static_cast<std::size_t>(length) + 3) / 4 * 4;
  return next <= body.size();
}

}  // namespace

std::string WaylandGlobalsRequest() {
  std::string out;
  PutWord(out, kDisplayId);
  PutWord(out, (12u << 16) | kDisplayGetRegistry);
  PutWord(out, kWaylandRegistryId);
  PutWord(out, kDisplayId);
  PutWord(out, (12u << 16) | kDisplaySync);
  PutWord(out, kWaylandCallbackId);
  return out;
}

Result<WaylandGlobals> ReadWaylandGlobals(std::string_view received) {
  WaylandGlobals read;
  std::size_t at = 0;
  while (!read.done && received.size() - at >= 8) {
    const std::uint32_t object = Word(received, at);
    const std::uint32_t size_and_opcode = Word(received, at + 4);
    const std::size_t size = size_and_opcode >> 16;
    const std::uint16_t opcode = size_and_opcode & 0xffff;
    if (size < 8 || size % 4 != 0) return Broken("a message shorter than its header");
    if (received.size() - at < size) break;  // the rest of it is still on its way
    const std::string_view body = received.substr(at + 8, size - 8);
    if (object == kDisplayId && opcode == kDisplayError) {
      std::string message;
      std::size_t next = 0;
      if (!ReadString(body, 8, message, next)) message = "an error without a message";
      return Failure{{}, "the compositor refused: " + message, FailureKind::kUnavailable};
    }
    if (object == kWaylandRegistryId && opcode == kRegistryGlobal) {
      WaylandGlobal global;
      std::size_t next = 0;
      if (body.size() < 4) return Broken("a global without its name");
      global.name = Word(body, 0);
      if (!ReadString(body, 4, global.interface, next) || body.size() < next + 4) {
        return Broken("a global whose interface does not fit");
      }
      global.version = Word(body, next);
      read.globals.push_back(std::move(global));
    } else if (object == kWaylandCallbackId && opcode == kCallbackDone) {
      read.done = true;
    }
    at += size;
  }
  read.used = at;
  return read;
}

}  // namespace dorvane::shell::linux_desktop
