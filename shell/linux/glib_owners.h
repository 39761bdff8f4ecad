#pragma once

#include <gio/gio.h>

#include "base/unique_handle.h"

// Owners of GLib's objects, each released by the function GLib gives for it.
namespace dorvane::shell::linux_desktop {

template <typename T>
using GObjectOwner = UniquePointer<T, &g_object_unref>;
using GTextOwner = UniquePointer<gchar, &g_free>;
using GErrorOwner = UniquePointer<GError, &g_error_free>;
using GVariantOwner = UniquePointer<GVariant, &g_variant_unref>;
using GVariantIterOwner = UniquePointer<GVariantIter, &g_variant_iter_free>;
using GSettingsSchemaOwner = UniquePointer<GSettingsSchema, &g_settings_schema_unref>;
using GSettingsSchemaKeyOwner = UniquePointer<GSettingsSchemaKey, &g_settings_schema_key_unref>;

}  // namespace dorvane::shell::linux_desktop
