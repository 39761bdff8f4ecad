#include "platform/settings_place.h"

namespace dorvane::platform {

const std::size_t kMaxSettingsValueLength = 2047;

SettingsPlace FindSettingsPlace(const std::string& app_dir) {
  return {app_dir, app_dir};
}

}  // namespace dorvane::platform
