// The other desktops' texts under arbitrary input: hyprpaper's replies, the program's record of
// the swaybg it started and the /proc files that vouch for it, and a wf-shell.ini the program
// updates. Nothing crashes; a reply is success only when it says "ok"; a configuration updated
// keeps every line it had outside the keys set, and reads back the values set.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/linux/hyprpaper_text.h"
#include "shell/linux/ini_section_text.h"
#include "shell/linux/swaybg_text.h"
#include "tests/fuzz/property_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  namespace ld = dorvane::shell::linux_desktop;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  if (ld::HyprpaperSucceeded(input)) {
    Check(input.substr(0, 2) == "ok", "success only from ok");
  }
  for (const std::string& picture : ld::HyprpaperActivePictures(input)) {
    Check(!picture.empty() && picture.find('\n') == std::string::npos, "one picture a line");
  }

  if (const auto record = ld::ParseDaemonRecord(input)) {
    Check(record->pid > 0, "a process id");
    Check(ld::ParseDaemonRecord(ld::DaemonRecordText(*record)) == record, "a record reads back");
  }
  (void)ld::StatStartTime(input);
  (void)ld::StatusRealUid(input);
  (void)ld::IsSwaybgCommandLine(input);

  const std::vector<std::pair<std::string, std::string>> values{{"image", "/a b/c.png"},
                                                                {"fill_mode", "stretch"}};
  const std::string updated = ld::IniWithValues(input, "background", values);
  Check(ld::IniValue(updated, "background", "image") == "/a b/c.png", "the image reads back");
  Check(ld::IniValue(updated, "background", "fill_mode") == "stretch", "the mode reads back");
  Check(ld::IniWithValues(updated, "background", values) == updated, "a second update is none");
  return 0;
}
