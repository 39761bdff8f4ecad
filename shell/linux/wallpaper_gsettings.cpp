#include <gio/gio.h>

#include <string>
#include <vector>

#include "shell/composed_wallpaper.h"
#include "shell/linux/composed_desktop.h"
#include "shell/linux/glib_owners.h"
#include "shell/linux/layout_text.h"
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
  // A choice (picture-options) takes only its own names; another would be refused with a warning.
  const GVariantOwner checked(g_variant_ref_sink(g_variant_new_string(value)));
  if (!g_settings_schema_key_range_check(key.Get(), checked.Get())) {
    return Failure{{},
                   std::string(target.schema) + " " + target.key + " does not take " + value,
                   FailureKind::kInvalidData};
  }
  const GObjectOwner<GSettings> settings(g_settings_new_full(schema.Get(), nullptr, nullptr));
  if (g_settings_set_string(settings.Get(), target.key, value) == FALSE) {
    return Failure{{}, std::string(target.schema) + " " + target.key + " cannot be written"};
  }
  return {};
}

}  // namespace

Result<void> SetWallpaperGSettings(Mechanism settings, const WallpaperLayout& layout,
                                   const std::vector<Monitor>& monitors) {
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

  // The desktop shows one picture: on every monitor, or spanned over all of them.
  std::string picture;
  const char* option = GSettingsPictureOption(layout.fit);
  std::vector<std::string> composed;
  const std::string* for_all = PictureOf(layout, "");
  if (!NeedsWholeDesktopPicture(layout) && for_all != nullptr) {
    picture = *for_all;
  } else if (layout.fit == Fit::kSpan && monitors.empty() && for_all != nullptr) {
    // Monitors it does not tell: the desktop spans the picture itself.
    picture = *for_all;
  } else {
    Result<std::string> whole = ComposeWholeDesktop(layout, monitors, "gsettings");
    if (!whole) return whole.failure();
    picture = *whole;
    composed.push_back(std::move(*whole));
    option = GSettingsPictureOption(Fit::kSpan);
  }

  // g_filename_to_uri percent-encodes every byte a URI may not hold as it is.
  const GTextOwner uri(g_filename_to_uri(picture.c_str(), nullptr, nullptr));
  Result<void> set =
      uri.Valid() ? Result<void>()
                  : Failure{{}, "the path cannot be written as a URI", FailureKind::kInvalidData};
  if (set && option != nullptr)
    set = SetStringKey({begin->schema, "picture-options", false}, option);
  for (const BackgroundKey* target = begin; set && target != end; ++target) {
    Result<void> key = SetStringKey(*target, target->uri ? uri.Get() : picture.c_str());
    if (target == begin) set = std::move(key);
  }
  if (!set) {
    DiscardComposed(composed);
    return set;
  }
  // Writes are asynchronous; the program may end right after this call.
  g_settings_sync();
  RemoveComposedExcept(composed);
  return {};
}

}  // namespace dorvane::shell::linux_desktop
