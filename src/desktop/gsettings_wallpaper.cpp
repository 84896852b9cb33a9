/*
 * Writes the wallpaper into a desktop's GSettings schema. The schema is looked up first, so a
 * desktop whose schema is not installed yields false. Every key is then staged in delay mode and
 * applied together, or reverted together when one write fails.
 */
#include "desktop/gsettings_wallpaper.h"

// GIO only: its headers and Qt's keyword macros do not mix, so this file includes no Qt.
#include <gio/gio.h>

#include <memory>
#include <stdexcept>

namespace {

// Where each desktop keeps its background; a key that is null is not written.
struct BackgroundSchema {
  const char* Schema;
  const char* UriKey;
  const char* DarkUriKey;
  const char* FileKey;
};

BackgroundSchema SchemaOf(GSettingsDesktop desktop) {
  switch (desktop) {
    case GSettingsDesktop::Gnome:
      return {"org.gnome.desktop.background", "picture-uri", "picture-uri-dark", nullptr};
    case GSettingsDesktop::Cinnamon:
      return {"org.cinnamon.desktop.background", "picture-uri", nullptr, nullptr};
    case GSettingsDesktop::Mate:
      return {"org.mate.background", nullptr, nullptr, "picture-filename"};
  }
  return {};
}

struct GObjectUnref {
  void operator()(gpointer p) const { g_object_unref(p); }
};
struct SchemaUnref {
  void operator()(GSettingsSchema* p) const { g_settings_schema_unref(p); }
};

void Write(GSettings* settings, GSettingsSchema* schema, const char* key, const char* value) {
  // Keys that the installed schema lacks are skipped, so a schema version without picture-uri-dark
  // still takes the other keys.
  if (key == nullptr || !g_settings_schema_has_key(schema, key)) return;
  if (!g_settings_set_string(settings, key, value))
    throw std::runtime_error(std::string("the setting ") + g_settings_schema_get_id(schema) + " " +
                             key + " cannot be written");
}

}  // namespace

bool ShowGSettingsWallpaper(GSettingsDesktop desktop, const std::string& file,
                            WallpaperStyle style) {
  const BackgroundSchema row = SchemaOf(desktop);
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (source == nullptr) return false;
  std::unique_ptr<GSettingsSchema, SchemaUnref> schema(
      g_settings_schema_source_lookup(source, row.Schema, TRUE));
  if (!schema) return false;

  // g_filename_to_uri fails for a relative name, which is why a null result is reported as one.
  std::unique_ptr<gchar, decltype(&g_free)> uri(g_filename_to_uri(file.c_str(), nullptr, nullptr),
                                                &g_free);
  if (!uri) throw std::runtime_error("the wallpaper's name is not an absolute file name: " + file);
  std::unique_ptr<GSettings, GObjectUnref> settings(
      g_settings_new_full(schema.get(), nullptr, nullptr));
  // One change: the desktop never shows the new picture with the old placement.
  g_settings_delay(settings.get());
  try {
    Write(settings.get(), schema.get(), "picture-options",
          style == WallpaperStyle::Stretched ? "stretched" : "centered");
    Write(settings.get(), schema.get(), row.UriKey, uri.get());
    Write(settings.get(), schema.get(), row.DarkUriKey, uri.get());
    Write(settings.get(), schema.get(), row.FileKey, file.c_str());
  } catch (...) {
    // Drops the keys already staged, so a failed write leaves the desktop's settings as they were.
    g_settings_revert(settings.get());
    throw;
  }
  g_settings_apply(settings.get());
  // Applying only hands the change to the backend; the sync blocks until it is written, which is
  // the wait the header promises.
  g_settings_sync();
  return true;
}
