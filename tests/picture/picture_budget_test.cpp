// The picture budget: what a photo's decoding would hold (its pixels at the size decoded, the
// decoder's own copy, a progressive JPEG's coefficients) and how many scans a JPEG may have are
// read from the file before any decoder runs, and whatever is decoded stays within the budget.
// Decodes are measured by the process's peak memory: the address sanitizer of the Linux tests
// reserves too much address space for a limit on it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "picture/limits.h"
#include "picture/photo_plan.h"
#include "picture/picture.h"
#include "picture/system_decoder.h"
#include "tests/picture/png_files.h"

#if defined(_WIN32)
#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>
#else
#include <cstdio>
#endif

#if defined(__SANITIZE_ADDRESS__)
// Freed memory is given back at once, so that the peak of one decode is not hidden by the release
// of memory an earlier one freed.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=0";
}
#endif

namespace dorvane::picture {
namespace {

const uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(DORVANE_PHOTO_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// JPEG files made segment by segment: tables, a frame, and scans without entropy-coded data (the
// decoder reads zeros), or with the bytes given.

std::string Segment(uint8_t marker, const std::string& body) {
  const std::size_t length = body.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                     static_cast<char>(length)} +
         body;
}

struct JpegFrame {
  uint8_t marker = 0xC2;  // progressive
  uint16_t width = 64;
  uint16_t height = 64;
  std::vector<uint8_t> sampling = {0x11};  // a byte a component: horizontal << 4 | vertical
};

std::string JpegHead(const JpegFrame& frame) {
  std::string jpeg = "\xFF\xD8";
  jpeg += Segment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));
  std::string dc_table(17, '\0');
  dc_table[1] = 1;  // one code of one bit
  jpeg += Segment(0xC4, dc_table + std::string(1, '\0'));
  std::string body = {8,
                      static_cast<char>(frame.height >> 8),
                      static_cast<char>(frame.height),
                      static_cast<char>(frame.width >> 8),
                      static_cast<char>(frame.width),
                      static_cast<char>(frame.sampling.size())};
  for (std::size_t i = 0; i < frame.sampling.size(); ++i) {
    body += {static_cast<char>(i + 1), static_cast<char>(frame.sampling[i]), 0};
  }
  return jpeg + Segment(frame.marker, body);
}

// The DC scan of the components `first` to `first + count - 1` (numbered from 1).
std::string Scan(int first = 1, int count = 1) {
  std::string body(1, static_cast<char>(count));
  for (int i = 0; i < count; ++i) body += {static_cast<char>(first + i), 0};
  return Segment(0xDA, body + std::string(3, '\0'));
}

