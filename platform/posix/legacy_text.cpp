#include "platform/legacy_text.h"

namespace dorvane::platform {

// Linux names are bytes; the settings file records them as they are.
std::string SettingsValueText(const std::string& value) {
  return value;
}

}  // namespace dorvane::platform
