#include <gio/gio.h>

#include <string>

#include "shell/linux/glib_owners.h"
#include "shell/linux/wallpaper.h"

namespace dorvane::shell::linux_desktop {
namespace {

struct BackgroundKey {
  const char* schema;
  const char* key;
  bool uri;  // a file:// URI rather than a plain path
};

// The first key of each desktop is the one that must take the picture; the others follow it where
// the installed schema has them (GNOME 42 added the dark-style wallpaper).
constexpr BackgroundKey kGnomeKeys[] = {
    {"org.gnome.desktop.background", "picture-uri", true},
    {"org.gnome.desktop.background", "picture-uri-dark", true},
};
constexpr BackgroundKey kCinnamonKeys[] = {
    {"org.cinnamon.desktop.background", "picture-uri", true},
};
constexpr BackgroundKey kMateKeys[] = {
    {"org.mate.background", "picture-filename", false},
};

// GSettings aborts the process on an unknown schema or key, so both are looked up first.
Result<void> SetStringKey(const BackgroundKey& target, const char* value) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  const GSettingsSchemaOwner schema(
      source != nullptr ? g_settings_schema_source_lookup(source, target.schema, TRUE) : nullptr);
  if (!schema.Valid()) {
    return Failure{{},
                   std::string("the schema ") + target.schema + " is not installed",
                   FailureKind::kNotFound};
  }
  if (!g_settings_schema_has_key(schema.Get(), target.key)) {
    return Failure{
        {}, std::string(target.schema) + " has no key " + target.key, FailureKind::kNotFound};
  }
  const GSettingsSchemaKeyOwner key(g_settings_schema_get_key(schema.Get(), target.key));
  if (!g_variant_type_equal(g_settings_schema_key_get_value_type(key.Get()),
                            G_VARIANT_TYPE_STRING)) {
    return Failure{{},
                   std::string(target.schema) + " " + target.key + " holds no text",
                   FailureKind::kInvalidData};
  }
  // GSettings text is UTF-8; other bytes would be refused with a warning.
  if (!g_utf8_validate(value, -1, nullptr)) {
    return Failure{{}, "the path is not UTF-8 text", FailureKind::kInvalidData};
  }
  const GObjectOwner<GSettings> settings(g_settings_new_full(schema.Get(), nullptr, nullptr));
  if (g_settings_set_string(settings.Get(), target.key, value) == FALSE) {
    return Failure{{}, std::string(target.schema) + " " + target.key + " cannot be written"};
  }
  return {};
}

}  // namespace

Result<void> SetWallpaperGSettings(Mechanism settings, const std::string& absolute_path) {
  const BackgroundKey* begin;
  const BackgroundKey* end;
  switch (settings) {
    case Mechanism::kGnomeSettings:
      begin = std::begin(kGnomeKeys), end = std::end(kGnomeKeys);
      break;
    case Mechanism::kCinnamonSettings:
      begin = std::begin(kCinnamonKeys), end = std::end(kCinnamonKeys);
      break;
    case Mechanism::kMateSettings:
      begin = std::begin(kMateKeys), end = std::end(kMateKeys);
      break;
    default:
      return Failure{{}, "not a GSettings desktop"};
  }
  // g_filename_to_uri percent-encodes every byte a URI may not hold as it is.
  const GTextOwner uri(g_filename_to_uri(absolute_path.c_str(), nullptr, nullptr));
  if (!uri.Valid())
    return Failure{{}, "the path cannot be written as a URI", FailureKind::kInvalidData};

  for (const BackgroundKey* target = begin; target != end; ++target) {
    Result<void> set = SetStringKey(*target, target->uri ? uri.Get() : absolute_path.c_str());
    if (target == begin && !set) return set;
  }
  // Writes are asynchronous; the program may end right after this call.
  g_settings_sync();
  return {};
}

}  // namespace dorvane::shell::linux_desktop
