/*
 * Builds the text the program sends to XFCE's xfconf and to the KDE Plasma shell. It recognizes
 * and composes the xfce4-desktop backdrop property paths, and writes Plasma shell scripts in
 * JavaScript. Every image URI enters a script through JsStringLiteral, so a quote or line break in
 * a path cannot end the literal early. Both Plasma scripts end in PlasmaWriteLines, which sets the
 * plug-in, the config group, the image and an optional fill mode, in that order.
 */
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

// Skips the run of ASCII digits at the front and is true only when there was at least one, so
// "/backdrop/screen/monitor0" is refused.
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
  // A slash at 0 means an empty monitor name; npos means the property ends right after the name.
  if (slash == 0 || slash == std::string_view::npos) return false;
  // The slash is kept so that the next Consume can match "/workspace".
  property.remove_prefix(slash);
  return Consume(property, "/workspace") && ConsumeDigits(property) && property == "/last-image";
}

std::string_view XfceBackdropMonitor(std::string_view property) {
  if (!IsXfceBackdropImage(property)) return {};
  constexpr std::string_view kMonitor = "/monitor";
  // IsXfceBackdropImage has proved that "/monitor" is present, and its first occurrence follows
  // "screen<digits>". For example, "/backdrop/screen0/monitorHDMI-1/workspace0/last-image" is cut
  // to "HDMI-1/workspace0/last-image", and "HDMI-1" is returned.
  property.remove_prefix(property.find(kMonitor) + kMonitor.size());
  return property.substr(0, property.find('/'));
}

std::string XfceImageStyleProperty(std::string_view image_property) {
  const std::size_t slash = image_property.rfind('/');
  // Keeps the text through the last slash, so ".../workspace0/last-image" becomes
  // ".../workspace0/image-style". With no slash, npos + 1 wraps to 0 and the result is just
  // "image-style".
  return std::string(image_property.substr(0, slash + 1)) + "image-style";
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
      // Each byte below 0x20, and DEL, becomes a two-digit hex escape; for example, a newline
      // becomes "\x0a".
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      out += escape;
    } else if (byte == 0xE2 && i + 2 < text.size() && text[i + 1] == '\x80' &&
               (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
      // U+2028 and U+2029 end a line inside a literal in older engines.
      out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      // Skips the two continuation bytes that the escape has already replaced.
      i += 2;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

namespace {

// Gives desktop `d` the picture `image` and, when given, the fill mode.
std::string PlasmaWriteLines(std::string_view indent, std::string_view d, std::string_view image,
                             std::optional<int> fill_mode) {
  std::string text;
  const std::string at = std::string(indent) + std::string(d);
  text += at + ".wallpaperPlugin = \"org.kde.image\";\n";
  text += at + ".currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n";
  text += at + ".writeConfig(\"Image\", " + std::string(image) + ");\n";
  // With no fill mode, the desktop's existing FillMode is left as it was.
  if (fill_mode) text += at + ".writeConfig(\"FillMode\", " + std::to_string(*fill_mode) + ");\n";
  return text;
}

}  // namespace

std::string PlasmaEverywhereScript(std::string_view image_uri, std::optional<int> fill_mode) {
  return "var image = " + JsStringLiteral(image_uri) +
         ";\n"
         "var all = desktops();\n"
         "for (var i = 0; i < all.length; i++) {\n" +
         PlasmaWriteLines("  ", "all[i]", "image", fill_mode) + "}\n";
}

std::string PlasmaWallpaperScript(std::string_view image_uri) {
  return PlasmaEverywhereScript(image_uri, std::nullopt);
}

std::string PlasmaScreensScript(const std::vector<PlasmaScreenPicture>& monitors,
                                std::optional<int> fill_mode) {
  // Each monitor becomes [left, top, width, height, uri], so index 4 is the picture that pictureOf
  // returns.
  std::string text = "var monitors = [\n";
  for (const PlasmaScreenPicture& monitor : monitors) {
    const Rect& g = monitor.geometry;
    text += "  [" + std::to_string(g.left) + ", " + std::to_string(g.top) + ", " +
            std::to_string(g.width) + ", " + std::to_string(g.height) + ", " +
            JsStringLiteral(monitor.image_uri) + "],\n";
  }
  // The script first looks for a monitor of identical geometry. Failing that, and only when the
  // counts agree, it takes the monitor at the same left-to-right, top-to-bottom place. For
  // example, logical screens at x 0 and 1280 against monitors at x 0 and 2560 give the second
  // screen monitors[1]. Desktops with screen < 0, or with no picture found, are skipped.
  text +=
      "];\n"
      "var all = desktops();\n"
      "function geometry(d) {\n"
      "  var g = screenGeometry(d.screen);\n"
      "  return [g.x, g.y, g.width, g.height];\n"
      "}\n"
      "function same(a, b) {\n"
      "  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];\n"
      "}\n"
      "var screens = [];\n"
      "for (var i = 0; i < all.length; i++) {\n"
      "  if (all[i].screen < 0) continue;\n"
      "  var g = geometry(all[i]);\n"
      "  if (!screens.some(function (s) { return same(s, g); })) screens.push(g);\n"
      "}\n"
      "screens.sort(function (a, b) { return a[0] - b[0] || a[1] - b[1]; });\n"
      "function pictureOf(g) {\n"
      "  for (var m = 0; m < monitors.length; m++) {\n"
      "    if (same(monitors[m], g)) return monitors[m][4];\n"
      "  }\n"
      "  if (screens.length != monitors.length) return \"\";\n"
      "  for (var s = 0; s < screens.length; s++) {\n"
      "    if (same(screens[s], g)) return monitors[s][4];\n"
      "  }\n"
      "  return \"\";\n"
      "}\n"
      "for (var i = 0; i < all.length; i++) {\n"
      "  if (all[i].screen < 0) continue;\n"
      "  var image = pictureOf(geometry(all[i]));\n"
      "  if (image == \"\") continue;\n" +
      PlasmaWriteLines("  ", "all[i]", "image", fill_mode) + "}\n";
  return text;
}

}  // namespace dorvane::shell::linux_desktop
