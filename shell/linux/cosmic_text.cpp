/*
 * Builds the text of COSMIC wallpaper configuration entries in RON form. RonString checks and
 * quotes strings, fits map to scaling modes, and output names are checked before they are used as
 * keys. Any string that is not UTF-8 or that holds a control character makes the whole entry fail.
 */
#include "shell/linux/cosmic_text.h"

namespace dorvane::shell::linux_desktop {
namespace {

// Whether `text` is well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing beyond U+10FFFF.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length;
    char32_t code;
    // An ASCII byte stands alone; for any other byte, the lead byte's high bits give the sequence
    // length and its low bits start the code point.
    if (byte < 0x80) {
      ++i;
      continue;
    } else if ((byte & 0xe0) == 0xc0) {
      length = 2, code = byte & 0x1f;
    } else if ((byte & 0xf0) == 0xe0) {
      length = 3, code = byte & 0x0f;
    } else if ((byte & 0xf8) == 0xf0) {
      length = 4, code = byte & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text fails.
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    // This table is indexed by length and gives the smallest code point each length may encode.
    // For example, C0 80 decodes to 0, which is below 0x80, so it is rejected as overlong.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
      return false;
    }
    i += length;
  }
  return true;
}

bool HasControl(std::string_view text) {
  for (const char c : text) {
    // Bytes below 0x20 and DEL count as control characters; bytes of 0x80 and above do not.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  }
  return false;
}

}  // namespace

Result<std::string> RonString(std::string_view text) {
  if (!IsUtf8(text)) {
    return Failure{{}, "COSMIC's configuration holds only UTF-8 text", FailureKind::kInvalidData};
  }
  if (HasControl(text)) {
    return Failure{{},
                   "COSMIC's configuration is not given a line break or control character",
                   FailureKind::kInvalidData};
  }
  std::string literal = "\"";
  for (const char c : text) {
    // Only the quote and the backslash need escaping, since control characters were refused above;
    // for example, a"b becomes "a\"b".
    if (c == '"' || c == '\\') literal += '\\';
    literal += c;
  }
  return literal + "\"";
}

std::string CosmicScalingMode(Fit fit) {
  switch (fit) {
    case Fit::kDesktop:
    case Fit::kFill:
      return "Zoom";
    case Fit::kFit:
      return "Fit((0.0,0.0,0.0))";
    case Fit::kStretch:
      return "Stretch";
    case Fit::kCenter:
    case Fit::kTile:
    case Fit::kSpan:
      break;
  }
  // Center, tile and span have no scaling mode here and give an empty string.
  return std::string();
}

Result<std::string> CosmicEntryText(std::string_view output, std::string_view path,
                                    std::string_view scaling_mode) {
  const Result<std::string> output_text = RonString(output);
  if (!output_text) return output_text.failure();
  const Result<std::string> path_text = RonString(path);
  if (!path_text) return path_text.failure();
  return "(filter_by_theme: false, filter_method: Lanczos, output: " + *output_text +
         ", rotation_frequency: 300, sampling_method: Alphanumeric, scaling_mode: " +
         std::string(scaling_mode) + ", source: Path(" + *path_text + "))";
}

Result<std::string> CosmicOutputListText(const std::vector<std::string>& outputs) {
  std::string list = "[";
  for (const std::string& output : outputs) {
    const Result<std::string> text = RonString(output);
    if (!text) return text.failure();
    // A comma goes before every element except the first; an empty list gives "[]".
    if (list.size() > 1) list += ",";
    list += *text;
  }
  return list + "]";
}

bool CosmicOutputKeyAllowed(std::string_view output) {
  return !output.empty() && output.find('/') == std::string_view::npos && !HasControl(output) &&
         output != "." && output != "..";
}

}  // namespace dorvane::shell::linux_desktop
