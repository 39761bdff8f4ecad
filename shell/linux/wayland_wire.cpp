/*
 * Builds the few Wayland requests the program sends and reads the compositor's byte stream back
 * into globals and output descriptions. Requests are assembled word by word in the machine's byte
 * order with PutWord and PutString. Replies are cut into whole messages by NextMessage, which both
 * readers loop over until the callback's done arrives or the bytes end inside a message.
 * NextMessage turns a wl_display error into a failure, so neither reader ever sees it as an event.
 * The readers keep no state between calls: each reads `received` from its first byte.
 */
#include "shell/linux/wayland_wire.h"

#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace dorvane::shell::linux_desktop {
namespace {

// Object 1 is the display itself. The opcodes below number wl_display's requests (sync,
// get_registry) or the events of the display, registry and callback, so equal values mean
// different things.
constexpr std::uint32_t kDisplayId = 1;
constexpr std::uint16_t kDisplaySync = 0;
constexpr std::uint16_t kDisplayGetRegistry = 1;
constexpr std::uint16_t kDisplayError = 0;
constexpr std::uint16_t kRegistryGlobal = 0;
constexpr std::uint16_t kCallbackDone = 0;

// The word's bytes go out as they lie in memory, which makes the wire order the machine's.
void PutWord(std::string& out, std::uint32_t word) {
  char bytes[4];
  std::memcpy(bytes, &word, 4);
  out.append(bytes, 4);
}

// The caller must have checked that four bytes remain at `at`; memcpy reads them whatever the
// pointer's alignment.
std::uint32_t Word(std::string_view data, std::size_t at) {
  std::uint32_t word;
  std::memcpy(&word, data.data() + at, 4);
  return word;
}

// Every malformed answer shares this prefix and the kind kInvalidData, with an empty context.
Failure Broken(const char* what) {
  return Failure{
      {}, std::string("the compositor's answer is broken: ") + what, FailureKind::kInvalidData};
}

// A string argument at `at` of `body`: its length with the NUL, the bytes, padding to a word.
// Sets `next` past it; false when it does not fit or lacks its NUL.
bool ReadString(std::string_view body, std::size_t at, std::string& text, std::size_t& next) {
  if (body.size() < at + 4) return false;
  const std::uint32_t length = Word(body, at);
  // A zero length cannot hold the NUL. Comparing against what remains after the length word,
  // rather than adding `length` to `at`, keeps a huge length from overflowing.
  if (length == 0 || length > body.size() - at - 4) return false;
  const std::string_view bytes = body.substr(at + 4, length);
  // A string ends at its one NUL; one inside it would cut the text short.
  if (bytes.back() != '\0' || bytes.find('\0') != length - 1) return false;
  text.assign(bytes.substr(0, length - 1));
  // For example, "HDMI" has length 5 with its NUL; (5 + 3) / 4 * 4 is 8, so `next` is at + 12.
  next = at + 4 + (static_cast<std::size_t>(length) + 3) / 4 * 4;
  // The string may fit while its padding runs past the body, which also fails.
  return next <= body.size();
}

// The length counts the NUL, so "wl_output" gives 10 and then 2 bytes of padding. Padding follows
// out's whole size, so the string ends on a word only when `out` held whole words before it, as
// every caller here ensures.
void PutString(std::string& out, std::string_view text) {
  PutWord(out, static_cast<std::uint32_t>(text.size() + 1));
  out += text;
  out += '\0';
  while (out.size() % 4 != 0) out += '\0';
}

// Events of wl_output and zxdg_output_v1, and the mode flag bit that marks the current mode.
constexpr std::uint16_t kOutputGeometry = 0;
constexpr std::uint16_t kOutputMode = 1;
constexpr std::uint16_t kOutputScale = 3;
constexpr std::uint16_t kOutputName = 4;
constexpr std::uint32_t kModeCurrent = 1;
constexpr std::uint16_t kXdgLogicalPosition = 0;
constexpr std::uint16_t kXdgLogicalSize = 1;

// Reads the word as signed, since layout positions can be negative.
int Int(std::string_view data, std::size_t at) {
  return static_cast<int>(static_cast<std::int32_t>(Word(data, at)));
}

// One whole message of the compositor's.
struct Message {
  // `body` views the received buffer and is valid only as long as that buffer.
  std::uint32_t object;
  std::uint16_t opcode;
  std::string_view body;
};

// The message at `at` in `received`, `at` moved past it; nothing while the rest of it is still on
// its way. A message that cannot be one, and the display's error event, are failures.
Result<std::optional<Message>> NextMessage(std::string_view received, std::size_t& at) {
  // `at` must not lie past the end. With fewer than 8 bytes left, even the header is incomplete,
  // so nothing is returned and `at` stays put.
  if (received.size() - at < 8) return std::optional<Message>();
  const std::uint32_t size_and_opcode = Word(received, at + 4);
  // The upper 16 bits give the size including the 8-byte header: 0x000c0000 means 12 bytes, opcode
  // 0.
  const std::size_t size = size_and_opcode >> 16;
  // A size below 8 would never move `at` forward, so the readers' loops would spin on it.
  if (size < 8 || size % 4 != 0) return Broken("a message shorter than its header");
  if (received.size() - at < size) return std::optional<Message>();
  const Message message{Word(received, at), static_cast<std::uint16_t>(size_and_opcode & 0xffff),
                        received.substr(at + 8, size - 8)};
  // `at` moves past an error too, though the failure ends the read.
  at += size;
  if (message.object == kDisplayId && message.opcode == kDisplayError) {
    std::string text;
    std::size_t next = 0;
    // wl_display.error carries the object and the code before its text. Unreadable text still
    // yields kUnavailable, not a broken answer.
    if (!ReadString(message.body, 8, text, next)) text = "an error without a message";
    return Failure{{}, "the compositor refused: " + text, FailureKind::kUnavailable};
  }
  return std::optional<Message>(message);
}

}  // namespace

