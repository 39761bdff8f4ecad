#include "shell/linux/desktop_bus_text.h"

#include <cstdio>
#include <string>

namespace dorvane::shell::linux_desktop {
namespace {

// Removes `prefix` from the front of `text`; false when it is not there.
bool Consume(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

bool ConsumeDigits(std::string_view& text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
  text.remove_prefix(n);
  return n > 0;
}

}  // namespace

bool IsXfceBackdropImage(std::string_view property) {
  if (!Consume(property, "/backdrop/screen") || !ConsumeDigits(property) ||
      !Consume(property, "/monitor")) {
    return false;
  }
  // Monitors are named by number or by connector ("monitor0", "monitorHDMI-1").
  const std::size_t slash = property.find('/');
  if (slash == 0 || slash == std::string_view::npos) return false;
  property.remove_prefix(slash);
  return Consume(property, "/workspace") && ConsumeDigits(property) && property == "/last-image";
}

std::string XfceBackdropImageProperty(int screen, std::string_view monitor, int workspace) {
  return "/backdrop/screen" + std::to_string(screen) + "/monitor" + std::string(monitor) +
         "/workspace" + std::to_string(workspace) + "/last-image";
}

std::string JsStringLiteral(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      out += escape;
    } else if (byte == 0xE2 && i + 2 < text.size() && text[i + 1] == '\x80' &&
               (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
      // U+2028 and U+2029 end a line inside a literal in older engines.
      out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

std::string PlasmaWallpaperScript(std::string_view image_uri) {
  return "var image = " + JsStringLiteral(image_uri) +
         ";\n"
         "var all = desktops();\n"
         "for (var i = 0; i < all.length; i++) {\n"
         "  all[i].wallpaperPlugin = \"org.kde.image\";\n"
         "  all[i].currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
         "  all[i].writeConfig(\"Image\", image);\n"
         "}\n";
}

}  // namespace dorvane::shell::linux_desktop
