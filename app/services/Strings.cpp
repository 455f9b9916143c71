/*
 * Passes both lookups from QML straight to the shared string table in Core and keeps no text of
 * its own.
 */
#include "app/services/Strings.h"

#include "core/Resources/LocalizedStrings.h"

namespace Quorvel::BrightmereApp::Services {

QString Strings::get(const QString& key) const { return Core::Resources::LocalizedStrings::Get(key); }

QString Strings::format(const QString& key, const QVariantList& args) const {
    return Core::Resources::LocalizedStrings::Get(key, args);
}

} // namespace Quorvel::BrightmereApp::Services
