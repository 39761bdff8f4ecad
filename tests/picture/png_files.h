#pragma once

// PNG and icon files written byte by byte for the picture tests: small pictures of any depth and
// colour type in stored deflate blocks, and large all-zero pictures in a few bytes a row.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace dorvane::picture {

inline void PutBig32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>(v >> shift);
}

inline uint32_t PngCrc(const std::string& s) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char c : s) {
    crc ^= static_cast<uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

inline std::string PngChunk(const std::string& kind, const std::string& data) {
  std::string chunk;
  PutBig32(chunk, static_cast<uint32_t>(data.size()));
  chunk += kind + data;
  PutBig32(chunk, PngCrc(kind + data));
  return chunk;
}

// A zlib stream of `raw` in stored blocks.
inline std::string StoredZlib(const std::string& raw) {
  std::string out = "\x78\x01";
  std::size_t at = 0;
  do {
    const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + length == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(length);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(~length);
    out += static_cast<char>(~length >> 8);
    out += raw.substr(at, length);
    at += length;
  } while (at < raw.size());
  uint32_t a = 1;
  uint32_t b = 0;
  for (const char c : raw) {
    a = (a + static_cast<uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(out, b << 16 | a);
  return out;
}

// A zlib stream of `count` zero bytes: one literal zero, then copies of 258 bytes at distance 1, in
// one block of the fixed codes (13 bits a copy).
inline std::string ZeroZlib(uint64_t count) {
  std::string out = "\x78\x01";
  uint32_t pending = 0;
  int bits = 0;
  const auto put = [&](uint32_t value, int length) {  // least significant bit first
    pending |= value << bits;
    bits += length;
    while (bits >= 8) {
      out += static_cast<char>(pending);
      pending >>= 8;
      bits -= 8;
    }
  };
  const auto code = [&](uint32_t value, int length) {  // Huffman codes: most significant bit first
    uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= (value >> i & 1) << (length - 1 - i);
    put(reversed, length);
  };
  put(1, 1);  // the last block
  put(1, 2);  // fixed codes
  uint64_t left = count;
  if (left > 0) {
    code(0x30, 8);  // literal 0
    --left;
  }
  for (; left >= 258; left -= 258) {
    code(0xC5, 8);  // length 258
    code(0, 5);     // distance 1
  }
  for (; left > 0; --left) code(0x30, 8);
  code(0, 7);  // end of block
  if (bits > 0) put(0, 8 - bits);
  PutBig32(out, static_cast<uint32_t>(count % 65521) << 16 | 1);
  return out;
}

inline std::string PngHeader(uint32_t width, uint32_t height, int depth, int colour_type) {
  std::string header;
  PutBig32(header, width);
  PutBig32(header, height);
  header += static_cast<char>(depth);
  header += static_cast<char>(colour_type);
  header += std::string(3, '\0');
  return "\x89PNG\r\n\x1A\n" + PngChunk("IHDR", header);
}

// Channels of each PNG colour type: grey, -, RGB, palette, grey and alpha, -, RGBA.
inline int PngChannels(int colour_type) {
  constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  return kChannels[colour_type];
}

// A PNG of zero samples: black, or transparent black where it has alpha.
inline std::string ZeroPng(uint32_t width, uint32_t height, int depth, int colour_type) {
  const uint64_t row = 1 + (uint64_t{width} * PngChannels(colour_type) * depth + 7) / 8;
  const std::string data = ZeroZlib(row * height);
  std::string png = PngHeader(width, height, depth, colour_type);
  for (std::size_t at = 0; at < data.size(); at += 1 << 20) {
    png += PngChunk("IDAT", data.substr(at, 1 << 20));
  }
  return png + PngChunk("IEND", "");
}

// A PNG of `samples(x, y, channel)` (each below 2^depth), in stored blocks; a palette picture's
// colours (0xRRGGBB) in `palette`.
template <typename Samples>
std::string SmallPng(uint32_t width, uint32_t height, int depth, int colour_type, Samples samples,
                     const std::vector<uint32_t>& palette = {}) {
  const int channels = PngChannels(colour_type);
  std::string raw;
  for (uint32_t y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    uint32_t pending = 0;
    int bits = 0;
    for (uint32_t x = 0; x < width; ++x) {
      for (int channel = 0; channel < channels; ++channel) {
        pending = pending << depth | samples(x, y, channel);
        bits += depth;
        while (bits >= 8) {
          raw += static_cast<char>(pending >> (bits - 8));
          bits -= 8;
        }
      }
    }
    if (bits > 0) raw += static_cast<char>(pending << (8 - bits));
  }
  std::string png = PngHeader(width, height, depth, colour_type);
  if (!palette.empty()) {
    std::string entries;
    for (const uint32_t colour : palette) {
      entries += static_cast<char>(colour >> 16);
      entries += static_cast<char>(colour >> 8);
      entries += static_cast<char>(colour);
    }
    png += PngChunk("PLTE", entries);
  }
  return png + PngChunk("IDAT", StoredZlib(raw)) + PngChunk("IEND", "");
}

// An icon file of one image, whose directory entry claims `entry_width` x `entry_height` (0: 256).
inline std::string IconAround(const std::string& image, uint8_t entry_width, uint8_t entry_height) {
  std::string file = {0, 0, 1, 0, 1, 0};
  file += static_cast<char>(entry_width);
  file += static_cast<char>(entry_height);
  file += std::string{0, 0, 1, 0, 32, 0};
  for (const uint32_t value : {static_cast<uint32_t>(image.size()), uint32_t{22}}) {
    for (int shift = 0; shift < 32; shift += 8) file += static_cast<char>(value >> shift);
  }
  return file + image;
}

}  // namespace dorvane::picture