// The body is built first so that the header can carry its size. Name 7, "wl_output", version 4
// and id 5 make a 28-byte body and a 36-byte message with opcode 0.
std::string WaylandBindRequest(std::uint32_t name, std::string_view interface,
                               std::uint32_t version, std::uint32_t id) {
  std::string body;
  PutWord(body, name);
  PutString(body, interface);
  PutWord(body, version);
  PutWord(body, id);
  std::string out;
  PutWord(out, kWaylandRegistryId);
  PutWord(out, static_cast<std::uint32_t>((8 + body.size()) << 16));
  return out + body;
}

std::string WaylandSyncRequest(std::uint32_t id) {
  std::string out;
  PutWord(out, kDisplayId);
  // 12 bytes: the header plus the new callback's id.
  PutWord(out, (12u << 16) | kDisplaySync);
  PutWord(out, id);
  return out;
}

std::string WaylandXdgOutputRequest(std::uint32_t manager, std::uint32_t id, std::uint32_t output) {
  std::string out;
  PutWord(out, manager);
  // 16 bytes with opcode 1: the header, the new xdg_output's id and the wl_output it describes.
  PutWord(out, (16u << 16) | 1);
  PutWord(out, id);
  PutWord(out, output);
  return out;
}

Result<WaylandOutputs> ReadWaylandOutputs(std::string_view received,
                                          const std::vector<std::uint32_t>& ids,
                                          const std::vector<std::uint32_t>& xdg_ids,
                                          std::uint32_t callback_id) {
  WaylandOutputs read;
  // The two id lists pair by index, and a missing xdg id becomes 0, which means none.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    WaylandOutput output;
    output.id = ids[i];
    output.xdg_id = i < xdg_ids.size() ? xdg_ids[i] : 0;
    read.outputs.push_back(std::move(output));
  }
  std::size_t at = 0;
  // Events after the done stay unread. When the bytes run out first, `done` stays false.
  while (!read.done) {
    Result<std::optional<Message>> message = NextMessage(received, at);
    if (!message) return message.failure();
    if (!*message) break;
    const auto [object, opcode, body] = **message;
    if (object == callback_id && opcode == kCallbackDone) {
      read.done = true;
      continue;
    }
    WaylandOutput* output = nullptr;
    WaylandOutput* described = nullptr;
    for (WaylandOutput& candidate : read.outputs) {
      if (candidate.id == object) output = &candidate;
      if (candidate.xdg_id != 0 && candidate.xdg_id == object) described = &candidate;
    }
    // xdg_output events are matched first because their opcodes 0 and 1 equal geometry and mode.
    // Only the size event sets `logical`, so a position alone does not count.
    if (described != nullptr && (opcode == kXdgLogicalPosition || opcode == kXdgLogicalSize)) {
      if (body.size() < 8) return Broken("an output's logical place does not fit");
      if (opcode == kXdgLogicalPosition) {
        described->logical_x = Int(body, 0);
        described->logical_y = Int(body, 4);
      } else {
        described->logical_width = Int(body, 0);
        described->logical_height = Int(body, 4);
        described->logical = true;
      }
      continue;
    }
    // Events of objects other than these outputs are passed over.
    if (output == nullptr) continue;
    if (opcode == kOutputGeometry) {
      // x, y, physical size, subpixel, make, model, transform.
      std::string make, model;
      std::size_t next = 0;
      // Geometry holds five words (x, y, physical width and height, subpixel), then make and
      // model, then the transform word.
      if (body.size() < 20 || !ReadString(body, 20, make, next) ||
          !ReadString(body, next, model, next) || body.size() < next + 4) {
        return Broken("an output's geometry does not fit");
      }
      output->x = Int(body, 0);
      output->y = Int(body, 4);
      // The mask keeps the transform within 0..7.
      output->transform = Int(body, next) & 7;
    } else if (opcode == kOutputMode) {
      if (body.size() < 16) return Broken("an output's mode does not fit");
      // Every mode is sent, but only the one flagged current sets the size. The body is flags,
      // width, height and refresh.
      if ((Word(body, 0) & kModeCurrent) != 0) {
        output->width = Int(body, 4);
        output->height = Int(body, 8);
      }
    } else if (opcode == kOutputScale) {
      if (body.size() < 4) return Broken("an output's scale does not fit");
      output->scale = Int(body, 0);
    } else if (opcode == kOutputName) {
      std::size_t next = 0;
      if (!ReadString(body, 0, output->name, next)) return Broken("an output's name does not fit");
    }
  }
  return read;
}

std::string WaylandGlobalsRequest() {
  std::string out;
  PutWord(out, kDisplayId);
  // get_registry and sync go in one write. The done that answers sync follows every global, so its
  // arrival means the list is complete.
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
  while (!read.done) {
    Result<std::optional<Message>> message = NextMessage(received, at);
    if (!message) return message.failure();
    if (!*message) break;
    const auto [object, opcode, body] = **message;
    if (object == kWaylandRegistryId && opcode == kRegistryGlobal) {
      WaylandGlobal global;
      std::size_t next = 0;
      if (body.size() < 4) return Broken("a global without its name");
      global.name = Word(body, 0);
      // A global is its name word, its interface string and its version word.
      if (!ReadString(body, 4, global.interface, next) || body.size() < next + 4) {
        return Broken("a global whose interface does not fit");
      }
      global.version = Word(body, next);
      read.globals.push_back(std::move(global));
    } else if (object == kWaylandCallbackId && opcode == kCallbackDone) {
      read.done = true;
    }
  }
  // `used` reaches past the last whole message read, including the done; anything after that stays
  // for the caller.
  read.used = at;
  return read;
}

}  // namespace dorvane::shell::linux_desktop
