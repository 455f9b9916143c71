/*
 * Writes a local picture to the GSettings background schema of the GNOME, Cinnamon or MATE family.
 * KeysOf turns the family into a schema id and key names, LoadGio resolves GIO's functions once
 * for the process, and LookUp fetches the schema. Set runs IsSupported first and relies on it for
 * the library, the schema and the picture key being there. Its writes gather in a delayed settings
 * object and are then applied or reverted together.
 */
#include "platform/Wallpaper/GSettingsBackend.h"

#include <QLibrary>
#include <QUrl>
#include <mutex>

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
    // Gnome breaks out of the switch to get here; it is the one family with a second key for the
    // dark style.
    return {"org.gnome.desktop.background", "picture-uri", true, "picture-uri-dark"};
}

constexpr const char* kOptionsKey = "picture-options";
constexpr const char* kZoom = "zoom";

// GIO, loaded the first time a desktop setting is read: a process that
// never sets a background does not map it and what it pulls in.
struct Gio {
    // The types come from GIO's own declarations through decltype, which evaluates nothing, so
    // naming the functions here does not link the library.
    decltype(&g_settings_schema_source_get_default) schema_source_get_default = nullptr;
    decltype(&g_settings_schema_source_lookup) schema_source_lookup = nullptr;
    decltype(&g_settings_schema_has_key) schema_has_key = nullptr;
    decltype(&g_settings_schema_unref) schema_unref = nullptr;
    decltype(&g_settings_new_full) new_full = nullptr;
    decltype(&g_settings_delay) delay = nullptr;
    decltype(&g_settings_set_string) set_string = nullptr;
    decltype(&g_settings_apply) apply = nullptr;
    decltype(&g_settings_revert) revert = nullptr;
    decltype(&g_settings_sync) sync = nullptr;
    decltype(&g_object_unref) object_unref = nullptr;
};

// Null when the library or one of its functions is missing.
const Gio* LoadGio() {
    // Static, so the returned pointer stays valid after the call. Concurrent first callers wait in
    // call_once for a single load, and a failed load is not tried again.
    static Gio gio;
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] {
        QLibrary library(QStringLiteral("gio-2.0"), 0); // stays loaded for the process
        bool all = true;
        const auto resolve = [&](auto& function, const char* name) {
            // A missing symbol, or a library that did not load, resolves to null. One null clears
            // the flag for good, so callers get the complete table or none.
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            all = all && function;
        };
        resolve(gio.schema_source_get_default, "g_settings_schema_source_get_default");
        resolve(gio.schema_source_lookup, "g_settings_schema_source_lookup");
        resolve(gio.schema_has_key, "g_settings_schema_has_key");
        resolve(gio.schema_unref, "g_settings_schema_unref");
        resolve(gio.new_full, "g_settings_new_full");
        resolve(gio.delay, "g_settings_delay");
        resolve(gio.set_string, "g_settings_set_string");
        resolve(gio.apply, "g_settings_apply");
        resolve(gio.revert, "g_settings_revert");
        resolve(gio.sync, "g_settings_sync");
        resolve(gio.object_unref, "g_object_unref");
        loaded = all;
        if (!all) qCWarning(lcWallpaper) << "GIO cannot be loaded:" << library.errorString();
    });
    return loaded ? &gio : nullptr;
}

// The installed schema, or null (the caller unrefs it).
GSettingsSchema* LookUp(const Gio& gio, const char* id) {
    GSettingsSchemaSource* source = gio.schema_source_get_default();
    if (!source) return nullptr;
    // TRUE also searches the parent sources, so a schema installed in another data directory is
    // found.
    return gio.schema_source_lookup(source, id, TRUE);
}

} // namespace

bool GSettingsBackend::IsSupported(WallpaperTarget target) {
    if (target != WallpaperTarget::Background) return false;
    const Gio* gio = LoadGio();
    if (!gio) return false;
    const SchemaKeys keys = KeysOf(family_);
    GSettingsSchema* schema = LookUp(*gio, keys.schema);
    if (!schema) return false;
    const bool usable = gio->schema_has_key(schema, keys.pictureKey);
    // The lookup handed over a reference, which is given back whether or not the key was found.
    gio->schema_unref(schema);
    return usable;
}

QString GSettingsBackend::WhyUnsupported(WallpaperTarget target) {
    if (!ShowsTarget(target)) return QStringLiteral("this desktop shows no lock-screen picture of its own");
    return QStringLiteral("the desktop settings schema %1 is not installed").arg(QLatin1String(KeysOf(family_).schema));
}

QCoro::Task<bool> GSettingsBackend::Set(WallpaperTarget target, QString file) {
    if (!IsSupported(target)) co_return false;
    // Neither this pointer nor the schema below is checked again, because IsSupported has just
    // found both.
    const Gio& gio = *LoadGio();
    const SchemaKeys keys = KeysOf(family_);
    GSettingsSchema* schema = LookUp(gio, keys.schema);
    // The two nulls choose the default settings backend and the schema's own path. The settings
    // object holds its own reference to the schema, so ours can be dropped below.
    GSettings* settings = gio.new_full(schema, nullptr, nullptr);
    // GIO aborts the process when a key is written that the schema lacks, so the optional keys are
    // checked first.
    const bool hasDark = keys.darkKey && gio.schema_has_key(schema, keys.darkKey);
    const bool hasOptions = gio.schema_has_key(schema, kOptionsKey);
    gio.schema_unref(schema);

    const QByteArray value = keys.pictureAsUri ? QUrl::fromLocalFile(file).toEncoded() : file.toUtf8();
    // One change for every key, so the desktop never draws a half-set state.
    gio.delay(settings);
    bool ok = gio.set_string(settings, keys.pictureKey, value.constData());
    // The call stands before "&& ok", so it runs even after an earlier failure and cannot turn
    // that failure back into success.
    if (hasDark) ok = gio.set_string(settings, keys.darkKey, value.constData()) && ok;
    if (hasOptions) ok = gio.set_string(settings, kOptionsKey, kZoom) && ok;
    if (ok) {
        gio.apply(settings);
        // Applied changes are written asynchronously; sync waits for them, so they are not lost
        // when the process exits soon after.
        gio.sync();
    } else {
        gio.revert(settings);
        qCWarning(lcWallpaper) << "The desktop settings" << keys.schema << "refused the picture" << file;
    }
    gio.object_unref(settings);
    co_return ok;
}

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