std::string Repeated(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

constexpr const char* kEnd = "\xFF\xD9";

// What is counted between the scans: the markers among the entropy-coded data, and not the bytes
// that only look like markers.
TEST(PictureBudget, CountsTheScansOfAJpegThroughItsData) {
  const std::string head = JpegHead({});
  const std::string stuffed = std::string("\x12\xFF\x00\xDA\x34\xFF\xD0\x56\xFF\xFF\xD1\x78", 12);
  const std::string comment = Segment(0xFE, "\xFF\xDA\x00\x08\xFF\xDA");
  const struct {
    const char* name;
    std::string jpeg;
    int32_t scans;
  } cases[] = {
      {"none", head + kEnd, 0},
      {"ten, as libjpeg writes a colour photo", head + Repeated(Scan(), 10) + kEnd, 10},
      {"stuffed bytes and restarts in the data", head + Repeated(Scan() + stuffed, 3) + kEnd, 3},
      {"marker-like bytes inside a comment", head + Scan() + comment + Scan() + kEnd, 2},
      {"tables and fill bytes between scans",
       head + Scan() + "\xFF\xFF" + Segment(0xC4, std::string(18, '\0')) + Scan() + kEnd, 2},
      {"garbage between segments", head + Scan() + "\x01\x02\x03" + Scan() + kEnd, 2},
      {"nothing read after the end", head + Scan() + kEnd + Repeated(Scan(), 5), 1},
      {"no end marker", head + Repeated(Scan(), 4), 4},
      {"a scan header cut short", head + Scan() + "\xFF\xDA\x00", 1},
      {"a segment longer than the file", head + Scan() + "\xFF\xE1\xFF\xFF" + Scan(), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<PhotoClaim> claim = ClaimedPhotoSize(Bytes(c.jpeg), c.jpeg.size());
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->scans, c.scans);
  }
}

// The plan's verdict on a JPEG, from its scans and the coefficients its decoder keeps.
TEST(PictureBudget, RefusesJpegsWithTooManyScansOrTooManyCoefficients) {
  const JpegFrame grey_16k{0xC2, 16000, 16000, {0x11}};
  const JpegFrame colour_420{0xC2, 8000, 6000, {0x22, 0x11, 0x11}};
  const JpegFrame colour_444{0xC2, 8000, 6000, {0x11, 0x11, 0x11}};
  const JpegFrame baseline_16k{0xC0, 16000, 16000, {0x22, 0x11, 0x11}};
  const struct {
    const char* name;
    std::string jpeg;
    int32_t at_least = 1000;  // the preview's least width; the height in proportion
    const char* refusal = nullptr;
  } cases[] = {
      {"as many scans as taken on", JpegHead({}) + Repeated(Scan(), kMaxJpegScans) + kEnd},
      {"one scan more", JpegHead({}) + Repeated(Scan(), kMaxJpegScans + 1) + kEnd, 1000, "scans"},
      {"16000 x 16000, 100 empty scans", JpegHead(grey_16k) + Repeated(Scan(), 100) + kEnd, 1000,
       "scans"},
      {"16000 x 16000 grey progressive, one scan", JpegHead(grey_16k) + Scan() + kEnd, 1000,
       "would hold more than"},
      {"8000 x 6000 progressive, 4:2:0", JpegHead(colour_420) + Scan(1, 3) + kEnd},
      {"8000 x 6000 progressive, 4:2:0, in full", JpegHead(colour_420) + Scan(1, 3) + kEnd,
       INT32_MAX, "would hold more than"},
      {"8000 x 6000 progressive, 4:4:4", JpegHead(colour_444) + Scan(1, 3) + kEnd, 1000,
       "would hold more than"},
      {"16000 x 16000 baseline, one scan", JpegHead(baseline_16k) + Scan(1, 3) + kEnd},
      {"16000 x 16000 baseline, a scan a component",
       JpegHead(baseline_16k) + Scan(1) + Scan(2) + Scan(3) + kEnd, 1000, "would hold more than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<PhotoClaim> claim = ClaimedPhotoSize(Bytes(c.jpeg), c.jpeg.size());
    ASSERT_TRUE(claim);
    const int32_t at_least_height = c.at_least == INT32_MAX ? INT32_MAX : c.at_least * 3 / 4;
    const Result<PhotoPlan> plan = PlanPhotoDecode(*claim, c.at_least, at_least_height);
    if (c.refusal == nullptr) {
      EXPECT_TRUE(plan) << plan.failure().reason;
      continue;
    }
    ASSERT_FALSE(plan);
    EXPECT_NE(plan.failure().reason.find(c.refusal), std::string::npos) << plan.failure().reason;
    // The system's decoder never sees it.
    const Result<DecodedPhoto> photo =
        DecodePhoto(Bytes(c.jpeg), c.jpeg.size(), c.at_least, at_least_height);
    ASSERT_FALSE(photo);
    EXPECT_EQ(photo.failure().reason, plan.failure().reason);
  }
}

// JPEGs as cjpeg writes them progressively: their scans are counted as libjpeg writes them, and
// they decode as before.
TEST(PictureBudget, RealProgressiveJpegsDecode) {
  const struct {
    const char* file;
    int32_t scans;
    uint32_t top_left;  // the colour of the first quadrant
  } cases[] = {
      {"large-progressive.jpg", 10, 0xFF0000},
      {"large-progressive-grey.jpg", 6, 0x4C4C4C},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = Fixture(c.file);
    const std::optional<PhotoClaim> claim = ClaimedPhotoSize(Bytes(file), file.size());
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->scans, c.scans);
    EXPECT_GT(claim->state_bytes, int64_t{4000} * 3000 * 2 - 1);
    for (const int32_t at_least : {1000, 4000}) {
      const Result<DecodedPhoto> photo =
          DecodePhoto(Bytes(file), file.size(), at_least, at_least * 3 / 4);
      ASSERT_TRUE(photo) << photo.failure().reason;
      const DecodedPicture& picture = photo->picture;
      EXPECT_EQ(picture.width, at_least);
      EXPECT_EQ(picture.height, at_least * 3 / 4);
      const uint32_t pixel =
          picture.pixels[static_cast<std::size_t>(picture.height / 4) * picture.width +
                         picture.width / 4];
      for (int shift = 0; shift <= 16; shift += 8) {
        EXPECT_NEAR(static_cast<int>(pixel >> shift & 0xFF),
                    static_cast<int>(c.top_left >> shift & 0xFF), 12)
            << std::hex << pixel;
      }
    }
  }
}

// The quadrants red, lime / blue, yellow, in every PNG layout whose decoded copy is converted into
// the result strip by strip (16-bit samples, palettes, grey) or written straight into it.
TEST(PictureBudget, PngsOfEveryLayoutKeepTheirColours) {
  constexpr uint32_t kColours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
  constexpr uint32_t kGreys[4] = {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF};
  const auto quadrant = [](uint32_t x, uint32_t y) { return (y >= 24) * 2 + (x >= 32); };
  const auto colour = [&](int depth, bool alpha) {
    return [=](uint32_t x, uint32_t y, int channel) -> uint32_t {
      const uint32_t most = (1u << depth) - 1;
      if (channel == 3) return alpha ? most : 0;
      return (kColours[quadrant(x, y)] >> (16 - 8 * channel) & 0xFF) * most / 255;
    };
  };
  const auto grey = [&](int depth) {
    return [=](uint32_t x, uint32_t y, int channel) -> uint32_t {
      const uint32_t most = (1u << depth) - 1;
      return channel == 1 ? most : quadrant(x, y) * most / 3;
    };
  };
  const auto index = [&](uint32_t x, uint32_t y, int) -> uint32_t { return quadrant(x, y); };
  const std::vector<uint32_t> palette(std::begin(kColours), std::end(kColours));
  const struct {
    const char* name;
    std::string png;
    const uint32_t* expected;
  } cases[] = {
      {"16-bit RGBA", SmallPng(64, 48, 16, 6, colour(16, true)), kColours},
      {"16-bit RGB", SmallPng(64, 48, 16, 2, colour(16, false)), kColours},
      {"16-bit grey", SmallPng(64, 48, 16, 0, grey(16)), kGreys},
      {"16-bit grey and alpha", SmallPng(64, 48, 16, 4, grey(16)), kGreys},
      {"8-bit RGBA", SmallPng(64, 48, 8, 6, colour(8, true)), kColours},
      {"8-bit RGB", SmallPng(64, 48, 8, 2, colour(8, false)), kColours},
      {"8-bit grey", SmallPng(64, 48, 8, 0, grey(8)), kGreys},
      {"2-bit grey", SmallPng(64, 48, 2, 0, grey(2)), kGreys},
      {"2-bit palette", SmallPng(64, 48, 2, 3, index, palette), kColours},
      {"8-bit palette", SmallPng(64, 48, 8, 3, index, palette), kColours},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<DecodedPhoto> photo = DecodePhoto(Bytes(c.png), c.png.size(), 0, 0);
    ASSERT_TRUE(photo) << photo.failure().reason;
    const DecodedPicture& picture = photo->picture;
    ASSERT_EQ(picture.width, 64);
    ASSERT_EQ(picture.height, 48);
    for (int q = 0; q < 4; ++q) {
      const uint32_t x = q % 2 * 32 + 16;
      const uint32_t y = q / 2 * 24 + 12;
      EXPECT_EQ(picture.pixels[y * 64 + x], c.expected[q]) << "quadrant " << q;
    }
  }
}

// The resident memory now, and the peak since the last ResetPeak, in bytes.
#if defined(_WIN32)
void ResetPeak() {}  // the peak since the start: the decodes measured are the largest so far
int64_t Resident(bool peak) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
  return static_cast<int64_t>(peak ? counters.PeakWorkingSetSize : counters.WorkingSetSize);
}
#else
void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}
int64_t Resident(bool peak) {
  std::ifstream status("/proc/self/status");
  const std::string key = peak ? "VmHWM:" : "VmRSS:";
  for (std::string word; status >> word;) {
    if (word == key) {
      int64_t kib = -1;
      status >> kib;
      return kib * 1024;
    }
  }
  return -1;
}
#endif

