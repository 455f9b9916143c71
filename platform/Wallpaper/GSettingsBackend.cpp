#include "platform/Wallpaper/GSettingsBackend.h"

#include <QUrl>

#include <gio/gio.h>

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

namespace {

struct SchemaKeys {
    const char* schema;
    const char* pictureKey;
    bool pictureAsUri;   // MATE keeps a plain path
    const char* darkKey; // also written when the schema has it
};

SchemaKeys KeysOf(GSettingsBackend::Family family) {
    switch (family) {
    case GSettingsBackend::Family::Cinnamon: return {"org.cinnamon.desktop.background", "picture-uri", true, nullptr};
    case GSettingsBackend::Family::Mate: return {"org.mate.background", "picture-filename", false, nullptr};
    case GSettingsBackend::Family::Gnome: break;
    }
    return {"org.gnome.desktop.background", "picture-uri", true, "picture-uri-dark"};
}

constexpr const char* kOptionsKey = "picture-options";
constexpr const char* kZoom = "zoom";

// The installed schema, or null (the caller unrefs it).
GSettingsSchema* LookUp(const char* id) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return nullptr;
    return g_settings_schema_source_lookup(source, id, TRUE);
}

} // namespace

bool GSettingsBackend::IsSupported(WallpaperTarget target) {
    if (target != WallpaperTarget::Background) return false;
    const SchemaKeys keys = KeysOf(family_);
    GSettingsSchema* schema = LookUp(keys.schema);
    if (!schema) return false;
    const bool usable = g_settings_schema_has_key(schema, keys.pictureKey);
    g_settings_schema_unref(schema);
    return usable;
}

QString GSettingsBackend::WhyUnsupported(WallpaperTarget target) {
    if (!ShowsTarget(target)) return QStringLiteral("this desktop shows no lock-screen picture of its own");
    return QStringLiteral("the desktop settings schema %1 is not installed").arg(QLatin1String(KeysOf(family_).schema));
}

QCoro::Task<bool> GSettingsBackend::Set(WallpaperTarget target, QString file) {
    if (!IsSupported(target)) co_return false;
    const SchemaKeys keys = KeysOf(family_);
    GSettingsSchema* schema = LookUp(keys.schema);
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    const bool hasDark = keys.darkKey && g_settings_schema_has_key(schema, keys.darkKey);
    const bool hasOptions = g_settings_schema_has_key(schema, kOptionsKey);
    g_settings_schema_unref(schema);

    const QByteArray value = keys.pictureAsUri ? QUrl::fromLocalFile(file).toEncoded() : file.toUtf8();
    // One change for every key, so the desktop never draws a half-set state.
    g_settings_delay(settings);
    bool ok = g_settings_set_string(settings, keys.pictureKey, value.constData());
    if (hasDark) ok = g_settings_set_string(settings, keys.darkKey, value.constData()) && ok;
    if (hasOptions) ok = g_settings_set_string(settings, kOptionsKey, kZoom) && ok;
    if (ok) {
        g_settings_apply(settings);
        g_settings_sync();
    } else {
        g_settings_revert(settings);
        qCWarning(lcWallpaper) << "The desktop settings" << keys.schema << "refused the picture" << file;
    }
    g_object_unref(settings);
    co_return ok;
}

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
