// The Wayland messages the program exchanges to learn a compositor's interfaces, byte for byte.
#include "shell/linux/wayland_wire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace dorvane::shell::linux_desktop {
namespace {

// Writes a 32-bit word in host byte order, which the Wayland wire format uses.
void Word(std::string& out, std::uint32_t word) {
  char bytes[4];
  std::memcpy(bytes, &word, 4);
  out.append(bytes, 4);
}

// The header word packs the total size, including the 8-byte header, above the opcode: the body
// "abcd" gives 12 << 16 | opcode.
std::string Message(std::uint32_t object, std::uint16_t opcode, const std::string& body) {
  std::string out;
  Word(out, object);
  Word(out, static_cast<std::uint32_t>((8 + body.size()) << 16 | opcode));
  return out + body;
}

// A string is its length counting the NUL, then the bytes, padded to 4. "wl_compositor" takes 4 +
// 14 bytes, padded to 20.
std::string Text(const std::string& text) {
  std::string out;
  Word(out, static_cast<std::uint32_t>(text.size() + 1));
  out += text;
  out += '\0';
  while (out.size() % 4 != 0) out += '\0';
  return out;
}

std::string Global(std::uint32_t name, const std::string& interface, std::uint32_t version) {
  std::string body;
  Word(body, name);
  body += Text(interface);
  Word(body, version);
  return Message(kWaylandRegistryId, 0, body);
}

std::string Done() {
  std::string body;
  Word(body, 77);
  return Message(kWaylandCallbackId, 0, body);
}

// Expects get_registry (opcode 1) on object 1 with new id 2, then sync (opcode 0) with new id 3,
// each 12 bytes long.
TEST(WaylandWireTest, TheRequestAsksForTheRegistryThenASync) {
  std::string expected;
  for (std::uint32_t word : {1u, 12u << 16 | 1, 2u, 1u, 12u << 16 | 0, 3u}) Word(expected, word);
  EXPECT_EQ(WaylandGlobalsRequest(), expected);
}

// The message to object 9 is skipped, and the global after the done is ignored.
TEST(WaylandWireTest, GlobalsAreReadUntilTheSyncIsDone) {
  const std::string all = Global(1, "wl_compositor", 5) + Message(9, 3, "abcd") +
                          Global(12, "zwlr_layer_shell_v1", 4) + Done() + Global(13, "late", 1);
  const Result<WaylandGlobals> read = ReadWaylandGlobals(all);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->done);
  ASSERT_EQ(read->globals.size(), 2u);
  EXPECT_EQ(read->globals[0], (WaylandGlobal{1, "wl_compositor", 5}));
  EXPECT_EQ(read->globals[1], (WaylandGlobal{12, "zwlr_layer_shell_v1", 4}));

  // Part of a message waits for the rest.
  const Result<WaylandGlobals> part = ReadWaylandGlobals(all.substr(0, all.size() - 30));
  ASSERT_TRUE(part);
  EXPECT_FALSE(part->done);
  EXPECT_EQ(part->globals.size(), 2u);
}

TEST(WaylandWireTest, OutputsAreReadFromTheirEvents) {
  std::string bind;
  // 36 bytes make up the bind: an 8-byte header, the name 7, "wl_output" as 4 + 12 bytes, then two
  // words of 4.
  for (std::uint32_t word : {2u, 36u << 16, 7u, 10u}) Word(bind, word);
  bind += std::string("wl_output\0\0\0", 12);
  Word(bind, 4);
  Word(bind, 4);
  EXPECT_EQ(WaylandBindRequest(7, "wl_output", 4, 4), bind);

  auto ints = [](std::initializer_list<std::int32_t> values) {
    std::string out;
    for (std::int32_t v : values) Word(out, static_cast<std::uint32_t>(v));
    return out;
  };
  // Output 4 gets geometry, two modes of which only the one flagged 1 counts, a scale and a name.
  // Object 7 supplies the logical place and size. Object 9 is not asked for and is ignored. Object
  // 6, the last argument, ends the read.
  const std::string events =
      Message(4, 0, ints({-1280, 0, 600, 340, 0}) + Text("Make") + Text("Model") + ints({1})) +
      Message(4, 1, ints({0, 800, 600, 60000})) +  // not the current mode
      Message(4, 1, ints({1, 1920, 1080, 60000})) + Message(4, 3, ints({2})) +
      Message(4, 4, Text("DP-1")) + Message(5, 4, Text("HDMI-A-1")) + Message(9, 4, Text("x")) +
      Message(7, 0, ints({100, 50})) + Message(7, 1, ints({960, 540})) + Message(6, 0, ints({1}));
  const Result<WaylandOutputs> read = ReadWaylandOutputs(events, {4, 5}, {7, 0}, 6);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->done);
  ASSERT_EQ(read->outputs.size(), 2u);
  EXPECT_EQ(read->outputs[0],
            (WaylandOutput{4, 7, "DP-1", -1280, 0, 1920, 1080, 2, 1, true, 100, 50, 960, 540}));
  EXPECT_EQ(read->outputs[1].name, "HDMI-A-1");
  // Output 5 had no mode event and is paired with 0 instead of a logical-geometry object, so it
  // has no size and no logical geometry.
  EXPECT_EQ(read->outputs[1].width, 0);
  EXPECT_FALSE(read->outputs[1].logical);
  // A mode event with two words where four are needed is invalid data.
  EXPECT_EQ(ReadWaylandOutputs(Message(4, 1, ints({1, 2})), {4}, {}, 6).failure().kind,
            FailureKind::kInvalidData);
}

// An error event on object 1 becomes a refusal that carries the compositor's message. Then come
// four broken inputs: a header claiming 4 bytes, a string with no NUL, a string length of 4000
// beyond the message, and a 2-byte body.
TEST(WaylandWireTest, BrokenMessagesAndRefusalsFail) {
  std::string error_body;
  Word(error_body, 1);
  Word(error_body, 0);
  error_body += Text("invalid object 7");
  EXPECT_EQ(ReadWaylandGlobals(Message(1, 0, error_body)).failure().reason,
            "the compositor refused: invalid object 7");

  std::string short_header;
  Word(short_header, 2);
  Word(short_header, 4u << 16);
  std::string no_nul_body;
  Word(no_nul_body, 1);
  Word(no_nul_body, 4);
  no_nul_body += "abcd";
  Word(no_nul_body, 1);
  std::string too_long_body;
  Word(too_long_body, 1);
  Word(too_long_body, 4000);
  for (const std::string& broken : {short_header, Message(2, 0, no_nul_body),
                                    Message(2, 0, too_long_body), Message(2, 0, "ab")}) {
    EXPECT_EQ(ReadWaylandGlobals(broken).failure().kind, FailureKind::kInvalidData);
  }
}

}  // namespace
}  // namespace dorvane::shell::linux_desktop