#if defined(_WIN32)
constexpr bool kOwnCopyOfEveryPicture = true;
#else
constexpr bool kOwnCopyOfEveryPicture = false;
#endif

// Each file decoded as the preview does, the memory it took over what was held before measured:
// within the budget, with room for the sanitizer's bookkeeping and the file itself.
TEST(PictureBudget, DecodingStaysWithinTheBudget) {
  constexpr int64_t kRoom = int64_t{64} << 20;
  const auto photo = [](std::function<std::string()> make) {
    return [make](std::string& outcome) {
      const std::string file = make();
      const Result<DecodedPhoto> decoded = DecodePhoto(Bytes(file), file.size(), 1000, 750);
      outcome = decoded ? std::to_string(decoded->picture.width) + " x " +
                              std::to_string(decoded->picture.height)
                        : decoded.failure().reason;
      return static_cast<bool>(decoded);
    };
  };
  const struct {
    const char* name;
    std::function<bool(std::string&)> decode;
    bool decoded;
  } cases[] = {
      {"jpeg 16000 x 16000, 1000 empty scans", photo([] {
         return JpegHead({0xC2, 16000, 16000, {0x11}}) + Repeated(Scan(), 1000) + kEnd;
       }),
       false},
      {"png 8000 x 8000, 16-bit RGBA", photo([] { return ZeroPng(8000, 8000, 16, 6); }), false},
      {"png 4000 x 3000, 16-bit RGBA", photo([] { return ZeroPng(4000, 3000, 16, 6); }), true},
      // Qt's reader writes 8-bit colour straight into the result, and a palette's indices beside
      // it; the system's decoder on Windows keeps its own 32-bit copy, which does not fit.
      {"png 7000 x 7000, 8-bit RGBA", photo([] { return ZeroPng(7000, 7000, 8, 6); }),
       !kOwnCopyOfEveryPicture},
      {"png 7000 x 7000, 8-bit palette", photo([] {
         std::string png = ZeroPng(7000, 7000, 8, 3);
         return png.insert(33, PngChunk("PLTE", std::string(3, '\0')));
       }),
       !kOwnCopyOfEveryPicture},
      {"progressive jpeg 4000 x 3000", photo([] { return Fixture("large-progressive.jpg"); }),
       true},
      {"icon holding a 16000 x 16000 png",
       [](std::string& outcome) {
         const std::string path = testing::TempDir() + "dorvane-budget.ico";
         std::ofstream(path, std::ios::binary) << IconAround(ZeroPng(16000, 16000, 8, 6), 0, 0);
         Picture picture;
         try {
           picture.LoadFromFile(path);
         } catch (const Error& error) {
           outcome = error.what();
           return false;
         }
         return true;
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPeak();
    const int64_t before = Resident(false);
    std::string outcome;
    const bool decoded = c.decode(outcome);
    const int64_t peak = Resident(true);
    EXPECT_EQ(decoded, c.decoded) << outcome;
    ASSERT_GT(before, 0);
    EXPECT_LE(peak - before, kMaxDecodedPhotoBytes + kRoom)
        << (peak - before) / (1 << 20) << " MiB for " << outcome;
  }
}

}  // namespace
}  // namespace dorvane::picture
